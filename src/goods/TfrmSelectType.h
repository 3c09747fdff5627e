#pragma once
// "选择商品类型": a goods type for the goods editors.

#include "ui/PickList.h"

namespace lanxi::goods {

class TfrmSelectType : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectType(Db &db, QWidget *parent = nullptr);
};

} // namespace lanxi::goods
