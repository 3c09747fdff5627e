#pragma once
// "读写卡器/顾客显示屏": open the card reader at login; the customer display's port and baud
// rate (stored only).

#include <QDialog>

class InitSettings;
class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmSetDkq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetDkq(InitSettings &init, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;  // 启动软件时打开读写卡器 (IsOpenCard)
    QComboBox *ComboBox1 = nullptr;  // 端口号 (dk)
    QComboBox *ComboBox2 = nullptr;  // 波特率 (btl)
    QPushButton *BitBtn1 = nullptr;  // 保存(&S)
    QPushButton *BitBtn2 = nullptr;  // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    InitSettings &m_init;
};
