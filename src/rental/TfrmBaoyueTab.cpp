/*
 * The base of the two package tabs, built on MemberCounterWindow. findMember runs the package
 * lookup into m_found. admitMember and memberFound read m_found, so they rely on findMember having
 * run for the same card. memberFound copies it into m_package, fills the five package fields and
 * hands over to packageFound. memberForgotten clears m_package and the fields, then calls
 * packageForgotten.
 */
#include "rental/TfrmBaoyueTab.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QLabel>
#include <QLineEdit>

namespace lanxi::rental {

namespace {

counter::MemberCounterSetup tabSetup(const char *objectName, const QString &caption, bool forRental,
                            counter::PaymentSetup payment)
{
    counter::MemberCounterSetup s;
    s.objectName = objectName;
    s.caption = caption;
    // The rental tab and the return tab each ask for their own password.
    s.password = forRental ? counter::PasswordFunction::Rental : counter::PasswordFunction::Return;
    s.memberBox.find = QStringLiteral("查找");
    s.memberBox.fieldsPerRow = 4;
    s.payment = std::move(payment);
    return s;
}

} // namespace

TfrmBaoyueTab::TfrmBaoyueTab(AppContext &ctx, const char *objectName, const QString &caption, bool forRental,
                             counter::PaymentSetup payment, QWidget *parent)
    : counter::MemberCounterWindow(ctx, tabSetup(objectName, caption, forRental, std::move(payment)), parent),
      m_forRental(forRental)
{
    // The tab's title names it; the screen has the heading.
    if (auto *heading = findChild<QLabel *>(QStringLiteral("Label1")))
        heading->hide();
    Edit5 = ui::displayEdit(this, "Edit5");
    Edit7 = ui::displayEdit(this, "Edit7");
    Edit8 = ui::displayEdit(this, "Edit8");
    Edit9 = ui::displayEdit(this, "Edit9");
    Edit10 = ui::displayEdit(this, "Edit10");
    memberBox().addField(QStringLiteral("起始日期："), Edit5);
    memberBox().addField(QStringLiteral("截止日期："), Edit7);
    memberBox().addField(QStringLiteral("包月类型："), Edit8);
    memberBox().addField(QStringLiteral("可借数量："), Edit9);
    memberBox().addField(QStringLiteral("已借数量："), Edit10);
}

// Builds a fresh MonthlyPackage on each call, with the hold days read from the init settings.
rental::MonthlyPackage TfrmBaoyueTab::logic() const
{
    rental::MonthlyPackage package(m_ctx.db());
    package.setHoldDays(rental::Reservations::holdDays(m_ctx.initIni()));
    return package;
}

// The member check runs first, with the same box. Only then is a missing package refused.
const rental::PackageMember &TfrmBaoyueTab::requirePackage(Refusal::Box box) const
{
    requireMember(box);
    if (!m_package)
        throw Refusal(QStringLiteral("请先输入会员卡号！"), box, counter::MemberCheck::cardField());
    return *m_package;
}

void TfrmBaoyueTab::closeScreen()
{
    // With no closer set, "关闭ESC" does nothing.
    if (m_close)
        m_close();
}

members::Member TfrmBaoyueTab::findMember(const QString &card)
{
    // The lookup takes the side and today's date, so the same card can give different results on
    // the two tabs.
    m_found = logic().findMember(card, m_forRental, Clock::today());
    return m_found->member;
}

bool TfrmBaoyueTab::admitMember(const members::Member &)
{
    // Admitted without asking on the rental side, with no lookup result, or when the package has
    // not expired. Only an expired package on the return side asks, and answering No refuses the
    // member.
    if (m_forRental || !m_found || !m_found->package.expiredOn(Clock::today()))
        return true;
    return ui::Prompts::question(this, rental::MonthlyPackage::expiredReturnQuestion());
}

void TfrmBaoyueTab::memberFound(const members::Member &)
{
    const rental::Package &p = m_found->package;
    Edit5->setText(p.start.toString(QStringLiteral("yyyy-MM-dd")));
    Edit7->setText(p.end.toString(QStringLiteral("yyyy-MM-dd")));
    Edit8->setText(p.kind);
    Edit9->setText(QString::number(p.allowed));
    Edit10->setText(QString::number(p.used));
    // m_package is set after the fields are filled and before packageFound, so the tab's steps and
    // requirePackage see the new member.
    m_package = m_found;
    packageFound(*m_package);
}

void TfrmBaoyueTab::memberForgotten()
{
    m_package.reset();
    for (QLineEdit *e : {Edit5, Edit7, Edit8, Edit9, Edit10})
        e->clear();
    packageForgotten();
}

} // namespace lanxi::rental
