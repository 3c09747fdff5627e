#pragma once
// "租赁库存管理": the rental copies catalogue.

#include "ui/CatalogueWindow.h"

namespace lanxi::goods {

class TfrmBorrow : public ui::CatalogueWindow {
    Q_OBJECT
public:
    explicit TfrmBorrow(AppContext &ctx, QWidget *parent = nullptr);

    void addClick();        // 入库【F3】
    void editClick();       // 修改【F5】
    void deleteClick();     // 删除【F6】
    void batchDeleteClick(); // 批量删除
    void printClick();      // 打印【F8】
    void transferClick();   // 转到销售

    // Opens the editor (tests replace it to drive the editor window).
    std::function<void(class TfrmBorrowAddEdit &)> runEditor;

private:
    RemoveRows removeRows();
};

} // namespace lanxi::goods
