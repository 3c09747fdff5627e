/*
 * Builds the dealer group box: two editable drop-downs for name and number, the address and phone
 * fields, the query button and the three account figures. reset() refills both drop-downs through
 * Dealers and clears the rest. Choosing an entry in either drop-down looks the dealer up, fills
 * the other drop-down's text, the address and the phone, then emits chosen(). showFigures() reads
 * the balance of the name text and keeps the owed figure in m_owed, which owed() returns.
 */
#include "wholesale/DealerBox.h"
#include "core/AppContext.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lanxi::wholesale {

namespace {

// Editable so a dealer can be typed; NoInsert keeps typed text out of the list, so the items stay
// those loaded by reset().
QComboBox *dealerCombo(QWidget *parent, const char *objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

DealerBox::DealerBox(AppContext &ctx, QWidget *parent) : QGroupBox(parent), m_ctx(ctx)
{
    ComboBox1 = dealerCombo(this, "ComboBox1");
    ComboBox2 = dealerCombo(this, "ComboBox2");
    Edit1 = ui::displayEdit(this, "Edit1");
    Edit2 = ui::displayEdit(this, "Edit2");
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    Edit3 = ui::displayEdit(this, "Edit3");
    Edit4 = ui::displayEdit(this, "Edit4");
    Edit5 = ui::displayEdit(this, "Edit5");

    auto *grid = new QGridLayout(this);
    ui::addRow(grid, 0, QStringLiteral("批发商名称："), ComboBox1);
    ui::addRow(grid, 1, QStringLiteral("批发商编号："), ComboBox2);
    ui::addRow(grid, 2, QStringLiteral("地址："), Edit1);
    ui::addRow(grid, 3, QStringLiteral("电话："), Edit2);
    // Placed directly at row 1, column 3, so the button shares the number's row instead of getting
    // a row of its own.
    grid->addWidget(BitBtn1, 1, 3);
    ui::addRow(grid, 4, QStringLiteral("欠账总额："), Edit3);
    ui::addRow(grid, 5, QStringLiteral("已付总额："), Edit4);
    ui::addRow(grid, 6, QStringLiteral("未付金额："), Edit5);

    // activated is emitted only when the user picks an item, not on typing or setEditText, so the
    // clearing in reset() and showDealer() starts no lookup.
    connect(ComboBox1, &QComboBox::activated, this, &DealerBox::chooseName);
    connect(ComboBox2, &QComboBox::activated, this, &DealerBox::chooseNumber);
}

void DealerBox::reset()
{
    // Both lists are read before either box is cleared, so a failed read leaves the old items in
    // place.
    ui::guarded(this, [this] {
        Dealers dealers(m_ctx.db(), m_ctx.session);
        const QStringList numbers = dealers.numbers();
        const QStringList names = dealers.names();
        ComboBox2->clear();
        ComboBox2->addItems(numbers);
        ComboBox1->clear();
        ComboBox1->addItems(names);
    });
    // Runs even after a failed read: both boxes end with no selection and empty text.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    Edit1->clear();
    Edit2->clear();
    // A default balance shows the zero figures and sets m_owed back to zero for owed().
    showFigures(DealerBalance{});
}

void DealerBox::showFigures(const DealerBalance &balance)
{
    Edit3->setText(balance.credit.toString(2));
    Edit4->setText(balance.paid.toString(2));
    Edit5->setText(balance.owed().toString(2));
    m_owed = balance.owed();
}

DealerBalance DealerBox::showFigures()
{
    // balance() throws a Refusal for a blank name before anything is shown, so the figures and
    // m_owed keep their last values.
    const DealerBalance balance = Dealers(m_ctx.db(), m_ctx.session).balance(ComboBox1->currentText());
    showFigures(balance);
    return balance;
}

void DealerBox::showDealer(const std::optional<Dealer> &dealer, bool byName)
{
    // Only the other drop-down is filled, because the one chosen already shows the choice. No
    // dealer found clears it, the address and the phone, and chosen() is still emitted.
    if (byName)
        ComboBox2->setEditText(dealer ? dealer->number : QString());
    else
        ComboBox1->setEditText(dealer ? dealer->name : QString());
    Edit1->setText(dealer ? dealer->address : QString());
    Edit2->setText(dealer ? dealer->phone : QString());
    emit chosen();
}

void DealerBox::chooseName()
{
    ui::guarded(this, [this] { showDealer(Dealers(m_ctx.db(), m_ctx.session).byName(ComboBox1->currentText()), true); });
}

void DealerBox::chooseNumber()
{
    ui::guarded(this, [this] { showDealer(Dealers(m_ctx.db(), m_ctx.session).byNumber(ComboBox2->currentText()), false); });
}

} // namespace lanxi::wholesale
