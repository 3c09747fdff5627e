#include "wholesale/Tfrmpifashang.h"
#include "core/Utf8.h"
#include "wholesale/Dealers.h"

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmpifashang");
    s.caption = S("批发商信息设置");
    s.table = S("批发商");
    s.orderBy = S(R"("批发商编号")");
    s.fields = {{S("批发商编号"), S("批发商编号："), {}},
                {S("批发商名称"), S("批发商名称："), {}},
                {S("地址"), S("地址："), {}},
                {S("电话"), S("电话："), {}},
                {S("联系人"), S("联系人："), {}}};
    s.gridColumns = {{S("批发商编号")}, {S("批发商名称")}, {S("地址")}, {S("电话")}, {S("联系人")}};
    s.nameColumn = S("批发商名称");
    s.addFocus = S("批发商编号");
    s.successKind = ui::PromptKind::Information;
    return s;
}

} // namespace

Tfrmpifashang::Tfrmpifashang(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

std::optional<Refusal> Tfrmpifashang::validate(const QMap<QString, QString> &texts) const
{
    return wholesale::Dealers::checkRow(texts);
}
