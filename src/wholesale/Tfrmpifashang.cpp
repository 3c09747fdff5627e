/*
 * Sets up the dealer list window as a ui::ListEditor on the 批发商 table. The setup below names the
 * five columns used both as edit fields and as grid columns, the column order used for listing,
 * the name column and the field that gets focus when adding. The only behaviour of its own is the
 * validate override, which passes each row's field texts to Dealers::checkRow and returns what it
 * gives back.
 */
#include "wholesale/Tfrmpifashang.h"
#include "wholesale/Dealers.h"

namespace lanxi::wholesale {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmpifashang");
    s.caption = QStringLiteral("批发商信息设置");
    s.table = QStringLiteral("批发商");
    // The order column is written as a quoted SQL identifier, since it goes into SQL as it stands.
    s.orderBy = QStringLiteral(R"("批发商编号")");
    s.fields = {{QStringLiteral("批发商编号"), QStringLiteral("批发商编号："), {}},
                {QStringLiteral("批发商名称"), QStringLiteral("批发商名称："), {}},
                {QStringLiteral("地址"), QStringLiteral("地址："), {}},
                {QStringLiteral("电话"), QStringLiteral("电话："), {}},
                {QStringLiteral("联系人"), QStringLiteral("联系人："), {}}};
    s.gridColumns = {{QStringLiteral("批发商编号")}, {QStringLiteral("批发商名称")}, {QStringLiteral("地址")}, {QStringLiteral("电话")}, {QStringLiteral("联系人")}};
    s.nameColumn = QStringLiteral("批发商名称");
    s.addFocus = QStringLiteral("批发商编号");
    s.successKind = ui::PromptKind::Information;
    return s;
}

} // namespace

Tfrmpifashang::Tfrmpifashang(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

// The texts map is handed on unchanged; whether a Refusal comes back is left entirely to
// Dealers::checkRow.
std::optional<Refusal> Tfrmpifashang::validate(const QMap<QString, QString> &texts) const
{
    return wholesale::Dealers::checkRow(texts);
}

} // namespace lanxi::wholesale
