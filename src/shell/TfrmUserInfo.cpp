#include "shell/TfrmUserInfo.h"
#include "ui/ShowError.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "core/Operators.h"
#include "core/ShopSettings.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmUserInfo::TfrmUserInfo(InitSettings &init, QWidget *parent) : QDialog(parent), m_init(init)
{
    setObjectName(QStringLiteral("frmUserInfo"));
    setWindowTitle(QStringLiteral("店铺信息"));

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    basic->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(basic);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(basic);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto *nameLabel = new QLabel(QStringLiteral("店铺名称："), basic);
    nameLabel->setBuddy(Edit1);
    auto *managerLabel = new QLabel(QStringLiteral("负责人："), basic);
    managerLabel->setBuddy(Edit2);
    auto *form = new QFormLayout(basic);
    form->addRow(nameLabel, Edit1);
    form->addRow(managerLabel, Edit2);

    GroupBox2 = new QGroupBox(QStringLiteral("操作信息"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox1 = new QCheckBox(QStringLiteral("可销售"), GroupBox2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("可租赁"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *checks = new QHBoxLayout(GroupBox2);
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);
    GroupBox2->hide();

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&S)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmUserInfo::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmUserInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmUserInfo::FormShow()
{
    const Profile &p = m_init.profile();
    // A missing key leaves the box as it is.
    if (p.hasKey(QStringLiteral("SetUserInfo"), QStringLiteral("UserName")))
        Edit1->setText(m_init.userName());
    if (p.hasKey(QStringLiteral("SetUserInfo"), QStringLiteral("Manager")))
        Edit2->setText(m_init.manager());
    CheckBox1->setChecked(m_init.sell());
    CheckBox2->setChecked(m_init.lend());
}

void TfrmUserInfo::BitBtn1Click()
{
    if (!ui::guarded(this, [&] {
            ShopSettings::saveShopInfo(m_init, {Edit1->text(), Edit2->text(), CheckBox1->isChecked(), CheckBox2->isChecked()});
        }))
        return;
    ui::Prompts::warning(this, QStringLiteral("修改成功，请重新运行本软件！"));
    accept();
}
