/*
 * A dialog that stores whether this machine is the server or a client, and a database path, in the
 * settings profile through a SettingsBinder. The constructor builds the widgets and registers them
 * with the binder under the same names given to them as object names. Each show that the program
 * asks for refills them from the profile, and updateState then enables the browse button only for
 * a client. OK checks that a client has a path before the binder saves, and asks for a restart on
 * success.
 */
#include "shell/TfrmNetSet.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::shell {

// The binder is bound to init.profile(); its choice and field calls below name widgets by the
// object names set here, so those names must stay in step.
TfrmNetSet::TfrmNetSet(InitSettings &init, QWidget *parent)
    : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmNetSet"));
    setWindowTitle(QStringLiteral("网络设置"));

    auto *kindBox = new QGroupBox(QStringLiteral("请选择本机类型"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("服务器"), kindBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("客户机"), kindBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Server is the default until showEvent lets the binder fill the real setting.
    RadioButton1->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(RadioButton1);
    kindLayout->addWidget(RadioButton2);

    auto *pathBox = new QGroupBox(QStringLiteral("选择数据库路径"), this);
    Edit1 = new QLineEdit(pathBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("选择数据库路径"));
    Button1 = new QPushButton(QStringLiteral("..."), pathBox);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("浏览"));
    auto *pathLayout = new QHBoxLayout(pathBox);
    pathLayout->addWidget(Edit1);
    pathLayout->addWidget(Button1);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addWidget(pathBox);
    layout->addLayout(buttons);

    // Choosing server empties the path. In one switch both buttons emit toggled, so updateState
    // may run twice, with the same result.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Edit1->clear();
        updateState();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, &TfrmNetSet::updateState);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The picker starts from the current path; an empty result, as from cancelling, keeps the
        // old text.
        const QString file = ui::Prompts::openFile(this, QStringLiteral("选择数据库路径"), Edit1->text());
        if (!file.isEmpty())
            Edit1->setText(file);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmNetSet::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // isServer is true for RadioButton1 and false for RadioButton2; the path is saved trimmed.
    m_binder.choice(SettingKeys::isServer, {{"RadioButton1", true}, {"RadioButton2", false}})
        .field("Edit1", SettingKeys::serverConn, ui::SettingsBinder::Trim);
}

void TfrmNetSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, skip the refill so unsaved edits
    // survive.
    if (event->spontaneous())
        return;
    m_binder.fill();
    updateState();
}

void TfrmNetSet::updateState()
{
    Button1->setEnabled(RadioButton2->isChecked());
}

void TfrmNetSet::BitBtn1Click()
{
    // Only a client must have a path; a server may be saved with an empty one.
    if (Edit1->text().trimmed().isEmpty() && RadioButton2->isChecked()) {
        ui::Prompts::error(this, QStringLiteral("请选择数据库路径!"));
        return;
    }
    // The dialog stays open after saving; only the cancel button closes it.
    if (m_binder.save())
        ui::Prompts::warning(this, QStringLiteral("设置成功!请重新运行本软件!"));
}

} // namespace lanxi::shell
