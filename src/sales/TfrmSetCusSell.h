#pragma once
// "会员销售设置": how a member's sale price is formed.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QPushButton;
class QRadioButton;

namespace lanxi::sales {

class TfrmSetCusSell : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetCusSell(InitSettings &init, QWidget *parent = nullptr);

    QRadioButton *RadioButton1 = nullptr; // cusPrice: the stored member price
    QRadioButton *RadioButton2 = nullptr; // cusZhekou: list price times 会员折扣
    QRadioButton *RadioButton3 = nullptr; // lingZhekou: list price times 销售折扣 times 会员折扣
    QPushButton *BitBtn1 = nullptr;       // 保存(&E)
    QPushButton *BitBtn2 = nullptr;       // 关闭

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::sales
