/*
 * Builds the dealer statement dialog: a DealerBox for choosing a dealer and showing the account
 * figures, an optional payment-date range, and a grid of that dealer's payments. Choosing a dealer
 * or pressing the box's button runs query, which refreshes the figures and reloads the grid from
 * Dealers::paymentsQuery with the dealer name and the date filter. Delete removes the current
 * payment by its id after confirmation, then refreshes both the figures and the grid. Every show
 * that the program asks for resets the dialog through FormShow.
 */
#include "wholesale/TpifaDz.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "wholesale/DealerBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::wholesale {

using wholesale::Dealers;

TpifaDz::TpifaDz(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("pifaDz"));
    setWindowTitle(QStringLiteral("批发商对账"));
    dealer = new wholesale::DealerBox(ctx, this);
    // With the dealer box's button as the dialog's default, Enter runs the query.
    dealer->BitBtn1->setDefault(true);
    dealer->BitBtn1->setAutoDefault(true);
    CheckBox1 = new QCheckBox(QStringLiteral("付款日期"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setAccessibleName(QStringLiteral("付款日期从"));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("打印付款记录"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    BitBtn4 = ui::button(this, "BitBtn4", QStringLiteral("删除"));
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The footer labels the first column 合计 and totals only 付款金额; 未付金额 is shown per row with no
    // footer.
    DBGrid1->setColumns({{QStringLiteral("批发商编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                         {QStringLiteral("批发商名称")},
                         {QStringLiteral("付款金额"), {}, FooterKind::Sum, {}, 2},
                         {QStringLiteral("未付金额"), {}, FooterKind::None, {}, 2},
                         {QStringLiteral("付款日期")},
                         {QStringLiteral("操作员")}});

    auto *dates = new QHBoxLayout;
    dates->addWidget(CheckBox1);
    dates->addWidget(DateTimePicker1);
    dates->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dates->addWidget(DateTimePicker2);
    dates->addStretch();
    auto *gridHead = new QHBoxLayout;
    gridHead->addWidget(ui::caption(QStringLiteral("付款记录："), DBGrid1));
    gridHead->addStretch();
    gridHead->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dealer);
    layout->addLayout(dates);
    layout->addLayout(gridHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn2, BitBtn3}));
    resize(720, 560);

    connect(dealer->BitBtn1, &QPushButton::clicked, this, &TpifaDz::query);
    connect(dealer, &wholesale::DealerBox::chosen, this, &TpifaDz::query);
    connect(BitBtn4, &QPushButton::clicked, this, &TpifaDz::removePayment);
    connect(BitBtn2, &QPushButton::clicked, this, &TpifaDz::print);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// The dealer box is destroyed after this window's own part: its last focus-out must not reach a
// window that is gone.
TpifaDz::~TpifaDz()
{
    disconnect(dealer, nullptr, this, nullptr);
}

void TpifaDz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only shows asked for by the program reset the form, so restoring the window keeps
    // the dealer and the grid as they were.
    if (!event->spontaneous())
        FormShow();
}

void TpifaDz::FormShow()
{
    dealer->reset();
    CheckBox1->setChecked(false);
    // Both ends of the range start at today. Whether the range is used at all is passed to
    // paymentsQuery from CheckBox1.
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    // The grid stays empty until a dealer is queried, so payments from an earlier opening are not
    // shown.
    DBGrid1->clear();
    dealer->ComboBox1->setFocus();
}

void TpifaDz::query()
{
    ui::guardedFocus(this, [this] {
        dealer->showFigures();
        // The dealer is passed by the text shown in the combo box.
        DBGrid1->setQuery(Dealers::paymentsQuery(
            dealer->ComboBox1->currentText(),
            {CheckBox1->isChecked(), DateTimePicker1->date(), DateTimePicker2->date()}));
    });
}

void TpifaDz::removePayment()
{
    // With no rows there is nothing to delete, so no question is asked.
    if (DBGrid1->isEmpty())
        return;
    ui::guarded(this, [this] {
        // An invalid id ends the step silently, just as answering no to the question does.
        const QVariant id = DBGrid1->currentValue(QStringLiteral("id"));
        if (!id.isValid() || !ui::Prompts::question(this, QStringLiteral("是否确定删除当前付款记录？")))
            return;
        // Deleting a payment changes the dealer's figures, so both the figures and the grid are
        // reloaded afterwards.
        Dealers(m_ctx.db(), m_ctx.session).removePayment(id);
        dealer->showFigures();
        DBGrid1->refresh();
    });
}

void TpifaDz::print()
{
    // The preview shows only the rows the grid currently holds, that is, the last query.
    DBGrid1->printPreview(QStringLiteral("付款记录"));
}

} // namespace lanxi::wholesale
