/*
 * Gives the member counter windows their common frame: the heading, the member box, the window's
 * own parts inserted above the command row, and a member lookup that checks admission, the
 * password, expiry and the minimum balance before the member becomes current in m_member.
 * Subclasses take part through memberFound, memberForgotten and clearWindow, and register their
 * LineStore and CounterList through setLines, which removeLine, currentLine, hasUnsavedWork and
 * changeLines need.
 */
#include "counter/MemberCounterWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "counter/CounterList.h"
#include "counter/LineList.h"
#include "counter/TfrmInputPassword.h"
#include "ui/Prompts.h"
#include "ui/TfrmPanduan.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::counter {

members::MemberBoxSetup counterMemberBox()
{
    members::MemberBoxSetup s;
    s.card = QStringLiteral("会员卡号:【F2】");
    s.find = QStringLiteral("查找");
    s.name = QStringLiteral("会员姓名:");
    s.type = QStringLiteral("会员类型:");
    s.balance = QStringLiteral("卡内金额:");
    s.fieldsPerRow = 4;
    return s;
}

} // namespace lanxi::counter

namespace lanxi::counter {

MemberCounterWindow::MemberCounterWindow(AppContext &ctx, const MemberCounterSetup &setup, QWidget *parent)
    : CounterWindow(parent), m_ctx(ctx), m_setup(setup), m_payment(ctx, setup.payment, this)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    m_box = new members::MemberBox(ctx, this, setup.memberBox);
    m_box->exposeOn(*this);
    connect(m_box, &members::MemberBox::lookupAsked, this, &MemberCounterWindow::lookupMember);
    connect(m_box, &members::MemberBox::forgotten, this, [this] {
        m_member.reset();
        memberForgotten();
    });
    bindFocus(Qt::Key_F2, Edit1);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(heading(QStringLiteral("【") + setup.caption + QStringLiteral("】")));
    m_layout->addWidget(m_box->group);
    // The command row is added last; addPart inserts before it, so the parts stay above it in the
    // order they are added.
    m_layout->addLayout(commandRow());
}

void MemberCounterWindow::addPart(QWidget *part, int stretch)
{
    // Layout [heading, group, command row]: the first part goes in at 1, between the group and the
    // command row.
    m_layout->insertWidget(m_layout->count() - 1, part, stretch);
}

void MemberCounterWindow::addPart(QLayout *part)
{
    m_layout->insertLayout(m_layout->count() - 1, part);
}

void MemberCounterWindow::setLines(counter::CounterList *list, counter::LineStore *lines)
{
    m_list = list;
    m_lines = lines;
}

void MemberCounterWindow::changeLines(const std::function<void()> &change)
{
    const int before = m_lines ? m_lines->size() : 0;
    // The scope guard also runs when `change` throws a Refusal, so a partial change that altered
    // the count is still shown. A line edited in place, with the count unchanged, is not shown
    // again here.
    const auto shown = qScopeGuard([&] {
        if (m_lines && m_lines->size() != before)
            showLines();
    });
    change();
}

bool MemberCounterWindow::hasUnsavedWork() const
{
    // Without setLines there are never unsaved lines.
    return m_lines && m_lines->size() > 0;
}

void MemberCounterWindow::focusFirstField()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void MemberCounterWindow::showEvent(QShowEvent *event)
{
    // The settings are read before the base show, which moves the focus and connects the customer
    // display.
    if (!event->spontaneous())
        readSettings();
    CounterWindow::showEvent(event);
}

void MemberCounterWindow::forgetMember()
{
    m_member.reset();
    m_box->clearMember();
    memberForgotten();
}

members::Member MemberCounterWindow::findMember(const QString &card)
{
    return counter::MemberCheck::find(m_ctx.db(), card);
}

void MemberCounterWindow::lookupMember()
{
    // findMember throws refusals for an unknown, package or lost card, and guarded turns them into
    // afterRefusal.
    guarded([this] {
        const members::Member m = findMember(Edit1->text());
        // A refusal by admitMember or a failed password ends the lookup with the previous member
        // still current.
        if (!admitMember(m))
            return;
        if (counter::MemberCheck::passwordRequired(m_ctx.db(), m_setup.password) && !counter::askMemberPassword(this, m))
            return;
        // The previous member is forgotten only after the new one has passed admission and the
        // password.
        forgetMember();
        m_box->show(m);
        if (m_setup.cardChecks) {
            // A declined expiry question resets the whole window; a balance below the minimum
            // warns and closes the window.
            if (counter::MemberCheck::isExpired(m, Clock::today())
                && !ask(QStringLiteral("此卡已经过了有效期！是否继续使用？"))) {
                resetWindow();
                return;
            }
            if (counter::MemberCheck::belowMinimum(m)) {
                ui::Prompts::warning(this, counter::MemberCheck::belowMinimumMessage());
                closeCounter();
                return;
            }
        }
        memberFound(m);
        // m_member is set after memberFound returns, so during memberFound it is still empty, and
        // it stays empty if memberFound throws.
        m_member = m;
    });
}

void MemberCounterWindow::resetWindow()
{
    m_box->clear();
    forgetMember();
    m_payment.reset();
    clearWindow();
    // After a reset the focus returns to the card field.
    Edit1->setFocus();
}

void MemberCounterWindow::removeLine()
{
    const int line = currentLine();
    // With no list or no selected line the index is -1, which isIndex rejects.
    if (!m_lines || !m_lines->isIndex(line))
        return;
    m_lines->removeAt(line);
    showLines();
}

int MemberCounterWindow::currentLine() const
{
    return m_list ? m_list->currentLine() : -1;
}

const members::Member &MemberCounterWindow::requireMember(Refusal::Box box) const
{
    if (!m_member)
        throw Refusal(QStringLiteral("请先输入会员卡号！"), box, counter::MemberCheck::cardField());
    return *m_member;
}

bool MemberCounterWindow::mayChange(const QString &noRightMessage)
{
    // Without the 允许免单 right the operator is warned; with it the result is whether any lines
    // exist, and both cases give false when nothing can change.
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, noRightMessage);
        return false;
    }
    return m_lines && m_lines->size() > 0;
}

bool MemberCounterWindow::ask(const QString &question)
{
    ui::TfrmPanduan panduan(this);
    return panduan.ask(question);
}

} // namespace lanxi::counter
