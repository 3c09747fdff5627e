#pragma once
// "租赁商品条形码标签打印": labels of the rental goods, picked through Tfrmborrowfindif.

#include "goods/Tfrmborrowfindif.h"
#include "goods/LabelWindow.h"

namespace lanxi::goods {

class Tfrmtmb : public goods::LabelWindow {
    Q_OBJECT
public:
    explicit Tfrmtmb(AppContext &ctx, QWidget *parent = nullptr)
        : goods::LabelWindow(ctx, goods::LabelStock::Rental, new Tfrmborrowfindif(ctx), parent)
    {
    }
};

} // namespace lanxi::goods
