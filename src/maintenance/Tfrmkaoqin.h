#pragma once
// "考勤日志": the operation log, newest first, with deleting and printing.

#include "ui/ReportWindow.h"

class QPushButton;

namespace lanxi::maintenance {

class Tfrmkaoqin : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit Tfrmkaoqin(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 关闭
    QPushButton *BitBtn2 = nullptr; // 删除全部
    QPushButton *BitBtn3 = nullptr; // 打印记录
    QPushButton *BitBtn4 = nullptr; // 删除单个

public slots:
    void deleteAllClick();
    void deleteOneClick();
};

} // namespace lanxi::maintenance
