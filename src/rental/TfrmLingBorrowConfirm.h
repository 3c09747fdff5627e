#pragma once
// "零租确定": the deposit total, the amount the customer pays and the change, operation
// "商品零租". "确定(&E)", F3 and F4 confirm; "取消(ESC)", Esc, F5 and the close box cancel.

#include "counter/CounterConfirm.h"

namespace lanxi::rental {

class TfrmLingBorrowConfirm : public counter::CounterConfirm {
    Q_OBJECT
public:
    explicit TfrmLingBorrowConfirm(QWidget *parent = nullptr);
};

} // namespace lanxi::rental
