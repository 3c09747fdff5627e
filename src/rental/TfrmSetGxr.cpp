/*
 * Edits the rest-day table through the shared list editor, with a date picker and a note box as
 * the editing widgets. showRow fills them from the current row, or with today and an empty note
 * for a new one. modeChanged enables them only while editing. validate checks the date through
 * RentalTerms, passing the row's stored date when an existing row is edited. rowToWrite builds the
 * row to save from the two widgets.
 */
#include "rental/TfrmSetGxr.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "rental/RentalTerms.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QWidget>

namespace lanxi::rental {

namespace {

ui::ListEditorSetup restDaySetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmSetGxr");
    s.caption = QStringLiteral("公休日设置");
    s.table = QStringLiteral("公休日");
    s.orderBy = RentalTerms::restDayOrder();
    s.gridColumns = {{QStringLiteral("日期")}, {QStringLiteral("说明")}};
    s.nameColumn = QStringLiteral("日期");
    return s;
}

// A date as either engine returns it.
QDate dateOf(const QVariant &v)
{
    // A QDate value is used as it is; anything else is parsed as yyyy-MM-dd text. Text in another
    // form gives an invalid date, and showRow then leaves the picker unchanged.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TfrmSetGxr::TfrmSetGxr(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, restDaySetup(), parent)
{
    auto *editors = new QWidget;
    DBDateEdit1 = new QDateEdit(editors);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBDateEdit1->setCalendarPopup(true);
    DBDateEdit1->setDate(Clock::today());
    DBMemo1 = new QPlainTextEdit(editors);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setTabChangesFocus(true);
    auto *form = new QFormLayout(editors);
    form->setContentsMargins(0, 0, 0, 0);
    ui::addRow(form, QStringLiteral("日期："), DBDateEdit1);
    ui::addRow(form, QStringLiteral("说明："), DBMemo1);
    addEditWidget(editors);

    // 修改 on an empty list does nothing.
    disconnect(actEdit, &QAction::triggered, this, &ui::ListEditor::editClick);
    connect(actEdit, &QAction::triggered, this, [this] {
        if (!grid()->isEmpty())
            editClick();
    });
    modeChanged(ButtonFlag());
}

void TfrmSetGxr::modeChanged(bool editing)
{
    // Checks that the widgets exist before touching them, in case this is called before they are
    // created.
    if (DBDateEdit1)
        DBDateEdit1->setEnabled(editing);
    if (DBMemo1)
        DBMemo1->setEnabled(editing);
}

void TfrmSetGxr::showRow(const QVariantMap &row)
{
    ui::ListEditor::showRow(row);
    if (isInserting()) {
        // A new rest day starts as today.
        DBDateEdit1->setDate(Clock::today());
        DBMemo1->clear();
        return;
    }
    const QDate date = dateOf(row.value(QStringLiteral("日期")));
    if (date.isValid())
        DBDateEdit1->setDate(date);
    DBMemo1->setPlainText(row.value(QStringLiteral("说明")).toString());
}

std::optional<Refusal> TfrmSetGxr::validate(const QMap<QString, QString> &) const
{
    std::optional<QDate> original;
    // For a new row, original stays empty; for an edit it is the date stored in the current grid
    // row, not the date in the picker.
    if (!isInserting())
        original = dateOf(grid()->currentValue(QStringLiteral("日期")));
    const auto refusal = RentalTerms::checkRestDay(context().db(), DBDateEdit1->date(), original);
    if (refusal)
        DBDateEdit1->setFocus(); // not a line box: the list editor cannot focus it
    return refusal;
}

QVariantMap TfrmSetGxr::rowToWrite(const QMap<QString, QString> &) const
{
    return RentalTerms::restDayRow(DBDateEdit1->date(), DBMemo1->toPlainText());
}

} // namespace lanxi::rental
