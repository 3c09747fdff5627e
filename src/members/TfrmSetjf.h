#pragma once
// "会员积分点数设置": every PerMoney yuan spent earns PerFen points.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QLineEdit;
class QPushButton;

namespace lanxi::members {

class TfrmSetjf : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetjf(InitSettings &init, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // 每消费 … 元
    QLineEdit *Edit2 = nullptr;     // 积 … 分
    QPushButton *BitBtn1 = nullptr; // 保存
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::members
