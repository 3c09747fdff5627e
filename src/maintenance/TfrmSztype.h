#pragma once
// "收支类型设置": the items of the income and expense book, each under its direction.

#include "ui/ListEditor.h"

class QComboBox;

namespace lanxi::maintenance {

class TfrmSztype : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmSztype(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *DBComboBox1 = nullptr; // 收支类型 ("收入" or "支出")

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
    void modeChanged(bool editing) override;
};

} // namespace lanxi::maintenance
