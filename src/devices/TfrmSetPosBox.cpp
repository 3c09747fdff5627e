/*
 * A dialog that sets, for each counter operation from ReceiptOptions::sections, whether a receipt
 * is printed and whether the cash drawer opens. It also sets the Chinese mode, feed lines and cut
 * that apply to every receipt. Each operation row gets a print box and a drawer box, stored at the
 * row's index in printBoxes and drawerBoxes and bound to that row's keys. drawerToggled refuses a
 * drawer box while its print box is off. showEvent fills the boxes from printIni, and BitBtn1
 * saves them after a confirmation.
 */
#include "devices/TfrmSetPosBox.h"
#include "ui/FormKit.h"
#include "core/ReceiptOptions.h"
#include "core/SettingKeys.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanxi::devices {

TfrmSetPosBox::TfrmSetPosBox(Profile &printIni, QWidget *parent) : QDialog(parent), m_binder(this, printIni)
{
    setObjectName(QStringLiteral("frmSetPosBox"));
    setWindowTitle(QStringLiteral("POS打印钱箱设置"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("请选择对应的操作"), this);
    auto *grid = new QGridLayout(group);
    const QStringList operations = ReceiptOptions::sections();
    for (int row = 0; row < operations.size(); ++row) {
        const QString caption = operations[row] + QStringLiteral("时");
        auto *label = new QLabel(caption, group);
        auto *print = new QCheckBox(QStringLiteral("打印小票  并"), group);
        // The names come in pairs: row 0 gives CheckBox1 and CheckBox2, and row 2 gives CheckBox5
        // and CheckBox6. The binder receives these same object names just below.
        print->setObjectName(QStringLiteral("CheckBox%1").arg(2 * row + 1));
        print->setAccessibleName(caption + QStringLiteral("打印小票"));
        auto *drawer = new QCheckBox(QStringLiteral("弹出钱箱"), group);
        drawer->setObjectName(QStringLiteral("CheckBox%1").arg(2 * row + 2));
        drawer->setAccessibleName(caption + QStringLiteral("弹出钱箱"));
        label->setBuddy(print);
        grid->addWidget(label, row, 0);
        grid->addWidget(print, row, 1);
        grid->addWidget(drawer, row, 2);
        printBoxes << print;
        drawerBoxes << drawer;
        m_binder.field(print->objectName(), SettingKeys::receiptPrint(row))
            .field(drawer->objectName(), SettingKeys::receiptDrawer(row));
        // row is captured by value, so each drawer box reports its own index into printBoxes and
        // drawerBoxes.
        connect(drawer, &QCheckBox::toggled, this, [this, row](bool on) { drawerToggled(row, on); });
    }

    auto *endGroup = new QGroupBox(QStringLiteral("小票打印机"), this);
    CheckBox27 = new QCheckBox(QStringLiteral("打印前选择中文模式"), endGroup);
    CheckBox27->setObjectName(QStringLiteral("CheckBox27"));
    // The range is not set here, so QSpinBox's default of 0 to 99 limits the feed lines.
    SpinEdit1 = new QSpinBox(endGroup);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    CheckBox28 = new QCheckBox(QStringLiteral("打印后切纸"), endGroup);
    CheckBox28->setObjectName(QStringLiteral("CheckBox28"));
    auto *endRow = new QHBoxLayout(endGroup);
    endRow->addWidget(CheckBox27);
    endRow->addWidget(ui::caption(QStringLiteral("打印后走纸行数："), SpinEdit1));
    endRow->addWidget(SpinEdit1);
    endRow->addWidget(CheckBox28);
    endRow->addStretch();
    m_binder.field("CheckBox27", SettingKeys::receiptChinese)
        .field("SpinEdit1", SettingKeys::receiptFeedLines)
        .field("CheckBox28", SettingKeys::receiptCut);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消 "), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(endGroup);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetPosBox::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetPosBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmSetPosBox::drawerToggled(int row, bool on)
{
    // Nothing is needed when the box is being unchecked, or when it is checked while its row
    // already prints.
    if (!on || printBoxes[row]->isChecked())
        return;
    ui::Prompts::warning(this, QStringLiteral("选择弹出钱箱必须选中打印小票！"));
    // Signals are blocked while the box is unchecked again, so undoing the check emits no further
    // toggled.
    const QSignalBlocker block(drawerBoxes[row]);
    drawerBoxes[row]->setChecked(false);
}

void TfrmSetPosBox::BitBtn1Click()
{
    // The || short-circuits, so declining the question skips saving. A failed save also returns
    // and leaves the dialog open.
    if (!ui::Prompts::question(this, QStringLiteral("是否确定保存当前选项？")) || !m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("保存成功！"));
    accept();
}

} // namespace lanxi::devices
