#pragma once
// "零售确定": the total, the amount paid, the change and "现金支付". Only "确定(&E)" (F3, F4)
// goes on; "取消(ESC)", Esc, F5 and the close box cancel.

#include "counter/CounterConfirm.h"

namespace lanxi::sales {

class TfrmLingSellConfirm : public counter::CounterConfirm {
    Q_OBJECT
public:
    explicit TfrmLingSellConfirm(QWidget *parent = nullptr);
};

} // namespace lanxi::sales
