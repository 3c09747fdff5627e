/*
 * Builds the goods entry row of both sale counters and turns Enter keys into basket changes.
 * enterGoods and add split an optional quantity prefix, validate the quantity, look the entry up
 * (opening the choice window when several match) and insert a line priced by the window's
 * SaleLineMaker. The box remembers the last added article in m_last and any pending typed entry in
 * m_typed. Through these, Enter in the quantity either re-prices that last line or adds the
 * pending entry. Editing either goods field clears m_last.
 */
#include "sales/SaleGoodsBox.h"
#include "core/AppContext.h"
#include "core/Refusal.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "sales/TfrmSelSell.h"
#include "sales/Tfrmchangeprice.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lanxi::sales {

SaleGoodsBox::SaleGoodsBox(AppContext &ctx, QWidget *window, const SaleGoodsBoxSetup &setup)
    : QObject(window), m_ctx(ctx), m_window(window)
{
    group = new QGroupBox(QStringLiteral("商品信息"), window);
    number = ui::lineEdit(group, "Edit5");
    code = ui::lineEdit(group, "Edit7");
    // No validator: a quantity with letters is refused with its message, never cut silently.
    quantity = ui::lineEdit(group, "Edit6");
    round = new QCheckBox(QStringLiteral("四舍五入"), group);
    round->setObjectName(QStringLiteral("CheckBox1"));

    auto *row = new QHBoxLayout(group);
    row->addWidget(ui::caption(setup.number, number));
    row->addWidget(number, 2);
    row->addWidget(ui::caption(setup.code, code));
    row->addWidget(code, 1);
    row->addWidget(new QLabel(QStringLiteral("回车"), group));
    // The discount field exists only when the setup names it; otherwise it stays null and every
    // later use checks for that.
    if (!setup.discount.isEmpty()) {
        discount = ui::lineEdit(group, "Edit8");
        row->addWidget(ui::caption(setup.discount, discount));
        row->addWidget(discount);
    }
    row->addWidget(ui::caption(setup.quantity, quantity));
    row->addWidget(quantity);
    row->addWidget(round);

    // Tab from the goods number reaches the discount and the quantity first.
    QWidget::setTabOrder(number, discount ? static_cast<QWidget *>(discount) : quantity);
    if (discount)
        QWidget::setTabOrder(discount, quantity);
    QWidget::setTabOrder(quantity, code);

    connect(number, &QLineEdit::returnPressed, this, &SaleGoodsBox::numberEntered);
    connect(code, &QLineEdit::returnPressed, this, &SaleGoodsBox::codeEntered);
    connect(quantity, &QLineEdit::returnPressed, this, &SaleGoodsBox::quantityEntered);
    if (discount)
        connect(discount, &QLineEdit::returnPressed, this, &SaleGoodsBox::discountEntered);
    // Editing an entry forgets the last line, so a later quantity Enter adds this entry instead of
    // changing the previous line.
    connect(number, &QLineEdit::textEdited, this, [this] {
        m_last.reset();
        m_typed = GoodsWay::ByNumber;
    });
    connect(code, &QLineEdit::textEdited, this, [this] {
        m_last.reset();
        m_typed = GoodsWay::ByNameCode;
    });
    // The box's state is written to the settings on each click; if the write fails, only a warning
    // is shown and the box stays as clicked.
    connect(round, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ctx.initIni().setIsServer(on))
            ui::Prompts::warning(m_window, m_ctx.initIni().profile().writeFailure(QStringLiteral("设置文件无法写入：")));
    });
}

void SaleGoodsBox::readSettings()
{
    round->setChecked(m_ctx.initIni().isServer());
}

void SaleGoodsBox::clear()
{
    number->clear();
    code->clear();
    quantity->setText(QStringLiteral("1"));
    if (discount)
        discount->setText(QStringLiteral("1"));
    m_last.reset();
    m_typed.reset();
}

QLineEdit *SaleGoodsBox::entry(GoodsWay way) const
{
    return way == GoodsWay::ByNameCode ? code : number;
}

std::optional<Article> SaleGoodsBox::lookup(GoodsWay way, const QString &typed, const SaleBasket &basket)
{
    QLineEdit *field = entry(way);
    Db &db = m_ctx.db();
    const QList<int> ids = SaleGoods::find(db, way, typed);
    if (ids.isEmpty())
        throw Refusal(SaleGoods::notFoundMessage(), Refusal::Box::Error, field->objectName());
    int id = ids.first();
    // Several matches (find stops at two) open the choice window; closing it without a choice
    // yields nullopt, and add then returns -1.
    if (ids.size() > 1) {
        TfrmSelSell choice(m_ctx, m_window);
        QString sql;
        QVariantList params;
        SaleGoods::choiceQuery(db, way, typed, &sql, &params);
        choice.setQuery(sql, params);
        ui::ModalRunner::exec(choice);
        if (!choice.selected)
            return std::nullopt;
        id = choice.current().value(QStringLiteral("id")).toInt();
    }
    // The duplicate check follows the choice, because the chosen id can differ from the first
    // match.
    if (basket.containsGoods(id))
        throw Refusal(SaleGoods::chosenMessage(), Refusal::Box::Error, field->objectName());
    return SaleGoods::article(db, id, field->objectName());
}

