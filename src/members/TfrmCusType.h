#pragma once
// "会员类型设置": the member types with their loan limit, lowest balance and points rule.

#include "ui/ListEditor.h"

namespace lanxi::members {

class TfrmCusType : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmCusType(AppContext &ctx, QWidget *parent = nullptr);

    // The checks of a typed member type (also used without the window).
    static std::optional<Refusal> check(const QMap<QString, QString> &texts);
    // The row written: the name trimmed, numbers as numbers, blank boxes as null.
    static QVariantMap row(const QMap<QString, QString> &texts);

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
    QVariantMap rowToWrite(const QMap<QString, QString> &texts) const override;
};

} // namespace lanxi::members
