#pragma once
// "选择会员类型": a member type for the member editor.

#include "ui/PickList.h"

namespace lanxi::goods {

class TfrmSelectCusType : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectCusType(Db &db, QWidget *parent = nullptr);
};

} // namespace lanxi::goods
