#pragma once
// "选择存放位置": a storage place for the goods editors.

#include "ui/PickList.h"

namespace lanxi::goods {

class TfrmSelectWhere : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectWhere(Db &db, QWidget *parent = nullptr);
};

} // namespace lanxi::goods
