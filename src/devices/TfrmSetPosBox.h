#pragma once
// "POS打印钱箱设置": per counter operation, print a receipt and open the cash drawer
// (setini/print_ini.ini, read at the next start).

#include "ui/SettingsBinder.h"

#include <QDialog>
#include <QList>

namespace lanxi { inline namespace core { class Profile; } }
class QCheckBox;
class QPushButton;

namespace lanxi::devices {

class TfrmSetPosBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetPosBox(Profile &printIni, QWidget *parent = nullptr);

    // One pair per operation in the order of ReceiptOptions: CheckBox1/2 for 会员销售,
    // CheckBox3/4 for 会员租赁, ...; the odd one prints, the even one opens the drawer.
    QList<QCheckBox *> printBoxes;
    QList<QCheckBox *> drawerBoxes;
    QPushButton *BitBtn1 = nullptr; // 保存
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void drawerToggled(int row, bool on);
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::devices
