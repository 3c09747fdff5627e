/*
 * A dialog for the card reader backend and the customer display. The constructor builds both
 * groups and fills the display port list from the profile's available ports, leaving out LPT ones.
 * It registers every input with m_binder under its setting key, and the port and baud rate are
 * marked Required. showEvent loads the stored values, then readerChanged enables only the inputs
 * the chosen backend uses. Saving goes through the binder and then reconfigures the shared
 * customer display at once.
 */
#include "devices/TfrmSetDkq.h"
#include "devices/CardReader.h"
#include "devices/CustomerDisplay.h"
#include "devices/PortSettings.h"
#include "devices/PcscCardReader.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::devices {

TfrmSetDkq::TfrmSetDkq(InitSettings &init, QWidget *parent)
    : QDialog(parent), m_init(init), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmSetDkq"));
    setWindowTitle(QStringLiteral("读写卡器/顾客显示屏"));
    setModal(true);

    auto *readerGroup = new QGroupBox(QStringLiteral("读写卡器设置"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("启动软件时打开读写卡器"), readerGroup);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ComboBox3 = new QComboBox(readerGroup);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // Each item carries its setting value as item data. readerChanged compares this data, never
    // the visible text.
    ComboBox3->addItem(QStringLiteral("模拟读写卡器（卡文件）"), devices::CardReaderSettings::simulated);
    ComboBox3->addItem(QStringLiteral("PC/SC 读写卡器"), devices::CardReaderSettings::pcsc);
    // The same "none" literal is passed to m_binder.item for ComboBox3 below, so both places must
    // change together.
    ComboBox3->addItem(QStringLiteral("不使用读写卡器"), QStringLiteral("none"));
    Edit1 = ui::lineEdit(readerGroup, "Edit1");
    ComboBox4 = new QComboBox(readerGroup);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setEditable(true);
    // The box is editable so a reader name can be typed before it is listed. When the box is
    // empty, the placeholder shows the first reader is meant.
    ComboBox4->lineEdit()->setPlaceholderText(QStringLiteral("第一个读卡器"));
    BitBtn3 = ui::button(readerGroup, "BitBtn3", QStringLiteral("刷新(&R)"));
    Label1 = new QLabel(readerGroup);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(ComboBox4, 1);
    nameRow->addWidget(BitBtn3);
    auto *nameLabel = new QLabel(QStringLiteral("读卡器名称："), readerGroup);
    nameLabel->setBuddy(ComboBox4);
    auto *readerForm = new QFormLayout;
    readerForm->addRow(ui::caption(QStringLiteral("读写卡器："), ComboBox3), ComboBox3);
    readerForm->addRow(ui::caption(QStringLiteral("卡文件："), Edit1), Edit1);
    readerForm->addRow(nameLabel, nameRow);
    readerForm->addRow(QString(), Label1);
    auto *readerLayout = new QVBoxLayout(readerGroup);
    readerLayout->addWidget(CheckBox1);
    readerLayout->addLayout(readerForm);

    auto *displayGroup = new QGroupBox(QStringLiteral("顾客显示屏设置"), this);
    ComboBox1 = new QComboBox(displayGroup);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed text is used as it stands and is not added to the list, so the list keeps only the
    // ports that were found.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Parallel (LPT) ports are left out of the display's port list. Because the box is editable,
    // any other name can still be typed.
    for (const PortChoice &c : PortSettings(init.profile()).availablePorts(false))
        if (!c.port.startsWith(QLatin1String("LPT")))
            ComboBox1->addItem(c.port);
    ComboBox5 = new QComboBox(displayGroup);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->addItem(QStringLiteral("无"), CustomerDisplay::settingOf(DisplayType::None));
    ComboBox5->addItem(QStringLiteral("ESC/POS"), CustomerDisplay::settingOf(DisplayType::EscPos));
    ComboBox5->addItem(QStringLiteral("CD5220"), CustomerDisplay::settingOf(DisplayType::Cd5220));
    ComboBox2 = new QComboBox(displayGroup);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    // The common rates are offered, but the box is editable, so another rate can be typed. The
    // binder trims it and refuses it when blank.
    ComboBox2->addItems({"1200", "2400", "4800", "9600", "19200"});
    auto *portLabel = new QLabel(QStringLiteral("端口号："), displayGroup);
    portLabel->setBuddy(ComboBox1);
    auto *baudLabel = new QLabel(QStringLiteral("波特率："), displayGroup);
    baudLabel->setBuddy(ComboBox2);
    auto *form = new QFormLayout(displayGroup);
    form->addRow(ui::caption(QStringLiteral("显示屏类型："), ComboBox5), ComboBox5);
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
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmSetDkq::BitBtn3Click);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TfrmSetDkq::readerChanged);

    using namespace SettingKeys;
    // The blank message and its warning box are shown when a Required field, the port (ComboBox1)
    // or the baud rate (ComboBox2), is empty. The item entries store the combo's data and name a
    // fallback value.
    m_binder.blankMessage(QStringLiteral("端口号和波特率不能为空！"))
        .messageBox(Refusal::Box::Warning, QStringLiteral("提示"))
        .field("CheckBox1", isOpenCard)
        .field("ComboBox1", dk, ui::SettingsBinder::Trim | ui::SettingsBinder::Required)
        .field("ComboBox2", btl, ui::SettingsBinder::Trim | ui::SettingsBinder::Required)
        .item("ComboBox3", cardReader, QStringLiteral("none"))
        .item("ComboBox5", displayType, CustomerDisplay::settingOf(DisplayType::None))
        .field("Edit1", cardFile, ui::SettingsBinder::Trim)
        .field("ComboBox4", pcscReader, ui::SettingsBinder::Trim);
}

