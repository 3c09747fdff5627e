/*
 * Shows and saves the width and next value of the automatic goods numbers through GoodsNumbering
 * in the database. Each show made by the program reads the stored numbering. 保存 passes both raw
 * texts to GoodsNumbering::save, and the dialog closes only when the guarded call succeeds.
 */
#include "goods/TfrmSetNumWid.h"
#include "ui/FormKit.h"
#include "core/ShopSettings.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::goods {

TfrmSetNumWid::TfrmSetNumWid(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmSetNumWid"));
    setWindowTitle(QStringLiteral("设置编号宽度和编号值"));

    auto *group = new QGroupBox(QStringLiteral("设置"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(group);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto *widthLabel = new QLabel(QStringLiteral("编号宽度："), group);
    widthLabel->setBuddy(Edit1);
    auto *valueLabel = new QLabel(QStringLiteral("编号数值："), group);
    valueLabel->setBuddy(Edit2);
    auto *form = new QFormLayout(group);
    form->addRow(widthLabel, Edit1);
    form->addRow(valueLabel, Edit2);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetNumWid::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetNumWid::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring from minimised, keeps whatever is in the edits.
    if (event->spontaneous())
        return;
    ui::guarded(this, [this] {
        // An empty result means no numbering is stored yet; both edits are then cleared.
        const auto numbering = GoodsNumbering::read(m_db);
        Edit1->setText(numbering ? QString::number(numbering->width) : QString());
        Edit2->setText(numbering ? QString::number(numbering->value) : QString());
    });
}

void TfrmSetNumWid::BitBtn1Click()
{
    // Parsing and checking of the texts happen in save, not here. A false result from guardedFocus
    // skips the prompt and keeps the dialog open for correction.
    if (!ui::guardedFocus(this, [this] { GoodsNumbering::save(m_db, Edit1->text(), Edit2->text()); }))
        return;
    ui::Prompts::information(this, QStringLiteral("设置成功！"), QStringLiteral("提示"));
    accept();
}

} // namespace lanxi::goods
