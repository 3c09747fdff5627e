/*
 * Adds the package fields and the payment row to the member account window for opening a monthly
 * package. Picking a package kind sets the end date from the start date. confirm parses the
 * fields, makes sure a member is loaded, then lets the payment helper settle the fee: one callback
 * builds the receipt, the other books the opening and gives the new balance. After a successful
 * booking the card, member, fee and kind are cleared for the next customer.
 */
#include "rental/TfrmBaoyueCreate.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "rental/MonthlyPackage.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lanxi::rental {

using counter::PayChoice;

namespace {

// Cash and card are the only payment choices; a receipt of operation 包月开户 is set up, with the
// printer initialised once for the first receipt.
counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup p;
    p.label = QStringLiteral("付款方式:");
    p.options = {{counter::PayChoice::Cash, nullptr, {}, {}}, {counter::PayChoice::Card, nullptr, {}, {}}};
    p.dropDown = "ComboBox2";
    p.noChoiceMessage = QStringLiteral("请选择付款方式！");
    p.order = counter::PaymentSetup::Order::BookThenDevices;
    p.operation = ReceiptOperation::包月开户;
    // Applies only to the first receipt after this window was created.
    p.initialisePrinterOnce = true; // the first receipt after the window was made
    return p;
}

QDateEdit *dateField(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

TfrmBaoyueCreate::TfrmBaoyueCreate(AppContext &ctx, QWidget *parent)
    : members::MemberAccountWindow(ctx, "frmBaoyueCreate", QStringLiteral("包月会员开户"), parent),
      m_payment(ctx, paymentSetup(), this)
{
    auto *group = new QGroupBox(QStringLiteral("包月信息"), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(rental::MonthlyPackage::kinds());
    Edit5 = ui::lineEdit(group, "Edit5");
    DateTimePicker1 = dateField(group, "DateTimePicker1");
    DateTimePicker2 = dateField(group, "DateTimePicker2");
    // The payment helper owns the drop-down; it is only reparented into this group so it lays out
    // with the other fields.
    ComboBox2 = m_payment.dropDown();
    ComboBox2->setParent(group);
    CheckBox1 = new QCheckBox(QStringLiteral("限制借阅数量："), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit6 = ui::lineEdit(group, "Edit6");
    Edit6->setAccessibleName(QStringLiteral("限制借阅数量"));

    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("包月类型："), ComboBox1);
    ui::addRow(grid, 1, QStringLiteral("包月金额："), Edit5, QStringLiteral("元"));
    ui::addRow(grid, 2, QStringLiteral("起始日期："), DateTimePicker1);
    ui::addRow(grid, 3, QStringLiteral("截止日期："), DateTimePicker2);
    grid->addLayout(m_payment.row(), 4, 0, 1, 3);
    grid->addWidget(CheckBox1, 5, 0);
    grid->addWidget(Edit6, 5, 1);
    addOwnGroup(group, {ComboBox1, Edit5, DateTimePicker1, DateTimePicker2, ComboBox2, CheckBox1, Edit6});

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmBaoyueCreate::kindChosen);
    clearOwnFields();
}

// The card minimum is read from the settings on every clear, so a changed setting takes effect
// with the next customer.
void TfrmBaoyueCreate::clearOwnFields()
{
    m_cardMinimum = m_ctx.initIni().cardmoney();
    ComboBox1->setCurrentIndex(-1);
    Edit5->clear();
    const QDate today = Clock::today();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today.addMonths(1));
    m_payment.choose(counter::PayChoice::Card);
    CheckBox1->setChecked(false);
    Edit6->clear();
}

void TfrmBaoyueCreate::kindChosen()
{
    // An unknown or empty kind gives no end date, and the date already chosen stays as it is.
    if (const auto end = rental::MonthlyPackage::endFor(ComboBox1->currentText(), DateTimePicker1->date()))
        DateTimePicker2->setDate(*end);
}

std::optional<members::Member> TfrmBaoyueCreate::find(const QString &card)
{
    try {
        return rental::MonthlyPackage(m_ctx.db()).findForOpening(card);
    } catch (const Refusal &refusal) {
        ui::showRefusal(this, refusal);
        // Only a refusal asking for reset clears the typed card; other refusals leave it for
        // correction.
        if (refusal.then() == Refusal::Then::Reset)
            Edit1->clear();
        return std::nullopt;
    }
}

void TfrmBaoyueCreate::confirm()
{
    ui::guardedFocus(this, [&] {
        // Parsing comes first, so bad input is refused before any member lookup or payment.
        const rental::PackageOpening opening = rental::MonthlyPackage::parseOpening(
            Edit1->text(), ComboBox1->currentText(), Edit5->text(), DateTimePicker1->date(), DateTimePicker2->date(),
            m_payment.choice(), CheckBox1->isChecked(), Edit6->text());
        if (!ensureMember())
            return;
        const members::Member m = *member();
        // Starts as the current balance and is replaced by what open returns; the receipt lambda
        // reads it by reference, so it shows the new balance only when the booking runs first.
        Money after = m.balance;
        rental::MonthlyPackage package(m_ctx.db());
        const bool booked = m_payment.settle(
            {opening.fee, m.balance, {}},
            [&](const counter::Paid &) {
                return rental::MonthlyPackage::openingReceipt(m_ctx.session.PrintTitle, m, opening, after,
                                                               m_ctx.operatorName());
            },
            [&](const counter::Paid &) { after = package.open(opening, m_cardMinimum, m_ctx.operatorName()); });
        // When settle reports nothing booked, all fields stay as typed so the cashier can retry.
        if (!booked)
            return;
        ui::Prompts::information(this, QStringLiteral("该会员包月开户成功！"));
        Edit1->clear();
        forgetMember();
        Edit5->clear();
        ComboBox1->setCurrentIndex(-1);
        Edit1->setFocus();
    });
}

} // namespace lanxi::rental
