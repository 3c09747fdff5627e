#pragma once
// The goods part of the two sale counters: the goods number (Edit5), the initial letters
// (Edit7), the quantity (Edit6), the walk-in discount (Edit8) when asked for, the hint "回车",
// the "四舍五入" box (CheckBox1, its state kept in [SetServer] IsServer), and the lookup of an
// article with the choice window "选择销售商品" when several match.
//
// A scanner sends a code and one Enter, so a goods entry adds its line at once, at the quantity
// shown (1 unless typed before, or typed in front of the code as "3*B001"); the quantity then
// goes back to 1 and the goods number is selected for the next scan. Enter in the quantity (or
// the discount) right after a line changes that line; with a goods entry typed but not yet
// entered, it adds that entry at the quantity; otherwise the quantity waits for the next entry.

#include "sales/SaleEngine.h"

#include <QObject>
#include <functional>
#include <optional>

class QCheckBox;
namespace lanxi::counter { class CounterList; }
class QGroupBox;
class QLineEdit;
class QWidget;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::sales {

struct SaleGoodsBoxSetup {
    QString number;   // "商品编号:【F3】"
    QString code;     // "拼音:【F4】"
    QString quantity; // "数量:【F9】"
    QString discount; // "折扣"; empty: no discount field
};

// The window's part of a line: proposes its figures for the article looked up (the member
// discount, the walk-in discount field), then prices the line at the quantity.
struct SaleLineMaker {
    std::function<void(const Article &)> propose;
    std::function<SaleLine(const Article &, int quantity)> make;
};

class SaleGoodsBox : public QObject {
    Q_OBJECT
public:
    SaleGoodsBox(AppContext &ctx, QWidget *window, const SaleGoodsBoxSetup &setup);

    // Reads the rounding box's state from the settings (each time the window opens).
    void readSettings();
    // Empties the entries, the quantity "1", the discount "1", forgets the article.
    void clear();

    // Enter in the goods number or the initial letters: looks the entry up (not found, several:
    // the choice window, "关闭" adds nothing; already in the basket) and adds its line. Gives the
    // line's index, -1 when nothing was added.
    int enterGoods(GoodsWay way, SaleBasket &basket, const SaleLineMaker &maker);
    // Enter in the quantity (see above). Gives the index of the line added or changed, or -1.
    int enterQuantity(SaleBasket &basket, const SaleLineMaker &maker);
    // The line just added is priced again by `make` at its quantity (the discount was changed);
    // -1 when there is no such line.
    int repriceLast(SaleBasket &basket, const SaleLineMaker &maker);
    // The quantity of the line just added, 0 when there is none.
    int lastQuantity(const SaleBasket &basket) const;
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
    void discountEntered();

private:
    QLineEdit *entry(GoodsWay way) const;
    std::optional<Article> lookup(GoodsWay way, const QString &code, const SaleBasket &basket);
    int add(GoodsWay way, SaleBasket &basket, const SaleLineMaker &maker, const QString &quantityText,
            const QString &quantityField);
    int lastIndex(const SaleBasket &basket) const;
    void readyForNext();

    AppContext &m_ctx;
    QWidget *m_window;
    // The article of the line just added; forgotten when a goods entry is edited.
    std::optional<Article> m_last;
    // The goods entry typed since the last line, not entered yet.
    std::optional<GoodsWay> m_typed;
};

// Shows the basket's lines in the list (their cells by `cells`), its total and quantity in the
// two total fields.
void showBasket(const SaleBasket &basket, QStringList (SaleLine::*cells)() const, counter::CounterList *list,
                QLineEdit *total, QLineEdit *quantity);

} // namespace lanxi::sales
