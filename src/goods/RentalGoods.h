#pragma once
// Rental copies (租赁商品): entering single copies and series, changing, deleting and moving a
// copy to the sale stock. Each step is one transaction with its operation-log row.

#include "core/Money.h"
#include "core/Refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::goods {

struct RentalCopy {
    QString number;      // 商品编号
    QString name;        // 商品名称
    QString code;        // 名称拼音 (computed from the name when empty)
    QString type;        // 商品类型
    QString area;        // 区域类型
    QString place;       // 存放位置
    std::optional<Money> price; // 商品价格 (empty: not given)
    QString actor;       // 主演
    QString director;    // 导演
    QString supplier;    // 供货商
    QDate entered;       // 进货日期
    QString description; // 内容简介
    QString picture;     // 图片 (a file name in photo)

    static RentalCopy fromRow(const QVariantMap &row);
};

namespace RentalGoods {

// The copy with this id; nullopt when it is gone.
std::optional<RentalCopy> find(Db &db, qint64 id);

// Refusals of entering and changing a copy come in a warning box, those of deleting and moving
// in an error box.

// Refuses a copy without number, name or type.
void checkRequired(const RentalCopy &copy);
// Refuses a goods type that is not one of 商品类型 (such a copy could never be rented); the
// refusal offers the goods types window.
void checkType(Db &db, const QString &type);

// True when a copy with exactly this name exists.
bool nameExists(Db &db, const QString &name);

// Enters one copy (seriesCount 0) or a series of copies numbered number-1 .. number-N, all
// "待租", entered by the operator; logs "添加租赁商品" once. The first copy carries the entry
// date given, the further copies of a series today. Returns the new ids.
QList<qint64> add(Db &db, const QString &operatorName, const RentalCopy &copy, int seriesCount = 0);

// Stores the changed copy (state and rental count stay) and logs "修改租赁库存".
void update(Db &db, const QString &operatorName, qint64 id, const RentalCopy &copy);

// Why a copy in `state` (not "待租") cannot be deleted or moved to the sale stock: held for a
// member ("预留") or out on loan.
enum class Step { Remove, Transfer };
QString notFreeMessage(const QString &state, Step step);

// Refuses copies of which one is out on loan or held (asked before the delete question, and
// again inside the delete).
void checkRemovable(Db &db, const QList<qint64> &ids);
// Deletes copies that are not out on loan; refuses the whole step when one of them is out.
void remove(Db &db, const QString &operatorName, const QList<qint64> &ids);

// Moves an available copy into the sale stock (one 销售商品 row, stock 1, sale price = the
// copy's price) and deletes the copy, in one transaction.
void transferToSale(Db &db, qint64 id);

} // namespace RentalGoods

} // namespace lanxi::goods
