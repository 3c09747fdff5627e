#pragma once
// "会员租赁确定": the rent total, nothing paid now, payment "归还时付款". Only "取消(ESC)"
// (or Esc, F5) stops the rental; closing the window any other way confirms it.

#include "counter/CounterConfirm.h"

namespace lanxi::rental {

class TfrmCusBorrowConfirm : public counter::CounterConfirm {
    Q_OBJECT
public:
    explicit TfrmCusBorrowConfirm(QWidget *parent = nullptr);
};

} // namespace lanxi::rental
