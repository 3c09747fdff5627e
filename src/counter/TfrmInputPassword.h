#pragma once
// "输入密码": the member types the card's password. "取消" counts as an empty entry.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanxi::members { struct Member; }

namespace lanxi::counter {

class TfrmInputPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputPassword(QWidget *parent = nullptr);

    // The entry, trimmed; empty after "取消".
    QString entry() const;

    QLineEdit *Edit1 = nullptr;     // the password, masked
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_cancelled = false;
};

} // namespace lanxi::counter
namespace lanxi::counter {

// Asks for the member's password until it matches; after each mismatch
// "会员密码输入错误！是否重新输入？(Y/N)" (Yes/No). False when the operator answers No.
bool askMemberPassword(QWidget *parent, const members::Member &member);

} // namespace lanxi::counter
