/*
 * Dialog that collects one income or expense entry and stores it through IncomeBook::add. Each
 * time the program shows it, the fields are reset; choosing a direction reloads the item list from
 * the database; saving builds an Entry, stays open on a refusal, and closes with accept only once
 * the row is stored.
 */
#include "maintenance/TfrmAddsz.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "maintenance/IncomeBook.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TfrmAddsz::TfrmAddsz(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmAddsz"));
    setWindowTitle(QStringLiteral("添加收支"));

    auto *group = new QGroupBox(QStringLiteral("基本信息"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(group);
    // The object names ComboBox1, ComboBox2 and Edit1 must match IncomeBook's directionField,
    // itemField and amountField, which a refusal names as the control to focus.
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(IncomeBook::directions());
    ComboBox2 = new QComboBox(group);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Edit1 = ui::lineEdit(group, "Edit1");
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("收支类型:"), ComboBox1);
    ui::addRow(grid, 1, QStringLiteral("收支项目："), ComboBox2);
    ui::addRow(grid, 2, QStringLiteral("收支金额："), Edit1, QStringLiteral("元"));
    ui::addRow(grid, 3, QStringLiteral("收支日期："), DateTimePicker1);
    ui::addRow(grid, 4, QStringLiteral("收支备注："), Memo1);

    Button1 = ui::button(this, "Button1", QStringLiteral("保存"), ui::ButtonRole::Default);
    Button2 = ui::button(this, "Button2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({Button1, Button2}));

    // activated fires only on a user's choice, so FormShow setting index -1 does not reload the
    // items.
    connect(ComboBox1, &QComboBox::activated, this, &TfrmAddsz::directionChosen);
    connect(Button1, &QPushButton::clicked, this, &TfrmAddsz::saveClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAddsz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // skipping them keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmAddsz::FormShow()
{
    // Index -1 leaves no direction chosen, so saving without a choice is refused by
    // IncomeBook::add.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->clear();
    Edit1->clear();
    DateTimePicker1->setDate(Clock::today());
    Memo1->setPlainText(QStringLiteral("无"));
    ComboBox1->setFocus();
}

void TfrmAddsz::directionChosen()
{
    ComboBox2->clear();
    // A failing query leaves the list as cleared just above.
    ui::guarded(this, [&] { ComboBox2->addItems(IncomeBook::items(m_ctx.db(), ComboBox1->currentText())); });
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setFocus();
}

void TfrmAddsz::saveClick()
{
    const IncomeBook::Entry entry{ComboBox1->currentText(), ComboBox2->currentText(), Edit1->text(),
                                  DateTimePicker1->date(), Memo1->toPlainText()};
    // When the add does not go through, the dialog stays open with the typed values.
    if (!ui::guardedFocus(this, [&] { IncomeBook::add(m_ctx.db(), m_ctx.operatorName(), entry); }))
        return;
    ui::Prompts::information(this, QStringLiteral("添加成功！"));
    accept();
}

} // namespace lanxi::maintenance
