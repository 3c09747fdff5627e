/*
 * Builds the goods-type pick list: a PickList over the 商品类型 table that shows only 类型名称, sorts by
 * it and uses it as the name column.
 */
#include "goods/TfrmSelectType.h"

namespace lanxi::goods {

namespace {

ui::PickListSetup listSetup()
{
    ui::PickListSetup s;
    s.objectName = QStringLiteral("frmSelectType");
    s.caption = QStringLiteral("选择商品类型");
    s.table = QStringLiteral("商品类型");
    s.nameColumn = QStringLiteral("类型名称");
    // The column is in double quotes here, the SQL identifier form, unlike the bare names in the
    // other fields.
    s.orderBy = QStringLiteral(R"("类型名称")");
    s.columns = {{QStringLiteral("类型名称")}};
    return s;
}

} // namespace

TfrmSelectType::TfrmSelectType(Db &db, QWidget *parent) : ui::PickList(db, listSetup(), parent)
{
}

} // namespace lanxi::goods
