/*
 * Declares TfrmWhere, whose only change to ui::ListEditor is a validate override checking entered
 * texts.
 */
#pragma once
// "存放位置设置": the storage places.

#include "ui/ListEditor.h"

namespace lanxi::goods {

class TfrmWhere : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmWhere(AppContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::goods
