/*
 * Search dialog for the customer return window. The user picks goods number, card number or sale
 * date, then enters a text value or a date. fieldChanged swaps the text box and the date picker in
 * one grid cell, and confirm checks the input before accepting. The caller reads field(), value()
 * and date() once the dialog closes.
 */
#include "stock/TfrmCusBackIf.h"
#include "core/Clock.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::stock {

namespace {

// One string serves as both the third combo item and the test in fieldChanged, so the two cannot
// disagree.
const QString dateField = QStringLiteral("销售日期");

} // namespace

TfrmCusBackIf::TfrmCusBackIf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCusBackIf"));
    setWindowTitle(QStringLiteral("顾客退货商品查询"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item order must match the indexes mapped in field(): 0 is the goods number, 1 the card
    // and 2 the date.
    ComboBox1->addItems({QStringLiteral("商品编号"), QStringLiteral("会员卡号"), dateField});
    Edit1 = ui::lineEdit(this, "Edit1");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setAccessibleName(QStringLiteral("值："));
    Button1 = ui::button(this, "Button1", QStringLiteral("确定"));
    Button2 = ui::button(this, "Button2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);

    auto *group = new QGroupBox(QStringLiteral("查询条件"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("查询字段："), ComboBox1);
    m_valueCaption = ui::caption(QStringLiteral("值："), Edit1);
    grid->addWidget(m_valueCaption, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    // Both editors occupy the same cell; fieldChanged leaves only one visible.
    grid->addWidget(DateTimePicker1, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({Button1, Button2}));

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmCusBackIf::fieldChanged);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmCusBackIf::confirm);
    connect(Button1, &QPushButton::clicked, this, &TfrmCusBackIf::confirm);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCusBackIf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for resets the dialog to its starting state.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCusBackIf::FormShow()
{
    // The goods number is chosen and its field focused, so a scan finds the sale at once.
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    DateTimePicker1->setDate(Clock::today());
    fieldChanged();
    Edit1->setFocus();
}

void TfrmCusBackIf::fieldChanged()
{
    const bool dated = ComboBox1->currentText() == dateField;
    Edit1->setVisible(!dated);
    DateTimePicker1->setVisible(dated);
    // The value caption's buddy follows the visible editor, so its mnemonic focuses whichever
    // editor is in use.
    m_valueCaption->setBuddy(dated ? static_cast<QWidget *>(DateTimePicker1) : Edit1);
}

void TfrmCusBackIf::confirm()
{
    // currentIndex is -1 only when the combo has no chosen item.
    if (ComboBox1->currentIndex() < 0) {
        ui::Prompts::warning(this, QStringLiteral("请选择查询字段！"), QStringLiteral("提示"));
        ComboBox1->setFocus();
        return;
    }
    // isVisibleTo(this) tests each editor against the dialog itself, so only the editor
    // fieldChanged left shown is checked.
    if (Edit1->isVisibleTo(this) && Edit1->text().isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("值不能为空！"), QStringLiteral("提示"));
        Edit1->setFocus();
        return;
    }
    if (DateTimePicker1->isVisibleTo(this) && !DateTimePicker1->date().isValid()) {
        ui::Prompts::warning(this, QStringLiteral("查询日期不能为空！"), QStringLiteral("提示"));
        DateTimePicker1->setFocus();
        return;
    }
    accept();
}

SaleField TfrmCusBackIf::field() const
{
    // Any index outside 0 to 2 gives SaleField::None.
    switch (ComboBox1->currentIndex()) {
    case 0: return stock::SaleField::GoodsNumber;
    case 1: return stock::SaleField::Card;
    case 2: return stock::SaleField::SaleDate;
    default: return stock::SaleField::None;
    }
}

QString TfrmCusBackIf::value() const
{
    // value and date are read as they stand, whichever field is chosen.
    return Edit1->text();
}

QDate TfrmCusBackIf::date() const
{
    return DateTimePicker1->date();
}

} // namespace lanxi::stock
