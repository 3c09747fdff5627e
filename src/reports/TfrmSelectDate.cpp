/*
 * Picks a period and opens the money summary for it without blocking. showEvent resets both dates,
 * and BitBtn1Click creates a TfrmMoneyTotal child in Period mode. Closing that summary clears the
 * pointer and accepts this dialog.
 */
#include "reports/TfrmSelectDate.h"
#include "core/Clock.h"
#include "reports/TfrmMoneyTotal.h"
#include "reports/DateField.h"
#include "ui/FormKit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::reports {

TfrmSelectDate::TfrmSelectDate(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSelectDate"));
    setWindowTitle(QStringLiteral("请选择时间段"));
    auto *group = new QGroupBox(QStringLiteral("选择时间段"), this);
    DateTimePicker1 = reports::dateField(group, "DateTimePicker1", {});
    DateTimePicker2 = reports::dateField(group, "DateTimePicker2", {});
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("从："), DateTimePicker1);
    ui::addRow(grid, 1, QStringLiteral("到："), DateTimePicker2);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSelectDate::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectDate::showEvent(QShowEvent *event)
{
    // Each time the dialog is shown, both ends start again from today, whatever was picked before.
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    QDialog::showEvent(event);
}

void TfrmSelectDate::BitBtn1Click()
{
    // While a summary is open, further clicks do nothing, so at most one exists at a time.
    if (m_summary)
        return;
    m_summary = new TfrmMoneyTotal(m_ctx, this, TfrmMoneyTotal::Mode::Period, DateTimePicker1->date(),
                                   DateTimePicker2->date());
    m_summary->setAttribute(Qt::WA_DeleteOnClose);
    // The pointer is cleared before accept, so summary() stops returning a window that
    // WA_DeleteOnClose is about to delete.
    connect(m_summary, &QDialog::finished, this, [this] {
        m_summary = nullptr;
        accept();
    });
    m_summary->show();
}

} // namespace lanxi::reports
