#pragma once
// "商品类型设置": the goods types with the rent terms of walk-in rentals.

#include "ui/ListEditor.h"

class QRadioButton;

namespace lanxi::goods {

class TfrmObjectType : public ui::ListEditor {
    Q_OBJECT
public:
    explicit TfrmObjectType(AppContext &ctx, QWidget *parent = nullptr);

    // Rent group "设置零租每日租金" and overdue group "设置零租每日超期租金".
    QRadioButton *RadioButton1 = nullptr; // 直接输入 (每天租金)
    QRadioButton *RadioButton2 = nullptr; // 价格百分比 (租金百分比)
    QRadioButton *RadioButton3 = nullptr; // 直接输入 (超期租金)
    QRadioButton *RadioButton4 = nullptr; // 价格百分比 (超期百分比)

protected:
    std::optional<Refusal> validate(const QMap<QString, QString> &texts) const override;
    QVariantMap rowToWrite(const QMap<QString, QString> &texts) const override;
    void showRow(const QVariantMap &row) override;
    void modeChanged(bool editing) override;

private:
    void getflag(const QVariantMap &row);
};

} // namespace lanxi::goods
