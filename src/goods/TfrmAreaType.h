/*
 * Declares the area-type list editor, which only gives ListEditor its setup and a blank-name
 * check.
 */
#pragma once
// "区域类型设置": the area types.

#include "ui/ListEditor.h"

namespace lanxi::goods {

class TfrmAreaType : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmAreaType(AppContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::goods
