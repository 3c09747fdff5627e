#include "devices/TfrmSetDkq.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmSetDkq::TfrmSetDkq(InitSettings &init, QWidget *parent) : QDialog(parent), m_init(init)
{
    setObjectName(QStringLiteral("frmSetDkq"));
    setWindowTitle(QStringLiteral("读写卡器/顾客显示屏"));
    setModal(true);

    auto *readerGroup = new QGroupBox(QStringLiteral("读写卡器设置"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("启动软件时打开读写卡器"), readerGroup);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *readerLayout = new QVBoxLayout(readerGroup);
    readerLayout->addWidget(CheckBox1);

    auto *displayGroup = new QGroupBox(QStringLiteral("顾客显示屏设置"), this);
    ComboBox1 = new QComboBox(displayGroup);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({"COM1", "COM2", "COM3", "COM4"});
    ComboBox2 = new QComboBox(displayGroup);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->addItems({"1200", "2400", "4800", "9600", "19200"});
    auto *portLabel = new QLabel(QStringLiteral("端口号："), displayGroup);
    portLabel->setBuddy(ComboBox1);
    auto *baudLabel = new QLabel(QStringLiteral("波特率："), displayGroup);
    baudLabel->setBuddy(ComboBox2);
    auto *form = new QFormLayout(displayGroup);
    form->addRow(portLabel, ComboBox1);
    form->addRow(baudLabel, ComboBox2);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&S)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(readerGroup);
    layout->addWidget(displayGroup);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetDkq::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetDkq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CheckBox1->setChecked(m_init.isOpenCard());
    ComboBox1->setCurrentText(m_init.dk());
    ComboBox2->setCurrentText(m_init.btl());
}

void TfrmSetDkq::BitBtn1Click()
{
    const QString port = ComboBox1->currentText().trimmed();
    const QString baud = ComboBox2->currentText().trimmed();
    if (port.isEmpty() || baud.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("端口号和波特率不能为空！"), QStringLiteral("提示"));
        return;
    }
    if (!m_init.setIsOpenCard(CheckBox1->isChecked()) || !m_init.setDk(port) || !m_init.setBtl(baud)) {
        ui::Prompts::error(this, m_init.profile().writeFailure(QStringLiteral("设置文件无法写入：")));
        return;
    }
    ui::Prompts::information(this, QStringLiteral("设置成功！"), QStringLiteral("提示"));
    accept();
}
