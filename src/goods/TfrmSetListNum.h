#pragma once
// "库存最低警戒线数量设置": the stock alarm threshold and whether the low-stock list opens after login.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lanxi::goods {

class TfrmSetListNum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetListNum(InitSettings &init, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;            // 库存最低数量：
    QRadioButton *RadioButton1 = nullptr;  // 是
    QRadioButton *RadioButton2 = nullptr;  // 否
    QPushButton *BitBtn1 = nullptr;        // 确定
    QPushButton *BitBtn2 = nullptr;        // 关闭

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::goods
