#pragma once
// The query windows of the member account books: a tool bar "开始查询", "清空文本", "Excel",
// "打印", "退出", the group "查询条件" (card number, name, operator, a date range behind a check
// box) and the result grid.

#include "members/MemberBooks.h"
#include "ui/SqlGridModel.h"

#include <QDialog>
#include <QVector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolBar;
struct AppContext;

namespace ui {
class DataGrid;
}

namespace members {

struct BookWindowSetup {
    const char *objectName = "";
    QString caption;
    Book book = Book::TopUps;
    QString dateCaption;              // "充值日期：", ...
    QVector<GridColumn> columns;  // the grid
    QString exportTitle;              // the spreadsheet's title, also the printed title
};

class MemberBookWindow : public QDialog {
    Q_OBJECT
public:
    QToolBar *ToolBar1 = nullptr;
    QAction *actQuery = nullptr; // 开始查询
    QAction *actClear = nullptr; // 清空文本
    QAction *actExcel = nullptr; // Excel
    QAction *actPrint = nullptr; // 打印
    QAction *actClose = nullptr; // 退出
    QLineEdit *Edit1 = nullptr;  // 会员卡号
    QLineEdit *Edit2 = nullptr;  // 会员姓名
    QComboBox *ComboBox1 = nullptr; // 操作员
    QCheckBox *CheckBox1 = nullptr; // the date range
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr; // 到
    ui::DataGrid *DBGrid1 = nullptr;

    const BookWindowSetup &setup() const { return m_setup; }
    // The preset "今日..." command: lists the rows of today before the window is shown.
    void showToday();

public slots:
    void queryClick();
    void clearClick();
    void excelClick();
    void printClick();

protected:
    MemberBookWindow(AppContext &ctx, BookWindowSetup setup, QWidget *parent);
    // Prints the rows listed; the grid as shown unless a window prints a report of its own.
    virtual void print();
    void showEvent(QShowEvent *event) override;
    void run(const GridQuery &query);

    AppContext &m_ctx;

private:
    BookWindowSetup m_setup;
};

} // namespace members
