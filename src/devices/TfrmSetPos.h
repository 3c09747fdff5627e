#pragma once
// "POS机设置": choose the receipt printer port (a port name, a device of this machine, a
// printer queue or any path typed into "端口："), print a test page on it and store it as
// PrintPost.

#include <QDialog>
#include <QList>
#include <optional>

namespace lanxi { inline namespace core { class InitSettings; } }
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lanxi::devices {

class TfrmSetPos : public QDialog {
    Q_OBJECT
public:
    // root: where the device folder /dev and /sys are looked for (a fake one in tests).
    explicit TfrmSetPos(InitSettings &init, QWidget *parent = nullptr, const QString &root = QStringLiteral("/"));

    QList<QRadioButton *> ports;     // RadioButton1..6: COM1..COM4, LPT1, LPT2
    QComboBox *ComboBox1 = nullptr;  // 端口：the port used, editable; lists this machine's ports
    QLabel *Label1 = nullptr;        // the device the port reaches
    QPushButton *Button1 = nullptr;  // 打印测试
    QPushButton *Button2 = nullptr;  // 保存退出
    QPushButton *Button3 = nullptr;  // 取消退出

    QString selectedPort() const;
    // The test page for the shop's title, as bytes.
    static QByteArray testPage(const QString &title);
    // Lists the ports of the machine again.
    void listPorts();

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void portTyped(const QString &text);
    InitSettings &m_init;
    QString m_root;
    std::optional<QString> m_testedPort; // port of the last test page printed here
};

} // namespace lanxi::devices
