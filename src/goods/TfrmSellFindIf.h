#pragma once
// "销售商品资料查询": the condition window of the sale goods labels.

#include "goods/GoodsFindIfWindow.h"

namespace lanxi::goods {

class TfrmSellFindIf : public goods::GoodsFindIfWindow {
    Q_OBJECT
public:
    explicit TfrmSellFindIf(AppContext &ctx, QWidget *parent = nullptr)
        : goods::GoodsFindIfWindow(ctx, goods::LabelStock::Sale, parent)
    {
    }
};

} // namespace lanxi::goods
