/*
 * Supplier list editor defined almost entirely by its setup: five text fields with matching grid
 * columns, ordered by supplier number, focus on the number when adding, and an information prompt
 * on success. Its only override sends validation to ReferenceLists::checkProvider.
 */
#include "goods/TfrmProvider.h"
#include "goods/ReferenceLists.h"

namespace lanxi::goods {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmProvider");
    s.caption = QStringLiteral("供应商设置");
    s.table = QStringLiteral("供应商");
    s.orderBy = QStringLiteral(R"("供应商编号")");
    s.fields = {{QStringLiteral("供应商编号"), QStringLiteral("供应商编号："), {}},
                {QStringLiteral("供应商名称"), QStringLiteral("供应商名称："), {}},
                {QStringLiteral("地址"), QStringLiteral("地址："), {}},
                {QStringLiteral("电话"), QStringLiteral("电话："), {}},
                {QStringLiteral("联系人"), QStringLiteral("联系人："), {}}};
    s.gridColumns = {{QStringLiteral("供应商编号")},
                     {QStringLiteral("供应商名称")},
                     {QStringLiteral("地址")},
                     {QStringLiteral("电话")},
                     {QStringLiteral("联系人")}};
    s.nameColumn = QStringLiteral("供应商名称");
    s.addFocus = QStringLiteral("供应商编号");
    s.successKind = ui::PromptKind::Information;
    return s;
}

} // namespace

TfrmProvider::TfrmProvider(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

std::optional<Refusal> TfrmProvider::validate(const QMap<QString, QString> &texts) const
{
    return ReferenceLists::checkProvider(texts);
}

} // namespace lanxi::goods
