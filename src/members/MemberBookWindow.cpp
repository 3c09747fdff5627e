/*
 * Builds a member book's query window on ReportWindow and connects it to MemberBooks: the
 * condition fields are read into BookConditions whenever a query runs, and bookQuery or bookOfDay
 * turns them into the grid's SQL.
 */
#include "members/MemberBookWindow.h"
#include "core/AppContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lanxi::members {

namespace {

ui::ReportSetup bookReport(const BookWindowSetup &book)
{
    ui::ReportSetup s;
    s.objectName = book.objectName;
    s.caption = book.caption;
    s.columns = book.columns;
    // The window is modal and clears its grid each time it is shown.
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.exportTitle = book.exportTitle;
    s.print.columns = book.printColumns;
    s.modal = true;
    return s;
}

} // namespace

MemberBookWindow::MemberBookWindow(AppContext &ctx, const BookWindowSetup &setup, QWidget *parent)
    : ui::ReportWindow(ctx, bookReport(setup), parent), m_book(setup.book)
{
    addReportTools({.printText = QStringLiteral("打印")});
    ToolBar1 = toolBar();

    Edit1 = addTextCondition("Edit1", QStringLiteral("会员卡号："));
    Edit2 = addTextCondition("Edit2", QStringLiteral("会员姓名："));
    ComboBox1 = addOperatorCondition("ComboBox1", QStringLiteral("操作员："));
    const ui::DateRange dates = addDateRange(setup.dateCaption, "CheckBox1", "DateTimePicker1", "DateTimePicker2");
    CheckBox1 = dates.check;
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DBGrid1 = grid();

    // The lambda reads the fields at each run, not at construction, so the query follows what is
    // typed.
    setQuery([this] { return bookQuery(context().db().dialect(), m_book, conditions()); });
    // The day query ignores the typed card, name and operator and lists only that day's rows.
    setTodayQuery([this](const QDate &day) { return bookOfDay(context().db().dialect(), m_book, day); });
}

BookConditions MemberBookWindow::conditions() const
{
    BookConditions c;
    c.card = Edit1->text();
    c.name = Edit2->text();
    c.operatorName = ComboBox1->currentText();
    c.dated = CheckBox1->isChecked();
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    return c;
}

} // namespace lanxi::members
