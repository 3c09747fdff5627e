#pragma once
// "小票打印内容设置": the receipt's title line and its two closing lines.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QLineEdit;
class QPushButton;

namespace lanxi::devices {

class TfrmPrintText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintText(InitSettings &init, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;      // 第一行标题 (PrintTitle)
    QLineEdit *Edit2 = nullptr;      // 结束行标语 (PrintEnd1)
    QLineEdit *Edit3 = nullptr;      // 结束行标语 (PrintEnd2)
    QPushButton *BitBtn1 = nullptr;  // 保存
    QPushButton *BitBtn2 = nullptr;  // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::devices
