#pragma once
// "会员密码功能设置": which member operations ask for the member's password.

#include <QDialog>

namespace lanxi { inline namespace core { struct AppContext; } }
class QCheckBox;
class QPushButton;

namespace lanxi::members {

class TfrmSetCusPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetCusPass(AppContext &ctx, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // 会员销售
    QCheckBox *CheckBox2 = nullptr; // 会员租赁
    QCheckBox *CheckBox3 = nullptr; // 会员归还
    QPushButton *BitBtn1 = nullptr; // 保存(&S)
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
};

} // namespace lanxi::members
