#pragma once
// "零租归还" confirmation: the deposit to return, the rent total, what goes back to the
// customer (deposit less rent, negative when the rent is more) and the operation "零租归还".
// "确定(&E)" confirms; "取消(ESC)", Esc and the close box cancel.

#include "counter/CounterConfirm.h"
#include "core/Money.h"

namespace lanxi::rental {

class TfrmLingReturnCon : public counter::CounterConfirm {
    Q_OBJECT
public:
    explicit TfrmLingReturnCon(QWidget *parent = nullptr);

    // 退还押金 (Edit1), 租金总额 (Edit2) and 应退金额 (Edit3).
    void setAmounts(Money deposit, Money rent);
};

} // namespace lanxi::rental
