#pragma once
// What the top-up, card return and charge windows share: the group "会员信息" with the card
// number (Enter or the button beside it looks the member up), "读卡", the member's name, type
// and balance; the window's own group; "确定" and "关闭". The member looked up is kept, and the
// window books against that member only: changing the card number forgets it, and "确定" then
// looks the member up again with every check of the window.

#include "core/ReceiptOptions.h"
#include "devices/Receipt.h"
#include "members/MemberLookup.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::members {

class MemberBox;

class MemberAccountWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1 = nullptr;          // 会员卡号
    QToolButton *SpeedButton1 = nullptr; // looks the member up
    QPushButton *Button1 = nullptr;      // 读卡
    QLineEdit *Edit2 = nullptr;          // 会员姓名 (read-only)
    QLineEdit *Edit3 = nullptr;          // 会员类型 (read-only)
    QLineEdit *Edit4 = nullptr;          // 卡内余额 (read-only)
    QPushButton *BitBtn1 = nullptr;      // 确定
    QPushButton *BitBtn2 = nullptr;      // 关闭

    // The member looked up and shown; none before a lookup or after the card number changed.
    const std::optional<Member> &member() const { return m_member; }

public slots:
    // Looks up the member of the card field; false when the window refused it.
    bool lookUp();
    void BitBtn1Click();

protected:
    MemberAccountWindow(AppContext &ctx, const char *objectName, const QString &caption, QWidget *parent);

    // The window's lookup: the member, or nullopt after the window showed why.
    virtual std::optional<Member> find(const QString &card);
    // "确定".
    virtual void confirm() = 0;
    // Empties the window's own fields (on show).
    virtual void clearOwnFields() {}

    // Adds the window's own group under "会员信息". The first field gets the focus after a
    // lookup; Enter moves through the fields and on the last one presses "确定".
    void addOwnGroup(QGroupBox *group, const QList<QWidget *> &fields);
    // "请输入会员卡号！" for a blank card field.
    bool requireCard();
    // The member for booking: the one shown while the card field still names it, else the
    // result of a new lookup.
    bool ensureMember();
    // Forgets the member and empties the member fields.
    void forgetMember();
    void showMember(const Member &member);
    // Runs the booking, then the drawer and the receipt of the operation (the receipt is filled
    // by the booking). A refusal or database error is shown and false returned; once the booking
    // ran the operation counts as done whatever the devices did.
    bool book(ReceiptOperation operation, devices::Receipt &receipt, const std::function<void()> &booking);

    void showEvent(QShowEvent *event) override;

    AppContext &m_ctx;

private:
    MemberBox *m_box = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_firstOwnField = nullptr;
    std::optional<Member> m_member;
};

} // namespace lanxi::members
