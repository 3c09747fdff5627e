#pragma once
// "会员销售确定": the total, the amount paid and the change (typed only for cash) and the way
// to pay. Only "确定(&E)" (F3, F4) goes on; "取消(ESC)", Esc, F5 and the close box cancel.

#include "counter/CounterConfirm.h"

namespace lanxi::sales {

class TfrmSellCusConfirm : public counter::CounterConfirm {
    Q_OBJECT
public:
    explicit TfrmSellCusConfirm(QWidget *parent = nullptr);
};

} // namespace lanxi::sales
