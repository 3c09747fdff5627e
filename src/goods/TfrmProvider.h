/*
 * Declares the supplier list editor, which overrides only validation on its ListEditor base.
 */
#pragma once
// "供应商设置": the suppliers.

#include "ui/ListEditor.h"

namespace lanxi::goods {

class TfrmProvider : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmProvider(AppContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::goods
