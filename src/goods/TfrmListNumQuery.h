#pragma once
// "低于库存警戒线数量商品": sale goods at or below the stock alarm threshold. Opened from the menu
// (modal) or after login without waiting (modeless) when CheckYes is set.

#include "ui/ReportColumns.h"

#include <QDialog>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
struct AppContext;

namespace ui {
class DataGrid;
}

class TfrmListNumQuery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListNumQuery(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *actExcel = nullptr;  // Excel
    QAction *actPrint = nullptr;  // 报表打印
    QAction *actClose = nullptr;  // 退出
    QStatusBar *StatusBar1 = nullptr;
    QLabel *recordCount = nullptr; // the value beside "总记录数："

    // The printed report's columns.
    static QVector<ui::ReportColumn> reportColumns();
    static QString title() { return QStringLiteral("低于库存警戒线商品"); }

public slots:
    void excelClick();
    void printClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    AppContext &m_ctx;
};