void TfrmSetDkq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, coming from the window system, keeps the user's unsaved edits.
    if (event->spontaneous())
        return;
    ComboBox4->clear(); // listed again once the PC/SC reader is chosen
    m_binder.fill();
    Label1->clear();
    // readerChanged is called directly because fill need not change ComboBox3's index, and then
    // currentIndexChanged would not fire. With PC/SC chosen and the list cleared above, it lists
    // the readers again while BitBtn3Click keeps the name that fill put in the edit.
    readerChanged();
}

void TfrmSetDkq::BitBtn1Click()
{
    if (!m_binder.save())
        return;
    // The display as saved, at once; a display that is not there says so in the status bar.
    CustomerDisplay::shared().configure(m_init);
    ui::Prompts::information(this, QStringLiteral("设置成功！"), QStringLiteral("提示"));
    accept();
}

void TfrmSetDkq::readerChanged()
{
    const QString backend = ComboBox3->currentData().toString();
    const bool pcsc = backend == devices::CardReaderSettings::pcsc;
    // Only the simulated backend uses the card file, and only PC/SC uses the reader name and
    // Refresh. With "none", all three are disabled.
    Edit1->setEnabled(backend == devices::CardReaderSettings::simulated);
    ComboBox4->setEnabled(pcsc);
    BitBtn3->setEnabled(pcsc);
    // The PC/SC library is loaded only once that reader is chosen.
    if (pcsc && ComboBox4->count() == 0)
        BitBtn3Click();
    else if (!pcsc)
        Label1->clear();
}

void TfrmSetDkq::BitBtn3Click()
{
    // The current text is saved first and put back after the list is replaced. This way a name
    // that is not listed, or a name typed by hand, survives the refresh.
    const QString typed = ComboBox4->currentText();
    QString error;
    const QStringList names = devices::PcscCardReader::readerNames(&error);
    ComboBox4->clear();
    ComboBox4->addItems(names);
    ComboBox4->setCurrentText(typed);
    // An empty list shows the reason from error after the prefix, and a non-empty list clears the
    // label.
    Label1->setText(names.isEmpty() ? QStringLiteral("未找到读卡器：") + error : QString());
}

} // namespace lanxi::devices
