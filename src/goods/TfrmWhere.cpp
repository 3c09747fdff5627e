/*
 * Configures the storage-place list editor over 存放位置, sorted by name, with one name field and one
 * grid column. It also sets an Excel title and shows success as information. validate passes the
 * entered texts to ReferenceLists::checkWhere.
 */
#include "goods/TfrmWhere.h"
#include "goods/ReferenceLists.h"

namespace lanxi::goods {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmWhere");
    s.caption = QStringLiteral("存放位置设置");
    s.table = QStringLiteral("存放位置");
    s.orderBy = QStringLiteral(R"("位置名称")");
    s.fields = {{QStringLiteral("位置名称"), QStringLiteral("位置名称："), {}}};
    s.gridColumns = {{QStringLiteral("位置名称")}};
    s.nameColumn = QStringLiteral("位置名称");
    s.excelTitle = QStringLiteral("存放位置");
    s.successKind = ui::PromptKind::Information;
    return s;
}

} // namespace

TfrmWhere::TfrmWhere(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

std::optional<Refusal> TfrmWhere::validate(const QMap<QString, QString> &texts) const
{
    return ReferenceLists::checkWhere(texts);
}

} // namespace lanxi::goods
