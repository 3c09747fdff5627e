#pragma once
// "选择销售商品": a sale counter that finds several articles for a typed number or name code
// lets the operator choose one. The choice window of the rental counters with the columns of
// the sale stock: `selected` is true when an article was chosen; current() is its row.

#include "goods/TfrmSelBorrow.h"

namespace lanxi::sales {

class TfrmSelSell : public goods::TfrmSelBorrow {
    Q_OBJECT
public:
    explicit TfrmSelSell(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::sales
