#pragma once
// "会员卡内最低金额设置": the lowest card balance for opening a monthly package.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QLineEdit;
class QPushButton;

namespace lanxi::members {

class TfrmCardmoney : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCardmoney(InitSettings &init, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // 元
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
