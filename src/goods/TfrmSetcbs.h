#pragma once
// "出版社设置": the publishers. One window serves the whole run; every showing reloads the list.

#include "ui/ListEditor.h"

namespace lanxi::goods {

class TfrmSetcbs : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmSetcbs(AppContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::goods
