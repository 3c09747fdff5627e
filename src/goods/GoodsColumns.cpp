/*
 * Returns the rental stock grid's thirteen columns in display order as GridColumn brace lists.
 * Only the first few fields are written out; the fields left off take their defaults, and only the
 * price column sets the fifth field.
 */
#include "goods/GoodsColumns.h"

namespace lanxi::goods {

QVector<GridColumn> rentalStockColumns()
{
    return {
        {QStringLiteral("状态"), {}, FooterKind::Text, QStringLiteral("合计")},
        {QStringLiteral("商品编号"), {}, FooterKind::Count},
        {QStringLiteral("商品名称")},
        {QStringLiteral("商品类型")},
        {QStringLiteral("区域类型")},
        {QStringLiteral("存放位置")},
        {QStringLiteral("商品价格"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("租出次数"), {}, FooterKind::Sum},
        {QStringLiteral("主演")},
        {QStringLiteral("导演")},
        {QStringLiteral("供货商")},
        {QStringLiteral("进货日期")},
        {QStringLiteral("操作员")},
    };
}

} // namespace lanxi::goods
