/*
 * Area-type editor: a ListEditor set up for the 区域类型 table with a single name field and grid
 * column. Its validate hook refuses a blank name through ReferenceLists.
 */
#include "goods/TfrmAreaType.h"
#include "goods/ReferenceLists.h"

namespace lanxi::goods {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmAreaType");
    s.caption = QStringLiteral("区域类型设置");
    s.table = QStringLiteral("区域类型");
    s.orderBy = QStringLiteral(R"("类型名称")");
    s.fields = {{QStringLiteral("类型名称"), QStringLiteral("类型名称："), {}}};
    s.gridColumns = {{QStringLiteral("类型名称")}};
    s.nameColumn = QStringLiteral("类型名称");
    // A successful save is reported in an information box.
    s.successKind = ui::PromptKind::Information;
    return s;
}

} // namespace

TfrmAreaType::TfrmAreaType(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

// Called by ListEditor with the typed text of each field, keyed by column.
std::optional<Refusal> TfrmAreaType::validate(const QMap<QString, QString> &texts) const
{
    return ReferenceLists::checkAreaType(texts);
}

} // namespace lanxi::goods
