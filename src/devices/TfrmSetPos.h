#pragma once
// "POS机设置": choose the receipt printer port, print a test page on it and store it as PrintPost.

#include <QDialog>
#include <QList>
#include <optional>

namespace lanxi { inline namespace core { class InitSettings; } }
class QPushButton;
class QRadioButton;

namespace lanxi::devices { class ReceiptWriter; }

namespace lanxi::devices {

class TfrmSetPos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetPos(InitSettings &init, QWidget *parent = nullptr);

    QList<QRadioButton *> ports;     // RadioButton1..6: COM1..COM4, LPT1, LPT2
    QPushButton *Button1 = nullptr;  // 打印测试
    QPushButton *Button2 = nullptr;  // 保存退出
    QPushButton *Button3 = nullptr;  // 取消退出

    QString selectedPort() const;

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static bool writeTestPage(devices::ReceiptWriter &writer);
    InitSettings &m_init;
    std::optional<QString> m_testedPort; // port of the last test page printed here
};

} // namespace lanxi::devices
