/*
 * A dialog that picks the receipt printer port, prints a test page on it, and stores it. The radio
 * buttons for the fixed port names and the editable ComboBox1 stay in step. Checking a button
 * writes its name into the combo, and portTyped checks the matching button, or none, and shows in
 * Label1 the printer queue or device the text reaches. Button1 sets m_testedPort only when the
 * whole test page was written. Button2 saves that port as PrintPost after a confirmation, so a
 * port that was not tested here is never stored.
 */
#include "devices/TfrmSetPos.h"
#include "core/InitSettings.h"
#include "devices/PortSettings.h"
#include "devices/PortOutput.h"
#include "devices/Receipt.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::devices {

TfrmSetPos::TfrmSetPos(InitSettings &init, QWidget *parent, const QString &root)
    : QDialog(parent), m_init(init), m_root(root)
{
    setObjectName(QStringLiteral("frmSetPos"));
    setWindowTitle(QStringLiteral("POS机设置"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("选择POS机连接端口"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    const QStringList names = devices::PortSettings::portNames();
    // There are two buttons per row: i / 2 gives the row and i % 2 the column, so the sixth name
    // (i = 5) goes to row 2, column 1.
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(names[i], group);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        ports << b;
        grid->addWidget(b, i / 2, i % 2);
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            // The lambda writes only when the text differs. So when portTyped checks the button
            // that matches the text already shown, the combo is left alone.
            if (on && ComboBox1->currentText() != b->text())
                ComboBox1->setCurrentText(b->text());
        });
    }
    // The combo is created after the buttons. Their lambdas read ComboBox1 only when a button is
    // toggled, and that first happens in showEvent.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumContentsLength(24);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *portLabel = new QLabel(QStringLiteral("端口："), this);
    portLabel->setBuddy(ComboBox1);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(portLabel);
    portRow->addWidget(ComboBox1, 1);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TfrmSetPos::portTyped);

    Button1 = new QPushButton(QStringLiteral("打印测试"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("保存退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("取消退出"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(portRow);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TfrmSetPos::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetPos::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetPos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The ports are listed again on every show the program requests. The port then shown is the
    // fifth button's, not the stored PrintPost, so ports[4] needs portNames to return at least
    // five names.
    listPorts();
    ports[4]->setChecked(true); // LPT1
    // The text is also set directly, because setChecked emits no toggled signal when that button
    // was already checked.
    ComboBox1->setCurrentText(ports[4]->text());
}

void TfrmSetPos::listPorts()
{
    // The typed text is saved because clearing the editable combo empties it. It is put back even
    // when that port is no longer listed.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    for (const PortChoice &c : PortSettings(m_init.profile()).availablePorts(true, m_root)) {
        ComboBox1->addItem(c.port);
        // The device path goes into the tooltip only when it differs from the port name and is not
        // empty.
        const QString tip = c.device.isEmpty() || c.device == c.port ? QString() : c.device;
        ComboBox1->setItemData(ComboBox1->count() - 1, tip, Qt::ToolTipRole);
    }
    ComboBox1->setCurrentText(typed);
}

void TfrmSetPos::portTyped(const QString &text)
{
    const QString port = text.trimmed();
    // The port name's button, when the text is one.
    for (QRadioButton *b : ports) {
        if (b->text().compare(port, Qt::CaseInsensitive) == 0) {
            b->setChecked(true);
        } else if (b->isChecked()) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    // A printer queue takes precedence. The device path is looked up only for text that is not a
    // queue.
    const QString queue = PortOutput::queueOf(port);
    const QString device = queue.isEmpty() ? PortSettings(m_init.profile()).devicePath(port) : QString();
    if (port.isEmpty())
        Label1->clear();
    else if (!queue.isEmpty())
        Label1->setText(QStringLiteral("打印队列：") + queue);
    else
        Label1->setText(QStringLiteral("设备：") + device + (QFileInfo::exists(device) ? QString() : QStringLiteral("（不存在）")));
}

QString TfrmSetPos::selectedPort() const
{
    return ComboBox1->currentText().trimmed();
}

QByteArray TfrmSetPos::testPage(const QString &title)
{
    devices::Receipt page;
    page.text(QStringLiteral("          小票打印测试页"))
        .text(QStringLiteral("      ") + title)
        .text(QStringLiteral("        ----------------------"))
        .text(QStringLiteral("        测试通过，请保存退出！"))
        .feed(3);
    return page.bytes();
}

void TfrmSetPos::Button1Click()
{
    const QString port = selectedPort();
    PortOutput out;
    // As the receipts: the port must exist; a file's content is replaced.
    const bool written = out.open(port, PortSettings(m_init.profile()), PortOutput::Open::Existing)
                         && out.write(testPage(m_init.printTitle())) && out.finish();
    // For a queue the message names the port text. Otherwise it names the device path that open
    // resolved, and an empty path is shown as "（没有端口）".
    const QString where = PortOutput::queueOf(port).isEmpty() ? out.devicePath() : port;
    if (!written) {
        ui::Prompts::warning(this, QStringLiteral("此端口不能进行打印！\n%1：%2")
                                       .arg(where.isEmpty() ? QStringLiteral("（没有端口）") : where, out.errorString()));
        return;
    }
    // Only a complete test changes the port that Button2 will save. A later failed test keeps the
    // earlier success.
    m_testedPort = port;
    ui::Prompts::information(this, QStringLiteral("测试页已送到 %1。").arg(where));
}

void TfrmSetPos::Button2Click()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否已经确定好端口？")))
        return;
    // Without a test page printed here the stored port stays as it is.
    if (m_testedPort && !m_init.setPrintPost(*m_testedPort)) {
        // When the write fails, the profile's write error is shown and the dialog stays open.
        ui::Prompts::error(this, m_init.profile().writeFailure(QStringLiteral("设置文件无法写入：")));
        return;
    }
    accept();
}

} // namespace lanxi::devices