int SaleGoodsBox::add(GoodsWay way, SaleBasket &basket, const SaleLineMaker &maker, const QString &quantityText,
                      const QString &quantityField)
{
    QLineEdit *field = entry(way);
    // A prefixed entry such as "3*B001" yields quantity "3" and code "B001"; an error in that
    // quantity points at the goods field rather than at Edit6.
    const counter::Amounts::QuantityPrefix typed = counter::Amounts::splitQuantity(field->text());
    const bool prefixed = !typed.quantity.isEmpty();
    const QString qField = prefixed ? field->objectName() : quantityField;
    // The quantity is read before the lookup so that a bad one opens no choice window.
    const int q = SaleGoods::quantity(prefixed ? typed.quantity : quantityText, qField);
    // Cleared before the lookup, so a refused or cancelled lookup leaves no last line for
    // enterQuantity to change.
    m_last.reset();
    const std::optional<Article> article = lookup(way, typed.code, basket);
    if (!article)
        return -1;
    SaleGoods::checkStock(article->stock, q, qField);
    // propose runs before make, so figures the window fills from the article are in place when the
    // line is priced.
    if (maker.propose)
        maker.propose(*article);
    const int at = basket.insert(maker.make(*article, q));
    m_last = article;
    m_typed.reset();
    readyForNext();
    return at;
}

void SaleGoodsBox::readyForNext()
{
    quantity->setText(QStringLiteral("1"));
    number->setFocus(Qt::OtherFocusReason);
    number->selectAll();
}

int SaleGoodsBox::enterGoods(GoodsWay way, SaleBasket &basket, const SaleLineMaker &maker)
{
    m_typed = way;
    return add(way, basket, maker, quantity->text(), quantity->objectName());
}

int SaleGoodsBox::lastIndex(const SaleBasket &basket) const
{
    // The last line is found by goods id, since lookup refuses duplicates and the line's position
    // can change after insert.
    if (!m_last)
        return -1;
    for (int i = 0; i < basket.size(); ++i)
        if (basket.at(i).goodsId == m_last->id)
            return i;
    return -1;
}

int SaleGoodsBox::lastQuantity(const SaleBasket &basket) const
{
    const int at = lastIndex(basket);
    return at < 0 ? 0 : basket.at(at).quantity;
}

int SaleGoodsBox::enterQuantity(SaleBasket &basket, const SaleLineMaker &maker)
{
    const QString field = quantity->objectName();
    const int q = SaleGoods::quantity(quantity->text(), field);
    // With a last line present, it is rebuilt at the new quantity, checked against the stock read
    // at lookup.
    if (const int at = lastIndex(basket); at >= 0) {
        SaleGoods::checkStock(m_last->stock, q, field);
        basket[at] = maker.make(*m_last, q);
        readyForNext();
        return at;
    }
    // A goods entry typed but not yet entered is added at this quantity.
    if (m_typed && !entry(*m_typed)->text().trimmed().isEmpty())
        return add(*m_typed, basket, maker, quantity->text(), field);
    // Kept for the next entry.
    number->setFocus(Qt::OtherFocusReason);
    number->selectAll();
    return -1;
}

int SaleGoodsBox::repriceLast(SaleBasket &basket, const SaleLineMaker &maker)
{
    const int at = lastIndex(basket);
    if (at < 0)
        return -1;
    // Re-priced at its current quantity, for instance after the discount field changed.
    basket[at] = maker.make(*m_last, basket.at(at).quantity);
    return at;
}

bool SaleGoodsBox::rounding() const
{
    return round->isChecked();
}

bool SaleGoodsBox::changeLine(SaleLine &line, bool member)
{
    Tfrmchangeprice window(m_window);
    window.setLine({line.goodsNumber, line.goodsName, line.listPrice, line.quantity, line.discount, line.total});
    ui::ModalRunner::exec(window);
    if (!window.selected)
        return false;
    const Tfrmchangeprice::Line changed = window.line();
    // A stock refusal throws from here before the line is touched.
    SaleGoods::changeLine(line, changed.price, changed.rate, changed.quantity, changed.total, member);
    return true;
}

void showBasket(const SaleBasket &basket, QStringList (SaleLine::*cells)() const, counter::CounterList *list,
                QLineEdit *total, QLineEdit *quantity)
{
    QList<QStringList> lines;
    for (const SaleLine &line : basket)
        lines << (line.*cells)();
    list->showLines(lines);
    total->setText(basket.total().plainText());
    quantity->setText(QString::number(basket.quantity()));
}

} // namespace lanxi::sales
