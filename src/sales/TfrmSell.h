#pragma once
// "销售库存管理": the sale goods catalogue, with the status totals of the articles listed.

#include "ui/CatalogueWindow.h"

class QLabel;
namespace lanxi::sales { class TfrmSellAddEdit; }
namespace lanxi::sales { class TfrmSellIn; }

namespace lanxi::sales {

class TfrmSell : public ui::CatalogueWindow {
    Q_OBJECT
public:
    explicit TfrmSell(AppContext &ctx, QWidget *parent = nullptr);

    void addClick();         // 添加【F3】
    void restockClick();     // F4 (旧进货【F4】)
    void editClick();        // 修改【F5】, double-click
    void deleteClick();      // 删除【F6】
    void batchDeleteClick(); // 批量删除
    void printClick();       // 报表【F8】
    void transferClick();    // 转到租赁
    // Runs the status totals again, over the goods type of the tree or over all articles.
    void statusTotal();

    QLabel *StatusBar1 = nullptr; // 总记录数： 库存总数量 总金额

    // Open the editor and the restock dialog (tests replace them to drive the windows).
    std::function<void(TfrmSellAddEdit &)> runEditor;
    std::function<void(TfrmSellIn &)> runRestock;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RemoveRows removeRows();
    std::optional<QString> m_type; // the goods type the tree shows; none: all
};

} // namespace lanxi::sales
