#pragma once
// The reference lists: goods types (with the rent terms of walk-in rentals), area types,
// storage places, suppliers and publishers. The checks of a typed row, the row written, and
// the names a pick-list or a condition offers.

#include "core/Dialect.h"
#include "core/GridQuery.h"
#include "core/Money.h"
#include "core/ListTable.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::goods {

namespace ReferenceLists {

using Texts = QMap<QString, QString>; // typed text by column

// Goods types: the two rent groups choose "直接输入" (a fixed amount) or "价格百分比".
struct GoodsTypeInput {
    Texts texts;               // 类型名称, 租借期限, 每天租金, 租金百分比, 超期租金, 超期百分比
    bool directRent = true;    // rent group: 直接输入 checked
    bool directOverdue = true; // overdue group: 直接输入 checked
};
std::optional<Refusal> checkGoodsType(const GoodsTypeInput &input);
// The row written for a goods type that passed its checks: the flags, the chosen amount of
// each group and the other one empty.
QVariantMap goodsTypeRow(const GoodsTypeInput &input);

std::optional<Refusal> checkAreaType(const Texts &texts);
std::optional<Refusal> checkWhere(const Texts &texts);
std::optional<Refusal> checkProvider(const Texts &texts);
std::optional<Refusal> checkPublisher(const Texts &texts);
// The publishers whose name holds the text (all of them for an empty text), by name.
GridQuery publishers(const Dialect &dialect, const QString &text);

// The rent terms of walk-in rentals for a goods type.
struct WalkInTerms {
    QString typeName;
    std::optional<int> days;      // 租借期限
    bool fixedRent = true;        // isZuBai: 每天租金, else 租金百分比 percent of the price
    Money dailyRent;
    Money rentPercent;
    bool fixedOverdue = true;     // isChaoZuBai: 超期租金, else 超期百分比 percent of the price
    Money overdueRent;
    Money overduePercent;
};
std::optional<WalkInTerms> walkInTerms(Db &db, const QString &typeName);

} // namespace ReferenceLists

} // namespace lanxi::goods
