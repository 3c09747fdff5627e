#pragma once
// "会员开户明细": the list of card openings.

#include "ui/ReportWindow.h"

class QPushButton;

namespace lanxi::members {

class TfrmCusOpen : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmCusOpen(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 单个删除
    QPushButton *BitBtn2 = nullptr; // 清空全部
    QPushButton *BitBtn3 = nullptr; // Excel
    QPushButton *BitBtn4 = nullptr; // 报表打印
    QPushButton *BitBtn5 = nullptr; // 退出

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
};

} // namespace lanxi::members
