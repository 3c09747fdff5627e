#pragma once
// The member password windows: setting a password ("会员密码设置") and changing it with the old
// one ("会员密码修改").

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::members {

class MemberPasswordWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1 = nullptr; // 会员卡号
    QLineEdit *Edit4 = nullptr; // 旧密码 (changing only)
    QLineEdit *Edit2 = nullptr; // 新密码
    QLineEdit *Edit3 = nullptr; // 确认密码
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

protected:
    MemberPasswordWindow(AppContext &ctx, const char *objectName, const QString &caption, bool askOld,
                         QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
};

} // namespace lanxi::members
