#pragma once
// "租赁商品资料查询条件": the condition window of the rental goods labels.

#include "goods/GoodsFindIfWindow.h"

namespace lanxi::goods {

class Tfrmborrowfindif : public goods::GoodsFindIfWindow {
    Q_OBJECT
public:
    explicit Tfrmborrowfindif(AppContext &ctx, QWidget *parent = nullptr)
        : goods::GoodsFindIfWindow(ctx, goods::LabelStock::Rental, parent)
    {
    }
};

} // namespace lanxi::goods
