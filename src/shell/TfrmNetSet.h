#pragma once
// Network settings window ("网络设置"): server or client, and a database path. These keys are
// stored and shown only; the database is chosen by [setnet].

#include "ui/SettingsBinder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi::shell {

class TfrmNetSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNetSet(InitSettings &init, QWidget *parent = nullptr);

    QRadioButton *RadioButton1 = nullptr; // 服务器
    QRadioButton *RadioButton2 = nullptr; // 客户机
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;       // ...
    QPushButton *BitBtn1 = nullptr;       // 确定
    QPushButton *BitBtn2 = nullptr;       // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateState();
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::shell
