/*
 * Fund summary dialog. Above are a period, an operator choice and three buttons. Below are two
 * groups: an account list and a count list. The account list has income rows, a subtotal, expense
 * rows, a subtotal and a net row, each split into cash, card and total columns. The constructor
 * builds the widgets, fills the operators, restricts the choice without the 本月帐单汇总 right, sets the
 * dates for the Mode and calls compute. compute passes dates and operator text to
 * FundSummary::compute, and showResult writes every field. statement reads those texts back, so
 * print reproduces what is on screen.
 */
#include "reports/TfrmMoneyTotal.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Operators.h"
#include "reports/DateField.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::reports {

namespace {

// The column order cash, card, total is shared by the screen heads, texts() and the printed heads.
const QStringList columnHeads{QStringLiteral("现金金额"), QStringLiteral("卡内扣除"), QStringLiteral("资金总额")};
// These are the screen captions. statement prints its own, more widely spaced 小    计 and 合    计.
const QString subtotalCaption = QStringLiteral("小  计");
const QString netCaption = QStringLiteral("合  计");

// Only the subtotal and net labels get the ￥ prefix. Ordinary rows show the bare figure.
QString yuan(const QString &figure)
{
    return QStringLiteral("￥") + figure;
}

// Formats the three amounts with FundSummary::shown, in column order.
std::array<QString, 3> texts(const Money &cash, const Money &card, const Money &whole)
{
    return {FundSummary::shown(cash), FundSummary::shown(card), FundSummary::shown(whole)};
}

} // namespace

