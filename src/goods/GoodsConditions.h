#pragma once
// The conditions of the label windows' condition windows: each non-empty input adds its piece
// (a number, name, actor or director contained in the column, the lists and the state equal,
// the stock count equal, the purchase date in a range), every value bound.

#include "core/Dialect.h"
#include "core/GridQuery.h"
#include "goods/GoodsLabels.h"

#include <QDate>
#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::goods {

struct GoodsConditionInputs {
    QString number;   // 商品编号, contained
    QString name;     // 商品名称, contained
    QString type;     // 商品类型
    QString area;     // 区域类型
    QString place;    // 存放位置
    QString supplier; // 供货商
    QString operatorName; // 操作员 (rental goods)
    QString actors;   // 主演, contained
    QString director; // 导演, contained
    QString state;    // 状态 (rental goods)
    QString stock;    // 库存总量 (sale goods), a whole number
    std::optional<std::pair<QDate, QDate>> dates; // 进货日期 from .. to
};

class GoodsConditions {
public:
    // The rows of the stock's table that meet the inputs, ordered by goods number. Texts are
    // trimmed. Throws a Refusal (field "Edit5") when the stock count is not a whole number.
    static GridQuery query(Db &db, LabelStock stock, const GoodsConditionInputs &inputs);
    // Every row of the stock's table, ordered by goods number.
    static GridQuery all(LabelStock stock);
    static QString table(LabelStock stock);

    // The goods entry windows' lower list (`table` 租赁商品 or 销售商品): the ten rows entered
    // last, newest first, and the rows its quick search finds, by goods number.
    static GridQuery recentTen(const QString &table);
    static GridQuery matching(const QString &table, const SqlCondition &where);
    // The column holds the text, as a plain like (% and _ in the text match as in like).
    static SqlCondition like(const Dialect &dialect, const QString &column, const QString &text);
};

} // namespace lanxi::goods
