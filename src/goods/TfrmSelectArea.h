#pragma once
// "选择区域类型": an area type for the goods editors.

#include "ui/PickList.h"

namespace lanxi::goods {

class TfrmSelectArea : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectArea(Db &db, QWidget *parent = nullptr);
};

} // namespace lanxi::goods
