/*
 * Declares the dealer list window: a ListEditor whose only own behaviour is checking each row's
 * texts.
 */
#pragma once
// "批发商信息设置": the dealers.

#include "ui/ListEditor.h"

namespace lanxi::wholesale {

class Tfrmpifashang : public ui::ListEditor {
    Q_OBJECT
public:
    explicit Tfrmpifashang(AppContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::wholesale
