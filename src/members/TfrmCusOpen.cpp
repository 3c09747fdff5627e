#include "members/TfrmCusOpen.h"
#include "core/AppContext.h"
#include "core/Operators.h"
#include "members/MemberBooks.h"
#include "ui/WriteExcel.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmCusOpen::TfrmCusOpen(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmCusOpen"));
    setWindowTitle(QStringLiteral("会员开户明细"));
    setModal(true);
    resize(760, 520);

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("会员开户明细"));
    DBGrid1->setColumns({{QStringLiteral("编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                         {QStringLiteral("会员卡号")},
                         {QStringLiteral("会员姓名")},
                         {QStringLiteral("会员类型")},
                         {QStringLiteral("开户金额"), {}, FooterKind::Sum},
                         {QStringLiteral("办卡日期")},
                         {QStringLiteral("操作员")}});

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("单个删除"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("清空全部"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("Excel"));
    BitBtn4 = ui::button(this, "BitBtn4", QStringLiteral("报表打印"));
    BitBtn5 = ui::button(this, "BitBtn5", QStringLiteral("退出"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCusOpen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmCusOpen::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmCusOpen::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmCusOpen::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmCusOpen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        reload();
}

void TfrmCusOpen::reload()
{
    try {
        if (DBGrid1->model()->isActive())
            DBGrid1->refresh();
        else
            DBGrid1->setQuery(members::MemberOpenings::listQuery());
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
}

void TfrmCusOpen::BitBtn1Click()
{
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    if (!ui::Prompts::question(this, QStringLiteral("是否确定删除当前记录？")))
        return;
    try {
        members::MemberOpenings(m_ctx.db(), m_ctx.session).remove(DBGrid1->currentValue(QStringLiteral("编号")));
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
        return;
    }
    reload();
}

void TfrmCusOpen::BitBtn2Click()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定清空全部记录？")))
        return;
    try {
        members::MemberOpenings(m_ctx.db(), m_ctx.session).clearAll();
    } catch (const ::Refusal &e) {
        ui::Prompts::warning(this, e.message());
        return;
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
        return;
    }
    reload();
}

void TfrmCusOpen::BitBtn3Click()
{
    ui::WriteExcel(this, m_ctx.folder(), *DBGrid1, QStringLiteral("会员开户明细"));
}

void TfrmCusOpen::BitBtn4Click()
{
    DBGrid1->printPreview(QStringLiteral("会员开户明细"));
}
