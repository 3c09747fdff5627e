#pragma once
// Base of the member counters (member rental and return; member sale and the monthly package
// configure it the same way). It holds what they share: the member box (card field, lookup,
// card reader, the member shown and forgotten again when the card field changes), the member
// lookup with its refusals and password, the window's lines with F6, F2 to the card field,
// the right to change a line, the payment, the reset and the focus after a refusal.
//
// A counter passes a MemberCounterSetup and adds its own parts, commands and keys:
//
//   TfrmX::TfrmX(AppContext &ctx, QWidget *parent) : MemberCounterWindow(ctx, setup(), parent)
//   {
//       addPart(goodsBox);
//       addPart(ListView1, 1);
//       setLines(ListView1, &m_basket);
//       BitBtn1 = addCommand("BitBtn1", "...【F5】", Qt::Key_F5, [this] { sell(); });
//       resetWindow();
//   }
//
// and overrides memberFound (its own steps after a lookup), memberForgotten, clearWindow and
// showLines.

#include "core/Refusal.h"
#include "counter/CounterWindow.h"
#include "counter/MemberCheck.h"
#include "counter/PaymentBox.h"
#include "members/MemberBox.h"
#include "members/MemberLookup.h"

#include <optional>

class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::counter { class CounterList; }
namespace lanxi::counter { class LineStore; }

namespace lanxi::counter {
// The member box of the counters: "会员卡号:【F2】" with "查找", then "会员姓名:", "会员类型:" and
// "卡内金额:" in a row, the window's own fields after them.
members::MemberBoxSetup counterMemberBox();
} // namespace lanxi::counter

namespace lanxi::counter {

struct MemberCounterSetup {
    const char *objectName = nullptr;
    QString caption;                      // the window's caption; the heading is "【caption】"
    counter::PasswordFunction password = counter::PasswordFunction::Sale; // the flag that asks for it
    bool cardChecks = false;              // an expired card asks to go on, a balance below the minimum closes
    members::MemberBoxSetup memberBox = counter::counterMemberBox();
    counter::PaymentSetup payment;
};

class MemberCounterWindow : public CounterWindow {
    Q_OBJECT
public:
    // The member checked by the last lookup; none when the card field no longer names it.
    const std::optional<members::Member> &member() const { return m_member; }

    QLineEdit *Edit1 = nullptr;          // 会员卡号:【F2】
    QToolButton *SpeedButton1 = nullptr; // member lookup
    QPushButton *Button1 = nullptr;      // 读卡
    QLineEdit *Edit2 = nullptr;          // 会员姓名
    QLineEdit *Edit3 = nullptr;          // 会员类型
    QLineEdit *Edit4 = nullptr;          // 卡内金额

    // Lines in the list that are not booked yet.
    bool hasUnsavedWork() const override;
    // The card field.
    void focusFirstField() override;

public slots:
    // Looks up the member of the card field: refusals of findMember, the password when the
    // setup's flag asks for it, the card checks, then memberFound.
    void lookupMember();
    // Empties the card and the member, chooses the first way to pay, then clearWindow.
    void resetWindow() override;
    // F6: removes the selected line; nothing without one.
    void removeLine();

protected:
    MemberCounterWindow(AppContext &ctx, const MemberCounterSetup &setup, QWidget *parent);

    members::MemberBox &memberBox() const { return *m_box; }
    counter::PaymentBox &payment() { return m_payment; }
    // Adds a part of the window under the member box, above the command row.
    void addPart(QWidget *part, int stretch = 0);
    void addPart(QLayout *part);
    // The list and the lines F6 and changes act on.
    void setLines(counter::CounterList *list, counter::LineStore *lines);
    // Runs a change of the lines; when their number changed they are shown again, also after a
    // refusal halfway (the lines added before it stay).
    void changeLines(const std::function<void()> &change);

    // The member of a card, refused as MemberCheck::find does.
    virtual members::Member findMember(const QString &card);
    // The window's own question about the member found, before the password; false stops the
    // lookup with the window unchanged.
    virtual bool admitMember(const members::Member &) { return true; }
    // The window's own steps of a lookup, with the member shown; a refusal stops the lookup.
    virtual void memberFound(const members::Member &member) = 0;
    // The member was forgotten: empty the window's own member fields.
    virtual void memberForgotten() {}
    // The window's own part of the reset.
    virtual void clearWindow() {}
    // Reads what the window takes from the settings each time it is shown.
    virtual void readSettings() {}
    virtual void showLines() = 0;

    // The member checked, or the refusal "请先输入会员卡号！" with the card field focused.
    const members::Member &requireMember(Refusal::Box box = Refusal::Box::Warning) const;
    // A line may be changed: the operator has the right 允许免单 (else the warning
    // `noRightMessage`) and the window has lines.
    bool mayChange(const QString &noRightMessage);
    // The selected line, -1 when none.
    int currentLine() const;
    // The Yes/No window "提示".
    bool ask(const QString &question);

    void showEvent(QShowEvent *event) override;

    AppContext &m_ctx;

private:
    void forgetMember();

    MemberCounterSetup m_setup;
    members::MemberBox *m_box = nullptr;
    counter::PaymentBox m_payment;
    QVBoxLayout *m_layout = nullptr;
    counter::CounterList *m_list = nullptr;
    counter::LineStore *m_lines = nullptr;
    std::optional<members::Member> m_member;
};

} // namespace lanxi::counter
