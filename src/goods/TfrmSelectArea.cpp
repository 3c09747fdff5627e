/*
 * Pick-list of area types from the 区域类型 table, with one name column sorted by name; all behaviour
 * comes from ui::PickList.
 */
#include "goods/TfrmSelectArea.h"

namespace lanxi::goods {

namespace {

ui::PickListSetup listSetup()
{
    ui::PickListSetup s;
    s.objectName = QStringLiteral("frmSelectArea");
    s.caption = QStringLiteral("选择区域类型");
    s.table = QStringLiteral("区域类型");
    s.nameColumn = QStringLiteral("类型名称");
    s.orderBy = QStringLiteral(R"("类型名称")");
    s.columns = {{QStringLiteral("类型名称")}};
    return s;
}

} // namespace

TfrmSelectArea::TfrmSelectArea(Db &db, QWidget *parent) : ui::PickList(db, listSetup(), parent)
{
}

} // namespace lanxi::goods
