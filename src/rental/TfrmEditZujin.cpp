/*
 * Asks for a new rent and overdue rent. The caller fills the fields with setValues and may hide
 * the overdue pair with setOverdueVisible. On "确定" the dialog parses both amounts and refuses any
 * that is unparsable or negative. Only when both pass does it store them in rent and overdue, set
 * accepted and close.
 */
#include "rental/TfrmEditZujin.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::rental {

TfrmEditZujin::TfrmEditZujin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditZujin"));
    setWindowTitle(QStringLiteral("修改租金"));
    auto *group = new QGroupBox(QStringLiteral("租金金额"), this);
    Edit1 = ui::lineEdit(group, "Edit1");
    Edit2 = ui::lineEdit(group, "Edit2");
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("租金金额："), Edit1);
    m_overdueLabel = ui::caption(QStringLiteral("超期租金："), Edit2);
    grid->addWidget(m_overdueLabel, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmEditZujin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditZujin::setValues(const QString &rent, const QString &overdue)
{
    Edit1->setText(rent);
    Edit2->setText(overdue);
}

void TfrmEditZujin::setOverdueVisible(bool visible)
{
    // The hidden field is forced to "0" so that it always passes validation, which the user could
    // not correct while it is hidden, and so that overdue reads as zero.
    if (!visible)
        Edit2->setText(QStringLiteral("0"));
    m_overdueLabel->setVisible(visible);
    Edit2->setVisible(visible);
}

void TfrmEditZujin::BitBtn1Click()
{
    // Amounts are never negative.
    const auto read = [this](QLineEdit *field, const QString &message, Money *out) {
        const std::optional<Money> m = Money::parse(field->text());
        if (!m || m->isNegative()) {
            ui::Prompts::warning(this, message, QStringLiteral("提示"));
            // The bad text is selected in the field that failed, so typing replaces it.
            field->selectAll();
            field->setFocus();
            return false;
        }
        *out = *m;
        return true;
    };
    // The check short-circuits: the overdue field is checked only after the rent parses. If the
    // overdue amount fails, rent may already hold the new value, but accepted is not set.
    if (!read(Edit1, QStringLiteral("租金输入错误！"), &rent) || !read(Edit2, QStringLiteral("超期租金输入错误！"), &overdue))
        return;
    accepted = true;
    accept();
}

} // namespace lanxi::rental
