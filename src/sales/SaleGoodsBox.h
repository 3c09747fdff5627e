#pragma once
// The goods part of the two sale counters: the goods number (Edit5), the initial letters
// (Edit7), the quantity (Edit6), the walk-in discount (Edit8) when asked for, the hint "回车",
// the "四舍五入" box (CheckBox1, its state kept in [SetServer] IsServer), and the lookup of an
// article with the choice window "选择销售商品" when several match.

#include "sales/SaleEngine.h"

#include <QObject>
#include <functional>
#include <optional>

class QCheckBox;
namespace counter {
class CounterList;
}
class QGroupBox;
class QLineEdit;
class QWidget;
struct AppContext;

namespace sales {

struct SaleGoodsBoxSetup {
    QString number;   // "商品编号:【F3】"
    QString code;     // "拼音:【F4】"
    QString quantity; // "数量:【F9】"
    QString discount; // "折扣"; empty: no discount field
    bool quantityDigitsOnly = false;
};

class SaleGoodsBox : public QObject {
    Q_OBJECT
public:
    SaleGoodsBox(AppContext &ctx, QWidget *window, const SaleGoodsBoxSetup &setup);

    // Reads the rounding box's state from the settings (each time the window opens).
    void readSettings();
    // Empties the entries, the quantity "1", the discount "1", forgets the article.
    void clear();

    // Looks up the article typed in the number (or initial-letters) field: not found, several
    // (the choice window; "关闭" gives nullopt), already in the basket. Keeps it as the article
    // of the next line.
    std::optional<Article> lookup(GoodsWay way, const SaleBasket &basket);
    // The article looked up for the next line, or the refusal "请先查找要销售的商品！".
    const Article &requireArticle() const;
    // Enter in the quantity: the line `make` prices for the article looked up and the quantity
    // typed (checked, and against the stock) takes its place in the basket; the goods number is
    // then ready for the next scan. Gives the line's index.
    int addLine(SaleBasket &basket, const std::function<SaleLine(const Article &, int quantity)> &make);
    bool rounding() const;
    // "修改售价【F8】" on the line: the line price window filled with 定价, 数量, the discount
    // rate and 合计; when it returns `selected` the line takes its values (changeLine). False
    // when nothing changed.
    bool changeLine(SaleLine &line, bool member);

    QGroupBox *group = nullptr;
    QLineEdit *number = nullptr;   // Edit5
    QLineEdit *code = nullptr;     // Edit7
    QLineEdit *quantity = nullptr; // Edit6
    QLineEdit *discount = nullptr; // Edit8, walk-in only
    QCheckBox *round = nullptr;    // CheckBox1 四舍五入

signals:
    void numberEntered();
    void codeEntered();
    void quantityEntered();

private:
    QLineEdit *entry(GoodsWay way) const;

    AppContext &m_ctx;
    QWidget *m_window;
    std::optional<Article> m_article;
};

// Shows the basket's lines in the list (their cells by `cells`), its total and quantity in the
// two total fields.
void showBasket(const SaleBasket &basket, QStringList (SaleLine::*cells)() const, counter::CounterList *list,
                QLineEdit *total, QLineEdit *quantity);

} // namespace sales
