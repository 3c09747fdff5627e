/*
 * Builds the storage-place pick list: a PickList over the 存放位置 table that shows only 位置名称, sorts
 * by it and uses it as the name column.
 */
#include "goods/TfrmSelectWhere.h"

namespace lanxi::goods {

namespace {

ui::PickListSetup listSetup()
{
    ui::PickListSetup s;
    s.objectName = QStringLiteral("frmSelectWhere");
    s.caption = QStringLiteral("选择存放位置");
    s.table = QStringLiteral("存放位置");
    s.nameColumn = QStringLiteral("位置名称");
    // The column is in double quotes here, the SQL identifier form, unlike the bare names in the
    // other fields.
    s.orderBy = QStringLiteral(R"("位置名称")");
    s.columns = {{QStringLiteral("位置名称")}};
    return s;
}

} // namespace

TfrmSelectWhere::TfrmSelectWhere(Db &db, QWidget *parent) : ui::PickList(db, listSetup(), parent)
{
}

} // namespace lanxi::goods
