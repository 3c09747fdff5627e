/*
 * Collects a restock of one existing catalogue article. The quantity starts empty, while the
 * article number, name and both prices are prefilled from the catalogue row and stay editable. On
 * 确定 it checks that a quantity was typed, asks for confirmation, then passes the five texts with
 * the article id and operator name to SaleStock::restock. m_stored is set and the dialog accepted
 * only after that call gets through; 关闭 rejects without storing.
 */
#include "sales/TfrmSellIn.h"
#include "core/AppContext.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "sales/SaleStock.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lanxi::sales {

TfrmSellIn::TfrmSellIn(AppContext &ctx, qint64 id, const QVariantMap &row, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_id(id)
{
    setObjectName(QStringLiteral("frmSellIn"));
    setWindowTitle(QStringLiteral("已有商品进货"));
    auto *group = new QGroupBox(QStringLiteral("进货信息"), this);
    Edit1 = ui::lineEdit(group, "Edit1");
    // The validator admits digits only, so the quantity can never carry a sign or a fraction, but
    // it still accepts an empty text, which BitBtn1Click refuses.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit2 = ui::lineEdit(group, "Edit2");
    Edit3 = ui::lineEdit(group, "Edit3");
    Edit4 = ui::lineEdit(group, "Edit4");
    Edit5 = ui::lineEdit(group, "Edit5");
    auto *form = new QFormLayout(group);
    ui::addRow(form, QStringLiteral("进货数量："), Edit1);
    ui::addRow(form, QStringLiteral("商品编号："), Edit2);
    ui::addRow(form, QStringLiteral("商品名称："), Edit3);
    ui::addRow(form, QStringLiteral("销售价格："), Edit4);
    ui::addRow(form, QStringLiteral("采购价格："), Edit5);
    Edit2->setText(row.value(QStringLiteral("商品编号")).toString());
    Edit3->setText(row.value(QStringLiteral("商品名称")).toString());
    // Both prices go through Money, so the fields show its plain-text form rather than the
    // variant's own string.
    Edit4->setText(Money::fromVariant(row.value(QStringLiteral("销售价格"))).plainText());
    Edit5->setText(Money::fromVariant(row.value(QStringLiteral("采购价格"))).plainText());
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定(&E)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSellIn::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSellIn::BitBtn1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("请输入进货数量！"));
        Edit1->setFocus();
        return;
    }
    // Answering no closes the dialog as cancelled instead of returning to the form.
    if (!ui::Prompts::question(this, QStringLiteral("是否确定进货操作？"))) {
        reject();
        return;
    }
    // When guardedFocus reports failure the dialog stays open and m_stored stays false, so the
    // caller sees no restock.
    if (!ui::guardedFocus(this, [this] {
            SaleStock::restock(m_ctx.db(), m_ctx.operatorName(), m_id, Edit1->text(), Edit2->text(), Edit3->text(),
                               Edit4->text(), Edit5->text());
        }))
        return;
    m_stored = true;
    ui::Prompts::information(this, QStringLiteral("进货成功！"));
    accept();
}

} // namespace lanxi::sales
