#pragma once
// "会员升级设置": the rules that raise a member's type after enough member sales.

#include "ui/ListEditor.h"

class QComboBox;

namespace lanxi::members {

class Tfrmhysj : public ui::ListEditor {
    Q_OBJECT
public:
    explicit Tfrmhysj(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *DBComboBox1 = nullptr; // 可从类型： (升级前类型)
    QComboBox *DBComboBox2 = nullptr; // 升级到： (升级后类型)
    QLineEdit *DBEdit1 = nullptr;     // 会员消费满： … 元后 (金额标准)

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
    QVariantMap rowToWrite(const QMap<QString, QString> &texts) const override;
    void modeChanged(bool editing) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace lanxi::members
