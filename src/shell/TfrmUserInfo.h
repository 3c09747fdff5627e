#pragma once
// "店铺信息": the shop's name and manager, shown as the main window's caption after the next start.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lanxi::shell {

class TfrmUserInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserInfo(InitSettings &init, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;      // 店铺名称：
    QLineEdit *Edit2 = nullptr;      // 负责人：
    QGroupBox *GroupBox2 = nullptr;  // 操作信息 (hidden)
    QCheckBox *CheckBox1 = nullptr;  // 可销售
    QCheckBox *CheckBox2 = nullptr;  // 可租赁
    QPushButton *BitBtn1 = nullptr;  // 保存(&S)
    QPushButton *BitBtn2 = nullptr;  // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::shell
