/*
 * A dialog that edits the receipt's title line and its two closing lines. The constructor builds
 * three line edits named Edit1 to Edit3 and passes those same object names to m_binder together
 * with their setting keys. showEvent fills the edits from the profile. The save button writes them
 * back, confirms, and closes the dialog.
 */
#include "devices/TfrmPrintText.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::devices {

TfrmPrintText::TfrmPrintText(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmPrintText"));
    setWindowTitle(QStringLiteral("小票打印内容设置"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("标题设置"), this);
    auto *form = new QFormLayout(group);
    const QStringList captions = {QStringLiteral("第一行标题："), QStringLiteral("结束行标语："),
                                  QStringLiteral("结束行标语：")};
    // These are pointers to the member fields, so the loop can store each new edit in Edit1, Edit2
    // and Edit3 in turn.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        auto *edit = new QLineEdit(group);
        // The object name must equal the name given to m_binder.field below, for example Edit2 for
        // PrintEnd2's neighbour PrintEnd1.
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        auto *label = new QLabel(captions[i], group);
        label->setBuddy(edit);
        form->addRow(label, edit);
        *edits[i] = edit;
    }
    // The two closing lines share their caption; their names tell them apart.
    Edit2->setAccessibleName(QStringLiteral("结束行标语1"));
    Edit3->setAccessibleName(QStringLiteral("结束行标语2"));

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPrintText::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    m_binder.field("Edit1", SettingKeys::printTitle).field("Edit2", SettingKeys::printEnd1).field("Edit3", SettingKeys::printEnd2);
}

void TfrmPrintText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program reloads the fields. A spontaneous show from the window
    // system, such as un-minimising, keeps whatever the user has already typed.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmPrintText::BitBtn1Click()
{
    // If the save fails, the method returns without a message of its own and the dialog stays open
    // for correction.
    if (!m_binder.save())
        return;
    ui::Prompts::warning(this, QStringLiteral("修改成功！"));
    accept();
}

} // namespace lanxi::devices
