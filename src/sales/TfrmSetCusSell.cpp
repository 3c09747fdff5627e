/*
 * Shows the member-sale price rule as three radio buttons tied through a SettingsBinder to the
 * profile of the init settings. The constructor maps each button to a setting key, with
 * RadioButton2 as the binder's default. A show requested by the program loads the current setting
 * with fill(). 保存 writes it back with save() and closes only when that succeeds, while 关闭 rejects
 * without writing.
 */
#include "sales/TfrmSetCusSell.h"
#include "core/InitSettings.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::sales {

TfrmSetCusSell::TfrmSetCusSell(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmSetCusSell"));
    setWindowTitle(QStringLiteral("会员销售设置"));

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    RadioButton1 = new QRadioButton(QStringLiteral("直接使用销售库存中设置的会员售价销售"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("用销售库存中的定价*会员参数中的会员折扣"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("用销售库存中的定价*销售折扣*会员参数中的会员折扣"), group);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // Checked up front to match the binder's default, so the dialog shows the same choice before
    // fill() runs.
    RadioButton2->setChecked(true);
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);
    choices->addWidget(RadioButton3);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&E)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetCusSell::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The rule the member sale applies (SalePriceRule): the first key set, else cusZhekou.
    m_binder.writeFailureText(QStringLiteral("无法写入配置文件："))
        .oneOf({{"RadioButton1", &SettingKeys::cusPrice}, {"RadioButton2", &SettingKeys::cusZhekou},
                    {"RadioButton3", &SettingKeys::lingZhekou}},
                   "RadioButton2");
}

void TfrmSetCusSell::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window.
    // Only a show requested by the program reloads the buttons, so clicks not yet saved survive a
    // restore.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmSetCusSell::BitBtn1Click()
{
    // A failed save leaves the dialog open and shows no success message.
    if (!m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("保存成功！"));
    accept();
}

} // namespace lanxi::sales
