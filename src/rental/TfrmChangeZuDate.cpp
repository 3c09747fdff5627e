/*
 * A dialog for changing a loan's daily rent, its due date, or both. Each change is on only when
 * its check box is ticked. "确定" puts the results in dailyRent and due and sets accepted, for the
 * caller to read after the dialog closes. "取消" rejects, leaving accepted as it was.
 */
#include "rental/TfrmChangeZuDate.h"
#include "counter/Amounts.h"
#include "core/Clock.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::rental {

TfrmChangeZuDate::TfrmChangeZuDate(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeZuDate"));
    setWindowTitle(QStringLiteral("更改租金或归还日期"));
    CheckBox1 = new QCheckBox(QStringLiteral("更改每日租金："), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit1 = ui::lineEdit(this, "Edit1");
    Edit1->setAccessibleName(QStringLiteral("每日租金"));
    CheckBox2 = new QCheckBox(QStringLiteral("更改归还日期："), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // The date starts at today.
    DateTimePicker1 = new QDateEdit(Clock::today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setAccessibleName(QStringLiteral("归还日期"));
    auto *grid = new QGridLayout;
    grid->addWidget(CheckBox1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(DateTimePicker1, 1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmChangeZuDate::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangeZuDate::BitBtn1Click()
{
    // Both results are reset on each click, so a value from an earlier click cannot survive an
    // unticked box.
    dailyRent.reset();
    due.reset();
    if (CheckBox1->isChecked()) {
        // An empty rent is refused while its box is ticked; the dialog stays open with the cursor
        // in Edit1.
        if (Edit1->text().trimmed().isEmpty()) {
            ui::Prompts::warning(this, QStringLiteral("请输入更改后的每日租金！"), QStringLiteral("提示"));
            Edit1->setFocus();
            return;
        }
        // If parsing fails, the dialog stays open with the text selected for retyping, and
        // dailyRent stays empty.
        if (!ui::guarded(this, [this] { dailyRent = counter::Amounts::parse(Edit1->text()); })) {
            Edit1->selectAll();
            Edit1->setFocus();
            return;
        }
    }
    // The due date is set only when its box is ticked.
    if (CheckBox2->isChecked())
        due = DateTimePicker1->date();
    // With neither box ticked the dialog still accepts, with both results empty.
    accepted = true;
    accept();
}

} // namespace lanxi::rental
