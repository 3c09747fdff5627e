#include "maintenance/TfrmInitTable.h"
#include "core/AppContext.h"
#include "maintenance/DataClearing.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TfrmInitTable::TfrmInitTable(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmInitTable"));
    setWindowTitle(QStringLiteral("数据初始化"));
    auto *group = new QGroupBox(QStringLiteral("警告：数据初始化后将清空所有数据"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *inner = new QVBoxLayout(group);
    auto *list = new QLabel(DataClearing::initTables().join(QStringLiteral("、")), group);
    list->setWordWrap(true);
    inner->addWidget(list);
    Button1 = ui::button(this, "Button1", QStringLiteral("确定"));
    Button2 = ui::button(this, "Button2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TfrmInitTable::okClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInitTable::okClick()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定进行数据初始化,数据初始化将会清空所有数据，建议数据初始化之前先做好数据备份，否则无法恢复数据？(Y/N)")))
        return;
    if (!ui::guarded(this, [&] { DataClearing::initialise(m_ctx.db(), m_ctx.operatorName()); }))
        return;
    ui::Prompts::information(this, QStringLiteral("数据初始化完毕！"));
    accept();
}

} // namespace lanxi::maintenance
