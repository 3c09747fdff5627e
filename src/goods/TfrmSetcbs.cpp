/*
 * Configures the publisher list editor over 出版社, sorted by name. It has two edit fields, name and
 * place, with matching grid columns, puts focus on the name when adding, and shows success as a
 * warning. validate returns whatever Refusal ReferenceLists::checkPublisher gives for the entered
 * texts.
 */
#include "goods/TfrmSetcbs.h"
#include "goods/ReferenceLists.h"

namespace lanxi::goods {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmSetcbs");
    s.caption = QStringLiteral("出版社设置");
    s.table = QStringLiteral("出版社");
    s.orderBy = QStringLiteral(R"("出版社名称")");
    s.fields = {{QStringLiteral("出版社名称"), QStringLiteral("出版社名："), {}},
                {QStringLiteral("出版地"), QStringLiteral("出版地："), {}}};
    // Only the name column gets a heading of its own (出版社名); 出版地 gives just the column.
    s.gridColumns = {{QStringLiteral("出版社名称"), QStringLiteral("出版社名")},
                     {QStringLiteral("出版地")}};
    s.nameColumn = QStringLiteral("出版社名称");
    s.addFocus = QStringLiteral("出版社名称");
    s.successKind = ui::PromptKind::Warning;
    return s;
}

} // namespace

TfrmSetcbs::TfrmSetcbs(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

std::optional<Refusal> TfrmSetcbs::validate(const QMap<QString, QString> &texts) const
{
    return ReferenceLists::checkPublisher(texts);
}

} // namespace lanxi::goods
