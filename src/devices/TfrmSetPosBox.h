#pragma once
// "POS打印钱箱设置": per counter operation, print a receipt and open the cash drawer; what the
// printer gets around every receipt (Chinese mode, feed, cut). All in setini/print_ini.ini,
// taken up when saved.

#include "ui/SettingsBinder.h"

#include <QDialog>
#include <QList>

namespace lanxi { inline namespace core { class Profile; } }
class QCheckBox;
class QPushButton;
class QSpinBox;

namespace lanxi::devices {

class TfrmSetPosBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetPosBox(Profile &printIni, QWidget *parent = nullptr);

    // One pair per operation in the order of ReceiptOptions: CheckBox1/2 for 会员销售,
    // CheckBox3/4 for 会员租赁, ...; the odd one prints, the even one opens the drawer.
    QList<QCheckBox *> printBoxes;
    QList<QCheckBox *> drawerBoxes;
    QCheckBox *CheckBox27 = nullptr; // 打印前选择中文模式 (ReceiptEnd ChineseMode)
    QSpinBox *SpinEdit1 = nullptr;   // 打印后走纸行数 (ReceiptEnd FeedLines)
    QCheckBox *CheckBox28 = nullptr; // 打印后切纸 (ReceiptEnd Cut)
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
