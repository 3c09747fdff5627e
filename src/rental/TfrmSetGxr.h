#pragma once
// "公休日设置": the shop's rest days, which lengthen loan periods and are not charged.

#include "ui/ListEditor.h"

class QDateEdit;
class QPlainTextEdit;

namespace lanxi::rental {

class TfrmSetGxr : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmSetGxr(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *DBDateEdit1 = nullptr;  // 日期
    QPlainTextEdit *DBMemo1 = nullptr; // 说明

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
    QVariantMap rowToWrite(const QMap<QString, QString> &texts) const override;
    void showRow(const QVariantMap &row) override;
    void modeChanged(bool editing) override;
};

} // namespace lanxi::rental
