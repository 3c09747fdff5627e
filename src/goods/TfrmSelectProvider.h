#pragma once
// "选择进货商": a supplier for the rental goods editor, drawn striped.

#include "ui/PickList.h"

namespace lanxi::goods {

class TfrmSelectProvider : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectProvider(Db &db, QWidget *parent = nullptr);
};

} // namespace lanxi::goods