TfrmMoneyTotal::TfrmMoneyTotal(AppContext &ctx, QWidget *parent, Mode mode, const QDate &from, const QDate &to)
    : QDialog(parent), m_ctx(ctx), m_mode(mode)
{
    setObjectName(QStringLiteral("frmMoneyTotal"));
    setWindowTitle(QStringLiteral("资金汇总"));

    DateTimePicker1 = reports::dateField(this, "DateTimePicker1", QStringLiteral("从"));
    DateTimePicker2 = reports::dateField(this, "DateTimePicker2", QStringLiteral("到"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable so setEditText below can show the signed-in operator's name. compute reads
    // currentText, so any text in the box becomes the operator filter.
    ComboBox1->setEditable(true);
    btnQuery = ui::button(this, "btnQuery", QStringLiteral("查询"), ui::ButtonRole::Default);
    btnPrint = ui::button(this, "btnPrint", QStringLiteral("打印"));
    btnClose = ui::button(this, "btnClose", QStringLiteral("关闭"), ui::ButtonRole::Cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(ui::caption(QStringLiteral("从"), DateTimePicker1));
    top->addWidget(DateTimePicker1);
    top->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    top->addWidget(DateTimePicker2);
    top->addSpacing(12);
    top->addWidget(ui::caption(QStringLiteral("操作员 "), ComboBox1));
    top->addWidget(ComboBox1, 1);
    top->addWidget(btnQuery);
    top->addWidget(btnPrint);
    top->addWidget(btnClose);

    // The money group: a heading row, "收入" rows, subtotal, "支出" rows, subtotal, net.
    auto *money = new QGroupBox(QStringLiteral("帐目清单"), this);
    // Grid column 0 holds the captions and columns 1–3 the three amounts. Row 0 is the heading.
    auto *grid = new QGridLayout(money);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(columnHeads[c], money), 0, c + 1, Qt::AlignCenter);
    // row is shared by both lambdas and advanced by each, so the order of the calls below fixes
    // the layout order.
    int row = 1;
    // Makes three display fields named name + 1..3. For example, "income2_" gives income2_1,
    // income2_2 and income2_3. Each field's accessible name joins the row caption and the column
    // head.
    const auto fieldRow = [&](const QString &caption, const QString &name, std::array<QLineEdit *, 3> &fields) {
        for (int c = 0; c < 3; ++c) {
            const QByteArray objectName = (name + QString::number(c + 1)).toLatin1();
            fields[c] = ui::displayEdit(money, objectName.constData());
            fields[c]->setAlignment(Qt::AlignRight);
            fields[c]->setAccessibleName(caption + columnHeads[c]);
            grid->addWidget(fields[c], row, c + 1);
        }
        // The caption goes in after the fields, since ui::caption is given the first field. row++
        // then moves on to the next row.
        grid->addWidget(ui::caption(caption, fields[0]), row++, 0);
    };
    // Total rows use plain labels with object names but no accessible names. statement reads their
    // text back as is.
    const auto totalRow = [&](const QString &caption, const QString &name, std::array<QLabel *, 3> &labels) {
        grid->addWidget(new QLabel(caption, money), row, 0);
        for (int c = 0; c < 3; ++c) {
            labels[c] = new QLabel(money);
            labels[c]->setObjectName(name + QString::number(c + 1));
            labels[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(labels[c], row, c + 1);
        }
        ++row;
    };
    grid->addWidget(new QLabel(QStringLiteral("收入"), money), row++, 0);
    // The row count and captions come from FundSummary. Field names start at income1_.
    for (int i = 0; i < FundSummary::incomeRows; ++i)
        fieldRow(FundSummary::incomeCaptions()[i], QStringLiteral("income%1_").arg(i + 1), incomeFields[i]);
    totalRow(subtotalCaption, QStringLiteral("incomeTotal"), incomeTotal);
    grid->addWidget(new QLabel(QStringLiteral("支出"), money), row++, 0);
    for (int i = 0; i < FundSummary::expenseRows; ++i)
        fieldRow(FundSummary::expenseCaptions()[i], QStringLiteral("expense%1_").arg(i + 1), expenseFields[i]);
    totalRow(subtotalCaption, QStringLiteral("expenseTotal"), expenseTotal);
    // Net is placed last, below the expense subtotal, and printed in the same place.
    totalRow(netCaption, QStringLiteral("net"), net);

    auto *counts = new QGroupBox(QStringLiteral("数量清单"), this);
    auto *countGrid = new QGridLayout(counts);
    // countField places a right-aligned display field at row r with its caption through ui::addRow
    // and returns it for the member pointer.
    const auto countField = [&](const char *name, const QString &caption, int r) {
        QLineEdit *field = ui::displayEdit(counts, name);
        field->setAlignment(Qt::AlignRight);
        ui::addRow(countGrid, r, caption, field);
        return field;
    };
    quantitySold = countField("quantitySold", QStringLiteral("销售数量："), 0);
    profit = countField("profit", QStringLiteral("销售利润："), 1);
    cost = countField("cost", QStringLiteral("销售成本："), 2);
    documents = countField("documents", QStringLiteral("证件数量："), 3);
    rentedOut = countField("rentedOut", QStringLiteral("租出数量："), 4);
    cardsOpened = countField("cardsOpened", QStringLiteral("办卡数量："), 5);
    // The stretch on row 6 keeps the six count fields packed at the top of their group.
    countGrid->setRowStretch(6, 1);

    auto *groups = new QHBoxLayout;
    // The account list gets three parts of the width and the count list one.
    groups->addWidget(money, 3);
    groups->addWidget(counts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);

    connect(btnQuery, &QPushButton::clicked, this, &TfrmMoneyTotal::compute);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmMoneyTotal::print);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Show: the operators, the right, the period of the mode, the figures.
    ComboBox1->addItem(FundSummary::allOperators);
    // If loading fails, guarded returns and the constructor carries on. The list then holds only
    // the all-operators entry.
    ui::guarded(this, [this] { ComboBox1->addItems(Operators::names(m_ctx.db())); });
    // Without the right, the box shows the signed-in operator and is disabled, so every compute is
    // limited to that operator. With it, item 0 selects all operators.
    if (!m_ctx.session.本月帐单汇总) {
        ComboBox1->setEditText(m_ctx.operatorName());
        ComboBox1->setEnabled(false);
    } else {
        ComboBox1->setCurrentIndex(0);
    }
    const QDate today = Clock::today();
    // Month runs from the 1st of the current month to today. For example, on the 15th the range is
    // the 1st to the 15th. Today uses the current date for both ends.
    switch (mode) {
    case Mode::Today:
        DateTimePicker1->setDate(today);
        DateTimePicker2->setDate(today);
        break;
    case Mode::Month:
        DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
        DateTimePicker2->setDate(today);
        break;
    case Mode::Period:
        // An invalid from or to date falls back to today.
        DateTimePicker1->setDate(from.isValid() ? from : today);
        DateTimePicker2->setDate(to.isValid() ? to : today);
        break;
    }
    // The dialog opens with figures already computed for the chosen mode.
    compute();
}

void TfrmMoneyTotal::compute()
{
    // On failure showResult is not reached, so the fields keep their previous text.
    ui::guarded(this, [this] {
        showResult(FundSummary::compute(m_ctx.db(), DateTimePicker1->date(), DateTimePicker2->date(),
                                  ComboBox1->currentText()));
    });
}

void TfrmMoneyTotal::showResult(const FundSummary::Result &r)
{
    // fill writes plain figures into the row fields. fillTotal adds ￥ in front for the total
    // labels.
    const auto fill = [](std::array<QLineEdit *, 3> &fields, const FundSummary::Amounts &a) {
        const auto t = texts(a.cash, a.card, a.whole);
        for (int c = 0; c < 3; ++c)
            fields[c]->setText(t[c]);
    };
    const auto fillTotal = [](std::array<QLabel *, 3> &labels, const FundSummary::Amounts &a) {
        const auto t = texts(a.cash, a.card, a.whole);
        for (int c = 0; c < 3; ++c)
            labels[c]->setText(yuan(t[c]));
    };
    for (int i = 0; i < FundSummary::incomeRows; ++i)
        fill(incomeFields[i], r.income[i]);
    for (int i = 0; i < FundSummary::expenseRows; ++i)
        fill(expenseFields[i], r.expense[i]);
    fillTotal(incomeTotal, r.incomeTotal);
    fillTotal(expenseTotal, r.expenseTotal);
    fillTotal(net, r.net);
    // Quantities are plain integers. Profit and cost use the same shown format as the amounts.
    quantitySold->setText(QString::number(r.quantitySold));
    profit->setText(FundSummary::shown(r.profit));
    cost->setText(FundSummary::shown(r.cost));
    documents->setText(QString::number(r.documents));
    rentedOut->setText(QString::number(r.rentedOut));
    cardsOpened->setText(QString::number(r.cardsOpened));
}

ui::PrintedReport TfrmMoneyTotal::statement() const
{
    ui::PrintedReport report;
    // The report's shop line comes from the session's UserName.
    report.shop = m_ctx.session.UserName;
    report.title = QStringLiteral("帐目清单");
    report.subtitle << ui::periodText(DateTimePicker1->date(), DateTimePicker2->date())
                    << QStringLiteral("操作员：") + ComboBox1->currentText();
    // The leading empty head sits above the caption column.
    report.heads << QString() << columnHeads;
    // There are four alignments, one per printed column: caption to the left, the three amounts to
    // the right.
    report.alignments = {int(Qt::AlignLeft), int(Qt::AlignRight), int(Qt::AlignRight), int(Qt::AlignRight)};
    const auto fieldRow = [](const QString &caption, const std::array<QLineEdit *, 3> &fields) {
        return QStringList{caption, fields[0]->text(), fields[1]->text(), fields[2]->text()};
    };
    const auto totalRow = [](const QString &caption, const std::array<QLabel *, 3> &labels) {
        return QStringList{caption, labels[0]->text(), labels[1]->text(), labels[2]->text()};
    };
    // Section rows 收入 and 支出 are single-cell rows.
    report.rows << QStringList{QStringLiteral("收入")};
    for (int i = 0; i < FundSummary::incomeRows; ++i)
        report.rows << fieldRow(FundSummary::incomeCaptions()[i], incomeFields[i]);
    report.rows << totalRow(QStringLiteral("小    计"), incomeTotal) << QStringList{QStringLiteral("支出")};
    for (int i = 0; i < FundSummary::expenseRows; ++i)
        report.rows << fieldRow(FundSummary::expenseCaptions()[i], expenseFields[i]);
    report.rows << totalRow(QStringLiteral("小    计"), expenseTotal) << totalRow(QStringLiteral("合    计"), net);
    // The foot lines follow their own order (sold, rented, documents, cards, cost, profit), not
    // the screen order.
    report.footLines << QStringLiteral("销售数量：") + quantitySold->text() << QStringLiteral("租出数量：") + rentedOut->text()
                     << QStringLiteral("证件数量：") + documents->text() << QStringLiteral("办卡数量：") + cardsOpened->text()
                     << QStringLiteral("销售成本：") + cost->text() << QStringLiteral("销售利润：") + profit->text();
    return report;
}

void TfrmMoneyTotal::print()
{
    // The figures printed are those of the last compute. The period and operator lines are read
    // from the fields when printing.
    ui::previewReport(this, statement());
}

} // namespace lanxi::reports
