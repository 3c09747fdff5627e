#pragma once
// "读写卡器/顾客显示屏": the card reader (simulated or PC/SC, opened at login or not); the
// customer display's command set, port (a port name or a device path) and baud rate.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi::devices {

class TfrmSetDkq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetDkq(InitSettings &init, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;  // 启动软件时打开读写卡器 (IsOpenCard)
    QComboBox *ComboBox3 = nullptr;  // 读写卡器 (Reader): simulated, pcsc, none
    QLineEdit *Edit1 = nullptr;      // 卡文件 (CardFile), simulated reader
    QComboBox *ComboBox4 = nullptr;  // 读卡器名称 (PcscReader); empty: the first reader
    QPushButton *BitBtn3 = nullptr;  // 刷新: lists the PC/SC readers
    QLabel *Label1 = nullptr;        // why no PC/SC reader was listed
    QComboBox *ComboBox1 = nullptr;  // 端口号 (dk)
    QComboBox *ComboBox2 = nullptr;  // 波特率 (btl)
    QComboBox *ComboBox5 = nullptr;  // 显示屏类型 (DisplayType): 无, ESC/POS, CD5220
    QPushButton *BitBtn1 = nullptr;  // 保存(&S)
    QPushButton *BitBtn2 = nullptr;  // 取消

public slots:
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readerChanged();

    InitSettings &m_init;
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::devices
