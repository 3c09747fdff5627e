#pragma once
// The query windows of the member account books, as report windows: a tool bar "开始查询",
// "清空文本", "Excel", "打印", "退出", the group "查询条件" (card number, name, operator, a date
// range behind a check box) and the result grid.

#include "members/MemberBooks.h"
#include "ui/ReportWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolBar;

namespace lanxi::members {

struct BookWindowSetup {
    QString objectName;
    QString caption;
    Book book = Book::TopUps;
    QString dateCaption;                    // "充值日期：", ...
    QVector<GridColumn> columns;            // the grid
    QString exportTitle;                    // the spreadsheet's title, also the printed title
    QVector<ui::ReportColumn> printColumns; // a page report of these; empty: the grid is printed
};

class MemberBookWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    QToolBar *ToolBar1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // 会员卡号
    QLineEdit *Edit2 = nullptr;  // 会员姓名
    QComboBox *ComboBox1 = nullptr; // 操作员
    QCheckBox *CheckBox1 = nullptr; // the date range
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr; // 到
    ui::DataGrid *DBGrid1 = nullptr;

    Book book() const { return m_book; }

protected:
    MemberBookWindow(AppContext &ctx, const BookWindowSetup &setup, QWidget *parent);

private:
    BookConditions conditions() const;
    Book m_book;
};

} // namespace lanxi::members
