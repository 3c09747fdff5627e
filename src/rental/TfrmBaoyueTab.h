#pragma once
// What the two tabs of "包月会员" share: the member box of a package member (card, name, type,
// balance, then the package's start, end, kind, allowed and used loans), the package lookup
// with its refusals and password, and "关闭ESC" closing the whole screen.

#include "counter/MemberCounterWindow.h"
#include "rental/MonthlyPackage.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lanxi::rental {

class TfrmBaoyueTab : public counter::MemberCounterWindow {
    Q_OBJECT
public:
    QLineEdit *Edit5 = nullptr;  // 起始日期
    QLineEdit *Edit7 = nullptr;  // 截止日期
    QLineEdit *Edit8 = nullptr;  // 包月类型
    QLineEdit *Edit9 = nullptr;  // 可借数量
    QLineEdit *Edit10 = nullptr; // 已借数量

    // The member and package of the last lookup; none when the card field no longer names it.
    const std::optional<rental::PackageMember> &packageMember() const { return m_package; }
    // What "关闭ESC" does: closes the screen the tab is in.
    void setCloser(std::function<void()> close) { m_close = std::move(close); }

protected:
    TfrmBaoyueTab(AppContext &ctx, const char *objectName, const QString &caption, bool forRental,
                  counter::PaymentSetup payment, QWidget *parent);

    rental::MonthlyPackage logic() const;
    // The package member looked up, or the refusal "请先输入会员卡号！".
    const rental::PackageMember &requirePackage(Refusal::Box box = Refusal::Box::Warning) const;
    // The tab's steps after a package member was found and shown.
    virtual void packageFound(const rental::PackageMember &member) = 0;
    virtual void packageForgotten() {}
    // "关闭ESC".
    void closeScreen();

    members::Member findMember(const QString &card) override;
    bool admitMember(const members::Member &member) override;
    void memberFound(const members::Member &member) override;
    void memberForgotten() override;

private:
    bool m_forRental;
    std::optional<rental::PackageMember> m_found;   // the lookup under way
    std::optional<rental::PackageMember> m_package; // the member shown
    std::function<void()> m_close;
};

} // namespace lanxi::rental
