/*
 * Serves as the base of the member account dialogs. MemberBox supplies the card entry and the
 * member display. lookUp finds the member for the card in Edit1 and caches it in m_member.
 * ensureMember reuses that cache only while it still matches Edit1. addOwnGroup inserts a group of
 * extra fields, BitBtn1Click calls confirm, and book runs a booking through a CounterOrder. Each
 * show started by the program clears the box, the cached member and the own fields, then focuses
 * Edit1.
 */
#include "members/MemberAccountWindow.h"
#include "core/AppContext.h"
#include "devices/CounterOrder.h"
#include "members/MemberAccounts.h"
#include "members/MemberBox.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

MemberAccountWindow::MemberAccountWindow(AppContext &ctx, const char *objectName, const QString &caption,
                                         QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);

    m_box = new MemberBox(ctx, this);
    m_box->exposeOn(*this);
    connect(m_box, &MemberBox::lookupAsked, this, &MemberAccountWindow::lookUp);
    // Drops only the cached member, whereas forgetMember also clears the box's display.
    connect(m_box, &MemberBox::forgotten, this, [this] { m_member.reset(); });

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"));

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_box->group);
    m_layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &MemberAccountWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void MemberAccountWindow::addOwnGroup(QGroupBox *group, const QList<QWidget *> &fields)
{
    group->setParent(this);
    // Index 1 places the group between the member box and the button row.
    m_layout->insertWidget(1, group);
    // value(0) gives nullptr for an empty list, so lookUp then sends focus to BitBtn1 instead.
    m_firstOwnField = fields.value(0);
    ui::enterMovesOn(this, fields, BitBtn1);
}

void MemberAccountWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_box->clear();
    forgetMember();
    clearOwnFields();
    Edit1->setFocus();
}

void MemberAccountWindow::forgetMember()
{
    m_member.reset();
    m_box->clearMember();
}

void MemberAccountWindow::showMember(const Member &member)
{
    m_member = member;
    m_box->show(member);
}

std::optional<Member> MemberAccountWindow::find(const QString &card)
{
    auto member = findByCard(m_ctx.db(), card);
    if (!member)
        ui::Prompts::error(this, MemberAccounts::notFoundMessage());
    return member;
}

bool MemberAccountWindow::lookUp()
{
    forgetMember();
    std::optional<Member> member;
    // A thrown error and a card not found both end here, and the cache was already cleared by
    // forgetMember above.
    if (!ui::guarded(this, [&] { member = find(Edit1->text()); }) || !member) {
        // The next scan replaces the card number that was not found.
        if (isVisible() && Edit1->isEnabled()) {
            Edit1->setFocus();
            Edit1->selectAll();
        }
        return false;
    }
    showMember(*member);
    // After a hit, focus goes to the first own field, or to 确定 when there is none.
    if (isVisible())
        (m_firstOwnField ? m_firstOwnField : BitBtn1)->setFocus();
    return true;
}

bool MemberAccountWindow::requireCard()
{
    // The check uses the normalised text, so input that normalises to empty counts as no card.
    if (!normalizedCard(Edit1->text()).isEmpty())
        return true;
    ui::Prompts::error(this, QStringLiteral("请输入会员卡号！"));
    Edit1->setFocus();
    return false;
}

bool MemberAccountWindow::ensureMember()
{
    // For example, with card 001 cached and Edit1 changed to 002, the cards differ, so lookUp
    // runs; it replaces the cache on success and returns false when 002 is not found.
    if (m_member && m_member->card == normalizedCard(Edit1->text()))
        return true;
    return lookUp();
}

void MemberAccountWindow::BitBtn1Click()
{
    confirm();
}

bool MemberAccountWindow::book(ReceiptOperation operation, devices::Receipt &receipt,
                               const std::function<void()> &booking)
{
    devices::CounterOrder order = devices::CounterOrder::forOperation(m_ctx, operation);
    // The whole order runs inside one guard, so a failure anywhere in it makes book return false.
    return ui::guarded(this, [&] { order.bookThenDevices(this, receipt, booking); });
}

} // namespace lanxi::members
