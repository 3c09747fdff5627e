/*
 * Top-up window on MemberAccountWindow, which shows the three stepped drop-downs for top-up
 * amount, bonus amount and bonus points in its own group. On confirm, it first requires a card.
 * Next it parses the three texts with MemberAccounts::parseTopUp, ensures the member and asks the
 * operator. Finally, inside book, it records the top-up and builds the receipt. After success the
 * dialog closes; clearOwnFields resets every box to 0.
 */
#include "members/TfrmCusMoneyIn.h"
#include "core/AppContext.h"
#include "members/MemberAccounts.h"
#include "members/MemberReceipts.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lanxi::members {

namespace {

// An editable drop-down with an up-down button beside it (steps of 1, from 0 to 10000).
QComboBox *stepped(QGroupBox *group, QGridLayout *grid, int row, const char *name, const QString &caption,
                   const QStringList &items)
{
    auto *box = new QComboBox(group);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    // Typed values are not added to the list of choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    auto *up = new QToolButton(group);
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName(caption + QStringLiteral("增加"));
    auto *down = new QToolButton(group);
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName(caption + QStringLiteral("减少"));
    // Tab goes from amount to amount; the arrows are for the mouse.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    // Text that is not a whole number counts as 0 before the step, and the result is clamped to
    // 0..10000. So "9999" up gives 10000, up again stays 10000, and "abc" down gives 0.
    const auto step = [box](int by) {
        bool ok = false;
        const int value = box->currentText().trimmed().toInt(&ok);
        box->setEditText(QString::number(qBound(0, (ok ? value : 0) + by, 10000)));
    };
    // The box is the context object, so the connections end when the box is destroyed.
    QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
    grid->addWidget(ui::caption(caption, box), row, 0);
    auto *line = new QHBoxLayout;
    line->addWidget(box, 1);
    line->addWidget(up);
    line->addWidget(down);
    grid->addLayout(line, row, 1);
    return box;
}

} // namespace

TfrmCusMoneyIn::TfrmCusMoneyIn(AppContext &ctx, QWidget *parent)
    : members::MemberAccountWindow(ctx, "frmCusMoneyIn", QStringLiteral("会员卡充值"), parent)
{
    auto *group = new QGroupBox(QStringLiteral("充值信息"), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(group);
    ComboBox1 = stepped(group, grid, 0, "ComboBox1", QStringLiteral("充值金额："),
                        {"50", "100", "150", "200", "250", "300", "500", "1000"});
    ComboBox2 = stepped(group, grid, 1, "ComboBox2", QStringLiteral("奖励金额："),
                        {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"});
    ComboBox3 = stepped(group, grid, 2, "ComboBox3", QStringLiteral("奖励积分："), {"50", "100", "200", "300"});
    addOwnGroup(group, {ComboBox1, ComboBox2, ComboBox3});
    // Starts the boxes at 0 rather than at a list item.
    clearOwnFields();
}

void TfrmCusMoneyIn::clearOwnFields()
{
    // Setting the edit text shows 0 without choosing any list item.
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3})
        box->setEditText(QStringLiteral("0"));
}

void TfrmCusMoneyIn::confirm()
{
    if (!requireCard())
        return;
    members::TopUp topUp;
    if (const auto refusal = members::MemberAccounts::parseTopUp(ComboBox1->currentText(), ComboBox2->currentText(),
                                                                 ComboBox3->currentText(), topUp)) {
        ui::showRefusal(this, *refusal);
        // The refusal's field picks the box to focus and select: "bonus" gives 奖励金额, "points"
        // gives 奖励积分, and anything else gives 充值金额.
        QComboBox *box = refusal->field() == QStringLiteral("bonus")    ? ComboBox2
                         : refusal->field() == QStringLiteral("points") ? ComboBox3
                                                                      : ComboBox1;
        box->setFocus();
        box->lineEdit()->selectAll();
        return;
    }
    // The amounts are checked before the member is ensured and before the question, so a typing
    // error is refused first.
    if (!ensureMember())
        return;
    if (!ui::Prompts::question(this, QStringLiteral("确定要给该会员充值吗？(Y/N)")))
        return;
    // A copy of the member is taken, so the booking and the receipt use one record.
    const members::Member member = *this->member();
    devices::Receipt receipt;
    // One lambda records the top-up and builds the receipt. The receipt's balance is the one topUp
    // returns after booking, not the one shown before.
    const bool booked = book(ReceiptOperation::会员充值, receipt, [&] {
        const members::Booked after = members::MemberAccounts(m_ctx.db(), m_ctx.session).topUp(member, topUp);
        receipt = members::topUpReceipt(m_ctx.session.PrintTitle, {member.card, member.name, member.type}, topUp.amount,
                                        topUp.bonus, topUp.points, after.balance, m_ctx.operatorName());
    });
    // If the booking fails, the dialog stays open with the typed amounts.
    if (!booked)
        return;
    ui::Prompts::information(this, QStringLiteral("会员充值成功！"));
    accept();
}

} // namespace lanxi::members
