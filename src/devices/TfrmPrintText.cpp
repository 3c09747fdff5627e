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

TfrmPrintText::TfrmPrintText(InitSettings &init, QWidget *parent) : QDialog(parent), m_init(init)
{
    setObjectName(QStringLiteral("frmPrintText"));
    setWindowTitle(QStringLiteral("小票打印内容设置"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("标题设置"), this);
    auto *form = new QFormLayout(group);
    const QStringList captions = {QStringLiteral("第一行标题："), QStringLiteral("结束行标语："),
                                  QStringLiteral("结束行标语：")};
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        auto *edit = new QLineEdit(group);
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
}

void TfrmPrintText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Edit1->setText(m_init.printTitle());
    Edit2->setText(m_init.printEnd1());
    Edit3->setText(m_init.printEnd2());
}

void TfrmPrintText::BitBtn1Click()
{
    // Every text checked before any is written, so a refusal saves nothing.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3})
        if (const QString why = Profile::refusalFor(edit->text()); !why.isEmpty()) {
            ui::Prompts::error(this, why);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    const bool ok = m_init.setPrintTitle(Edit1->text()) && m_init.setPrintEnd1(Edit2->text())
                    && m_init.setPrintEnd2(Edit3->text());
    if (!ok) {
        ui::Prompts::error(this, m_init.profile().writeFailure(QStringLiteral("设置文件无法写入：")));
        return;
    }
    ui::Prompts::warning(this, QStringLiteral("修改成功！请重新运行本软件！"));
    accept();
}
