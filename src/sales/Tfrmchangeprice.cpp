/*
 * Edits the price, quantity, discount rate and total of one sale line. setLine copies a line into
 * the fields. A shared recompute lambda refills the total with price × quantity × rate whenever
 * one of those three changes, and showEvent puts the focus on the total so it can be typed over.
 * 保存修改 parses and checks every field, stores the values in m_line and sets `selected` before
 * accepting; 取消返回 rejects and leaves both as they were.
 */
#include "sales/Tfrmchangeprice.h"
#include "sales/SaleEngine.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace lanxi::sales {

namespace {

// A non-negative amount, or nullopt.
std::optional<Money> amount(const QString &text)
{
    // E.g. "-3" parses but is negative and gives nullopt, as does text that does not parse at all.
    const std::optional<Money> m = Money::parse(text);
    if (!m || m->isNegative())
        return std::nullopt;
    return m;
}

} // namespace

Tfrmchangeprice::Tfrmchangeprice(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmchangeprice"));
    setWindowTitle(QStringLiteral("更改销售价格"));
    auto *group = new QGroupBox(this);
    Edit1 = ui::displayEdit(group, "Edit1");
    Edit2 = ui::displayEdit(group, "Edit2");
    Edit3 = ui::lineEdit(group, "Edit3");
    Edit4 = ui::lineEdit(group, "Edit4");
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed rates are used as text only and never added to the preset factors from 1 down to 0.5.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("1"), QStringLiteral("0.95"), QStringLiteral("0.9"), QStringLiteral("0.88"),
                         QStringLiteral("0.85"), QStringLiteral("0.8"), QStringLiteral("0.75"), QStringLiteral("0.7"),
                         QStringLiteral("0.65"), QStringLiteral("0.6"), QStringLiteral("0.55"), QStringLiteral("0.5")});
    Edit5 = ui::lineEdit(group, "Edit5");
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("商品编号："), Edit1);
    ui::addRow(grid, 1, QStringLiteral("商品名称："), Edit2);
    ui::addRow(grid, 2, QStringLiteral("定    价："), Edit3);
    ui::addRow(grid, 3, QStringLiteral("销售数量："), Edit4);
    ui::addRow(grid, 4, QStringLiteral("打折率："), ComboBox1);
    ui::addRow(grid, 5, QStringLiteral("合    计："), Edit5);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存修改"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消返回"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    ui::enterMovesOn(this, {Edit3, Edit4, ComboBox1, Edit5}, BitBtn1);
    // A change of price, quantity or rate gives the product as the total; a field without a
    // number empties it. The total may then be typed over.
    const auto recompute = [this] {
        const std::optional<Money> price = Money::parse(Edit3->text());
        const std::optional<Money> rate = Money::parse(ComboBox1->currentText());
        bool whole = false;
        const int quantity = Edit4->text().trimmed().toInt(&whole);
        // E.g. 定价 10, 数量 3 and 打折率 0.9 give 10×3 = 30, then 30 scaled by 0.9. A quantity such as
        // "2.5" fails toInt and clears the total instead.
        if (!price || !rate || !whole) {
            Edit5->clear();
            return;
        }
        try {
            Edit5->setText(sales::Pricing::timesFactor(price->times(quantity), *rate).plainText());
        } catch (const MoneyRangeError &) {
            Edit5->clear();
        }
    };
    connect(Edit3, &QLineEdit::textChanged, this, recompute);
    connect(Edit4, &QLineEdit::textChanged, this, recompute);
    connect(ComboBox1, &QComboBox::editTextChanged, this, recompute);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmchangeprice::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmchangeprice::setLine(const Line &line)
{
    m_line = line;
    selected = false;
    Edit1->setText(line.number);
    Edit2->setText(line.name);
    Edit3->setText(line.price.plainText());
    Edit4->setText(QString::number(line.quantity));
    ComboBox1->setEditText(line.rate.plainText());
    // Each earlier setText fires recompute and overwrites Edit5, so the saved total must be
    // written after them or the product would replace it.
    Edit5->setText(line.total.plainText()); // last: the stored total, not the product
}

void Tfrmchangeprice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    selected = false;
    // Deferred to the next event-loop pass, so focus and selection are applied after the show has
    // completed.
    QTimer::singleShot(0, this, [this] {
        Edit5->setFocus(Qt::OtherFocusReason);
        Edit5->selectAll();
    });
}

void Tfrmchangeprice::BitBtn1Click()
{
    const auto refuse = [this](const QString &message, QWidget *field) {
        ui::Prompts::warning(this, message, QStringLiteral("警告"));
        field->setFocus(Qt::OtherFocusReason);
        // qobject_cast yields null for the combo box, so only line edits get their text selected.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
    };
    const std::optional<Money> rate = amount(ComboBox1->currentText());
    // A rate above 1 is refused first and clears the combo box. An unreadable rate passes here and
    // is refused only after price and quantity: "1.2" is refused at once, while "x" is refused
    // once 定价 and 数量 are valid.
    if (rate && *rate > Money::fromYuan(1)) {
        ui::Prompts::warning(this, QStringLiteral("打折率不能大于1！"), QStringLiteral("警告"));
        ComboBox1->setEditText(QString());
        ComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A field that holds no usable number is refused like an empty one.
    const std::optional<Money> price = amount(Edit3->text());
    if (!price)
        return refuse(QStringLiteral("请填写单价！"), Edit3);
    bool wholeNumber = false;
    const int quantity = Edit4->text().trimmed().toInt(&wholeNumber);
    // Zero, negative and non-whole quantities are all refused.
    if (!wholeNumber || quantity <= 0)
        return refuse(QStringLiteral("请填写数量！"), Edit4);
    if (!rate)
        return refuse(QStringLiteral("请填写打折率！"), ComboBox1);
    // The total is only checked to be a non-negative amount, not compared with price × quantity ×
    // rate, so a typed-over total is kept as entered.
    const std::optional<Money> total = amount(Edit5->text());
    if (!total)
        return refuse(QStringLiteral("请填写金额！"), Edit5);
    m_line.price = *price;
    m_line.quantity = quantity;
    m_line.rate = *rate;
    m_line.total = *total;
    selected = true;
    accept();
}

} // namespace lanxi::sales
