#pragma once
// "包月会员管理": the list of monthly packages with their members, opening a package,
// cancelling one, showing all or the expired ones, removing the expired ones, printing and the
// spreadsheet export.

#include "ui/ReportWindow.h"

class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::rental {

class TfrmBaoyueman : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmBaoyueman(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 开户
    QPushButton *BitBtn6 = nullptr; // 取消包月
    QPushButton *BitBtn2 = nullptr; // 显示全部
    QPushButton *BitBtn3 = nullptr; // 查看到期
    QPushButton *BitBtn7 = nullptr; // 删除到期
    QPushButton *BitBtn4 = nullptr; // 报表打印
    QPushButton *BitBtn5 = nullptr; // 导出Excel
    QPushButton *BitBtn8 = nullptr; // 关闭

    // The commands that change packages ("开户", "取消包月", "删除到期"); off when the list is
    // opened as a query.
    void setChangesEnabled(bool on);

public slots:
    void openPackage();
    void cancelPackage();
    void showAll();
    void showExpired();
    void deleteExpired();
};

} // namespace lanxi::rental
