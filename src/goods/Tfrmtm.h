#pragma once
// "销售商品条形码标签打印": labels of the sale goods, picked through TfrmSellFindIf.

#include "goods/TfrmSellFindIf.h"
#include "goods/LabelWindow.h"

namespace lanxi::goods {

class Tfrmtm : public goods::LabelWindow {
    Q_OBJECT
public:
    explicit Tfrmtm(AppContext &ctx, QWidget *parent = nullptr)
        : goods::LabelWindow(ctx, goods::LabelStock::Sale, new TfrmSellFindIf(ctx), parent)
    {
    }
};

} // namespace lanxi::goods
