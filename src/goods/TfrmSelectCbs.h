#pragma once
// "选择出版社": a publisher for the sale goods editor, with a search box that narrows the list
// at every keystroke. One window serves the whole run.

#include "ui/PickList.h"

class QLineEdit;

namespace lanxi::goods {

class TfrmSelectCbs : public ui::PickList {
    Q_OBJECT
public:
    explicit TfrmSelectCbs(Db &db, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // 按出版社名查询：

protected:
    GridQuery listQuery() const override;
    void showEvent(QShowEvent *event) override;
};

} // namespace lanxi::goods
