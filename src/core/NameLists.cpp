/*
 * Returns the non-null entries of one list table's name column, sorted by the database, for
 * filling choice lists.
 */
#include "core/NameLists.h"
#include "core/Db.h"
#include "core/Utf8.h"

namespace lanxi { inline namespace core {

namespace NameLists {

QStringList names(Db &db, NameList list)
{
    const char *table = "";
    const char *column = "";
    // Each list maps to its table and to the column that holds the names shown.
    switch (list) {
    case NameList::GoodsTypes: table = "商品类型"; column = "类型名称"; break;
    case NameList::AreaTypes: table = "区域类型"; column = "类型名称"; break;
    case NameList::Places: table = "存放位置"; column = "位置名称"; break;
    case NameList::Suppliers: table = "供应商"; column = "供应商名称"; break;
    case NameList::Publishers: table = "出版社"; column = "出版社名称"; break;
    case NameList::MemberTypes: table = "会员类型"; column = "类型名称"; break;
    case NameList::Operators: table = "管理员"; column = "用户名"; break;
    }
    const QString c = Dialect::quote(S(column));
    QStringList result;
    // Nulls are left out in SQL, and through %1 the same quoted column serves the select, the
    // filter and the order.
    for (const QVariantMap &row : db.rows(QStringLiteral("select %1 from %2 where %1 is not null order by %1")
                                              .arg(c, Dialect::quote(S(table)))))
        result << row.first().toString();
    return result;
}

} // namespace NameLists

} } // namespace lanxi::core
