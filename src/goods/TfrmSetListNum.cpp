/*
 * Edits the low-stock threshold and the start-up choice, kept in the init profile through a
 * SettingsBinder. The constructor lays out the number edit and the yes/no radio pair. It then
 * registers them with the binder, along with the texts for a blank entry, an invalid entry and a
 * failed write. Each show made by the program reloads the values with fill(). 确定 runs check(),
 * asks for confirmation, then runs save() and closes.
 */
#include "goods/TfrmSetListNum.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::goods {

// The binder is handed the controls by object name further down, so a changed setObjectName below
// must be matched in the binder calls.
TfrmSetListNum::TfrmSetListNum(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmSetListNum"));
    setWindowTitle(QStringLiteral("库存最低警戒线数量设置"));

    auto *numberBox = new QGroupBox(QStringLiteral("最低警戒线数量设置"), this);
    numberBox->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(numberBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *numberLabel = new QLabel(QStringLiteral("库存最低数量："), numberBox);
    numberLabel->setBuddy(Edit1);
    auto *form = new QFormLayout(numberBox);
    form->addRow(numberLabel, Edit1);

    auto *startBox = new QGroupBox(QStringLiteral("启动设置"), this);
    startBox->setObjectName(QStringLiteral("GroupBox2"));
    auto *question1 = new QLabel(QStringLiteral("是否在启动软件时自动显示"), startBox);
    auto *question2 = new QLabel(QStringLiteral("低于库存警戒线数量的商品"), startBox);
    RadioButton1 = new QRadioButton(QStringLiteral("是"), startBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("否"), startBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // 是 is what a fresh dialog shows before fill() has anything to apply.
    RadioButton1->setChecked(true);
    auto *choice = new QHBoxLayout;
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    auto *startLayout = new QVBoxLayout(startBox);
    startLayout->addWidget(question1);
    startLayout->addWidget(question2);
    startLayout->addLayout(choice);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(numberBox);
    layout->addWidget(startBox);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetListNum::BitBtn1Click);
    // 关闭 only rejects; nothing typed is written.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The choice follows CheckYes, else CheckNo; with neither set it stays as it is.
    m_binder.blankMessage(QStringLiteral("数量不能为空！"))
        .invalidMessage(QStringLiteral("数量必须是整数！"))
        .writeFailureText(QStringLiteral("无法写入配置文件："))
        .oneOf({{"RadioButton1", &SettingKeys::checkYes}, {"RadioButton2", &SettingKeys::checkNo}})
        .field("Edit1", SettingKeys::listNum, ui::SettingsBinder::Required);
}

void TfrmSetListNum::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows from show()/exec() reload. A spontaneous show from the window system, such as
    // restoring a minimised window, keeps what was typed.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmSetListNum::BitBtn1Click()
{
    // The steps stop in order. A bad entry stops before the question, a No answer stops before
    // anything is written, and a failed save leaves the dialog open without the success prompt.
    if (!m_binder.check() || !ui::Prompts::question(this, QStringLiteral("确定所设置的操作吗？(Y/N)")) || !m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("设置成功！"));
    accept();
}

} // namespace lanxi::goods
