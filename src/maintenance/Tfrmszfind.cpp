/*
 * Collects a date range and one direction from IncomeBook::directions() for a book search. Each
 * show started by the program clears the direction and sets both dates to today. okClick accepts
 * only once a direction is chosen. Tfrmsz reads ComboBox1, DateTimePicker1 and DateTimePicker2
 * directly after exec returns, so those fields are the dialog's result.
 */
#include "maintenance/Tfrmszfind.h"
#include "core/Clock.h"
#include "maintenance/IncomeBook.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::maintenance {

Tfrmszfind::Tfrmszfind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmszfind"));
    setWindowTitle(QStringLiteral("收支查询"));

    auto *dates = new QGroupBox(QStringLiteral("请输入查询日期"), this);
    dates->setObjectName(QStringLiteral("GroupBox1"));
    const auto picker = [dates](const char *name) {
        auto *d = new QDateEdit(dates);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DateTimePicker1 = picker("DateTimePicker1");
    DateTimePicker2 = picker("DateTimePicker2");
    auto *dateRow = new QHBoxLayout(dates);
    dateRow->addWidget(ui::caption(QStringLiteral("从"), DateTimePicker1));
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dateRow->addWidget(DateTimePicker2);

    auto *kind = new QGroupBox(QStringLiteral("请选择收支类型:"), this);
    kind->setObjectName(QStringLiteral("GroupBox2"));
    // The combo is not editable, so an index of -1 is the only "nothing chosen" state.
    ComboBox1 = new QComboBox(kind);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(IncomeBook::directions());
    auto *kindForm = new QFormLayout(kind);
    ui::addRow(kindForm, QStringLiteral("收支类型："), ComboBox1);

    Button1 = ui::button(this, "Button1", QStringLiteral("确定"), ui::ButtonRole::Default);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(kind);
    layout->addLayout(ui::buttonRow({Button1}));
    // Only 确定 is wired; closing the window another way rejects it, possibly with the direction
    // still blank.
    connect(Button1, &QPushButton::clicked, this, &Tfrmszfind::okClick);
}

void Tfrmszfind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Index -1 makes the user choose a direction again on every search; the dates default to a
    // single day, today.
    ComboBox1->setCurrentIndex(-1);
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
}

void Tfrmszfind::okClick()
{
    // Without a direction, the warning keeps the dialog open and focus moves to the combo.
    if (ComboBox1->currentIndex() < 0) {
        ui::Prompts::warning(this, QStringLiteral("请选择收支类型！"));
        ComboBox1->setFocus();
        return;
    }
    // The two dates are not compared, so a from date later than the to date is accepted as typed.
    accept();
}

} // namespace lanxi::maintenance
