#pragma once
// "会员扣费": charges an amount directly to a member's card. The member's password is asked
// at every lookup.

#include "members/MemberAccountWindow.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace lanxi::members {

class TfrmKf : public members::MemberAccountWindow {
    Q_OBJECT
public:
    explicit TfrmKf(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit5 = nullptr; // 扣费金额

    // Asks the member's password; nullopt when cancelled (counts as an empty entry). By default
    // a masked input box "输入密码".
    using PasswordInput = std::function<std::optional<QString>(QWidget *parent)>;
    void setPasswordInput(PasswordInput input) { m_passwordInput = std::move(input); }

protected:
    std::optional<members::Member> find(const QString &card) override;
    void confirm() override;
    void clearOwnFields() override;

private:
    PasswordInput m_passwordInput;
};

} // namespace lanxi::members
