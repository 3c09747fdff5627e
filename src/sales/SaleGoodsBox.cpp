#include "sales/SaleGoodsBox.h"
#include "core/AppContext.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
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
#include <QRegularExpressionValidator>

namespace sales {

SaleGoodsBox::SaleGoodsBox(AppContext &ctx, QWidget *window, const SaleGoodsBoxSetup &setup)
    : QObject(window), m_ctx(ctx), m_window(window)
{
    group = new QGroupBox(S("商品信息"), window);
    number = ui::lineEdit(group, "Edit5");
    code = ui::lineEdit(group, "Edit7");
    quantity = ui::lineEdit(group, "Edit6");
    if (setup.quantityDigitsOnly)
        quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]*")), quantity));
    round = new QCheckBox(S("四舍五入"), group);
    round->setObjectName(S("CheckBox1"));

    auto *row = new QHBoxLayout(group);
    row->addWidget(ui::caption(setup.number, number));
    row->addWidget(number, 2);
    row->addWidget(ui::caption(setup.code, code));
    row->addWidget(code, 1);
    row->addWidget(new QLabel(S("回车"), group));
    if (!setup.discount.isEmpty()) {
        discount = ui::lineEdit(group, "Edit8");
        row->addWidget(ui::caption(setup.discount, discount));
        row->addWidget(discount);
    }
    row->addWidget(ui::caption(setup.quantity, quantity));
    row->addWidget(quantity);
    row->addWidget(round);

    connect(number, &QLineEdit::returnPressed, this, &SaleGoodsBox::numberEntered);
    connect(code, &QLineEdit::returnPressed, this, &SaleGoodsBox::codeEntered);
    connect(quantity, &QLineEdit::returnPressed, this, &SaleGoodsBox::quantityEntered);
    if (discount)
        connect(discount, &QLineEdit::returnPressed, quantity, [this] { quantity->setFocus(Qt::OtherFocusReason); });
    connect(round, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ctx.initIni().setIsServer(on))
            ui::Prompts::warning(m_window, m_ctx.initIni().profile().writeFailure(S("设置文件无法写入：")));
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
    quantity->setText(S("1"));
    if (discount)
        discount->setText(S("1"));
    m_article.reset();
}

QLineEdit *SaleGoodsBox::entry(GoodsWay way) const
{
    return way == GoodsWay::ByNameCode ? code : number;
}

std::optional<Article> SaleGoodsBox::lookup(GoodsWay way, const SaleBasket &basket)
{
    m_article.reset();
    QLineEdit *field = entry(way);
    Db &db = m_ctx.db();
    const QList<int> ids = SaleGoods::find(db, way, field->text());
    if (ids.isEmpty())
        throw Refusal(SaleGoods::notFoundMessage(), Refusal::Box::Error, field->objectName());
    int id = ids.first();
    if (ids.size() > 1) {
        TfrmSelSell choice(m_ctx, m_window);
        QString sql;
        QVariantList params;
        SaleGoods::choiceQuery(db, way, field->text(), &sql, &params);
        choice.setQuery(sql, params);
        ui::ModalRunner::exec(choice);
        if (!choice.selected)
            return std::nullopt;
        id = choice.current().value(S("id")).toInt();
    }
    if (basket.containsGoods(id))
        throw Refusal(SaleGoods::chosenMessage(), Refusal::Box::Error, field->objectName());
    m_article = SaleGoods::article(db, id, field->objectName());
    return m_article;
}

const Article &SaleGoodsBox::requireArticle() const
{
    if (!m_article)
        throw Refusal(S("请先查找要销售的商品！"), Refusal::Box::Warning, number->objectName(), Refusal::Then::Stay,
                      S("提示"));
    return *m_article;
}

int SaleGoodsBox::addLine(SaleBasket &basket, const std::function<SaleLine(const Article &, int)> &make)
{
    const Article &article = requireArticle();
    const int q = SaleGoods::quantity(quantity->text(), quantity->objectName());
    SaleGoods::checkStock(article.stock, q, quantity->objectName());
    const int at = basket.insert(make(article, q));
    m_article.reset();
    number->selectAll();
    number->setFocus(Qt::OtherFocusReason);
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

} // namespace sales
