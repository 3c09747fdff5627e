/*
 * Asks for a new deposit amount for one walk-in line. 确定 parses the typed text into deposit, sets
 * accepted and closes the dialog with accept. 取消 rejects and changes neither field.
 */
#include "rental/Tfrmchangeyj.h"
#include "core/Refusal.h"
#include "counter/Amounts.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::rental {

Tfrmchangeyj::Tfrmchangeyj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmchangeyj"));
    setWindowTitle(QStringLiteral("修改押金"));
    Edit1 = ui::lineEdit(this, "Edit1");
    auto *form = new QFormLayout;
    ui::addRow(form, QStringLiteral("押金金额："), Edit1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmchangeyj::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmchangeyj::BitBtn1Click()
{
    // Only a blank entry is caught here; the amount itself is read inside the guarded block.
    if (Edit1->text().trimmed().isEmpty()) {
        ui::Prompts::box(this, QStringLiteral("提示"), QStringLiteral("请输入押金！"));
        Edit1->setFocus();
        return;
    }
    // A Refusal raised in the guarded block skips accept(), leaves deposit and accepted as they
    // were, and selects the text for retyping.
    ui::guarded(this, [this] {
        deposit = counter::Amounts::parse(Edit1->text());
        accepted = true;
        accept();
    }, [this](const Refusal &) {
        Edit1->selectAll();
        Edit1->setFocus();
    });
}

} // namespace lanxi::rental
