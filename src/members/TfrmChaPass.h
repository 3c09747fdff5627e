#pragma once
// "查看会员密码": shows a member's name and stored password.

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::members {

class TfrmChaPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChaPass(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // 会员卡号
    QPushButton *Button1 = nullptr; // 查看密码
    QLineEdit *Edit2 = nullptr;     // 会员姓名 (read-only)
    QLineEdit *Edit3 = nullptr;     // 会员密码 (read-only, plain text)

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
};

} // namespace lanxi::members
