/*
 * Sets up a ListEditor over the table 收支类型, sorted by 所属项目 and then 类型名称. A text field edits 类型名称,
 * and a combo box edits 所属项目 through its line edit, which is registered as that field's editor.
 * The combo offers IncomeBook::directions(), but its line edit is read-only, so it is filled only
 * by choosing an item or by the row shown. validate refuses a row that lacks either value.
 */
#include "maintenance/TfrmSztype.h"
#include "maintenance/IncomeBook.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

namespace lanxi::maintenance {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmSztype");
    s.caption = QStringLiteral("收支类型设置");
    s.table = QStringLiteral("收支类型");
    // The raw string keeps the double-quoted column identifiers intact in the ORDER BY text.
    s.orderBy = QStringLiteral(R"("所属项目", "类型名称")");
    s.fields = {{QStringLiteral("类型名称"), QStringLiteral("收支项目："), {}}};
    // The captions differ from the column names: column 类型名称 appears as 收支项目, and 所属项目 appears as
    // 收支类型.
    s.gridColumns = {{QStringLiteral("类型名称"), QStringLiteral("收支项目")},
                     {QStringLiteral("所属项目"), QStringLiteral("收支类型")}};
    s.nameColumn = QStringLiteral("类型名称");
    return s;
}

} // namespace

TfrmSztype::TfrmSztype(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
    // A drop-down of the two directions; its box is only filled by choosing (or by the row shown).
    DBComboBox1 = new QComboBox;
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBComboBox1->addItems(IncomeBook::directions());
    DBComboBox1->lineEdit()->setReadOnly(true);
    auto *row = new QWidget;
    auto *form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    ui::addRow(form, QStringLiteral("收支类型："), DBComboBox1);
    addEditWidget(row);
    registerField(QStringLiteral("所属项目"), DBComboBox1->lineEdit());
    // Index -1 leaves the combo blank until a direction is chosen or a row is shown.
    DBComboBox1->setCurrentIndex(-1);
    // Matches the combo's enabled state to the editor's current mode; the null check in
    // modeChanged covers calls made before the combo exists.
    modeChanged(ButtonFlag());
}

void TfrmSztype::modeChanged(bool editing)
{
    if (DBComboBox1)
        DBComboBox1->setEnabled(editing);
}

std::optional<Refusal> TfrmSztype::validate(const QMap<QString, QString> &texts) const
{
    const bool hasName = !texts.value(QStringLiteral("类型名称")).trimmed().isEmpty();
    // The named field is where the refusal points: with a name present, the missing one is 所属项目;
    // otherwise 类型名称 is named, even when both are empty.
    if (!hasName || texts.value(QStringLiteral("所属项目")).trimmed().isEmpty())
        return Refusal(QStringLiteral("收支项目和收支类型必须填写！"), Refusal::Box::Error,
                       hasName ? QStringLiteral("所属项目") : QStringLiteral("类型名称"));
    return std::nullopt;
}

} // namespace lanxi::maintenance
