#include "devices/TfrmSetPos.h"
#include "core/InitSettings.h"
#include "devices/PortSettings.h"
#include "devices/ReceiptWriter.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::devices {

namespace {
// Contact lines of the test page; the shop fills in nothing here.
const QString testPagePhone;
const QString testPageFax;
const QString testPageWeb;
} // namespace

TfrmSetPos::TfrmSetPos(InitSettings &init, QWidget *parent) : QDialog(parent), m_init(init)
{
    setObjectName(QStringLiteral("frmSetPos"));
    setWindowTitle(QStringLiteral("POS机设置"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("选择POS机连接端口"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    const QStringList names = devices::PortSettings::portNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(names[i], group);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        ports << b;
        grid->addWidget(b, i / 2, i % 2);
    }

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
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TfrmSetPos::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetPos::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetPos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ports[4]->setChecked(true); // LPT1
}

QString TfrmSetPos::selectedPort() const
{
    for (QRadioButton *b : ports)
        if (b->isChecked())
            return b->text();
    return {};
}

bool TfrmSetPos::writeTestPage(devices::ReceiptWriter &writer)
{
    const QStringList lines = {
        QStringLiteral("          小票打印测试页"),
        QStringLiteral("      北京朗岫软件开发有限公司"),
        QStringLiteral("        电话:") + testPagePhone,
        QStringLiteral("        传真:") + testPageFax,
        QStringLiteral("        网站:") + testPageWeb,
        QStringLiteral("        ----------------------"),
        QStringLiteral("        测试通过，请保存退出！"),
    };
    devices::Receipt page;
    for (const QString &l : lines)
        page.text(l);
    page.feed(3);
    return writer.write(page);
}

void TfrmSetPos::Button1Click()
{
    const QString port = selectedPort();
    devices::ReceiptWriter writer(port, devices::PortSettings(m_init.profile()));
    if (!writer.isReady() || !writeTestPage(writer)) {
        ui::Prompts::warning(this, QStringLiteral("此端口不能进行打印！"));
        return;
    }
    m_testedPort = port;
}

void TfrmSetPos::Button2Click()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否已经确定好端口？")))
        return;
    // Without a test page printed here the stored port stays as it is.
    if (m_testedPort && !m_init.setPrintPost(*m_testedPort)) {
        ui::Prompts::error(this, m_init.profile().writeFailure(QStringLiteral("设置文件无法写入：")));
        return;
    }
    accept();
}

} // namespace lanxi::devices
