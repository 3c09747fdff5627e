#include "rental/TfrmBaoyueman.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Utf8.h"
#include "rental/MonthlyPackage.h"
#include "rental/TfrmBaoyueCreate.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QPushButton>

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmBaoyueman");
    s.caption = S("包月会员管理");
    s.columns = {{S("会员卡号"), S("会员卡号"), FooterKind::Text, S("合计")},
                 {S("会员姓名")},
                 {S("会员类型")},
                 {S("包月类型")},
                 {S("包月金额"), {}, FooterKind::Sum},
                 {S("起始日期")},
                 {S("截止日期")},
                 {S("操作员")},
                 {S("累计借阅数量"), {}, FooterKind::Sum},
                 {S("允许借阅数量"), {}, FooterKind::Sum},
                 {S("isUse"), S("是否限制")}};
    s.exportTitle = S("包月会员管理");
    s.print.title = S("包月会员管理");
    s.size = {1000, 600};
    return s;
}

} // namespace

TfrmBaoyueman::TfrmBaoyueman(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    DBGrid1 = grid();
    setTodayQuery([](const QDate &day) { return counter::MonthlyPackage::openedOnQuery(day); });
    BitBtn1 = addButtonCommand("BitBtn1", S("开户"), [this] { openPackage(); });
    BitBtn6 = addButtonCommand("BitBtn6", S("取消包月"), [this] { cancelPackage(); });
    BitBtn2 = addButtonCommand("BitBtn2", S("显示全部"), [this] { showAll(); });
    BitBtn3 = addButtonCommand("BitBtn3", S("查看到期"), [this] { showExpired(); });
    BitBtn7 = addButtonCommand("BitBtn7", S("删除到期"), [this] { deleteExpired(); });
    BitBtn4 = addButtonCommand("BitBtn4", S("报表打印"), ui::ReportCommand::Print);
    BitBtn5 = addButtonCommand("BitBtn5", S("导出Excel"), ui::ReportCommand::Excel);
    BitBtn8 = addButtonCommand("BitBtn8", S("关闭"), ui::ReportCommand::Close);
}

void TfrmBaoyueman::setChangesEnabled(bool on)
{
    for (QPushButton *b : {BitBtn1, BitBtn6, BitBtn7})
        b->setEnabled(on);
}

void TfrmBaoyueman::openPackage()
{
    TfrmBaoyueCreate create(context(), this);
    ui::ModalRunner::exec(create);
    showAll();
}

void TfrmBaoyueman::showAll()
{
    showQuery(counter::MonthlyPackage::listQuery(false, Clock::today()));
}

void TfrmBaoyueman::showExpired()
{
    showQuery(counter::MonthlyPackage::listQuery(true, Clock::today()));
}

void TfrmBaoyueman::cancelPackage()
{
    if (!context().session.删除包月会员) {
        ui::Prompts::error(this, counter::MonthlyPackage::noRightMessage());
        return;
    }
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    const QString card = DBGrid1->currentValue(S("会员卡号")).toString();
    counter::MonthlyPackage package(context().db());
    int out = 0;
    if (!ui::guarded(this, [&] { out = package.loansOut(card); }))
        return;
    if (out > 0
        && !ui::Prompts::question(this, S("该包月会员还有") + QString::number(out)
                                            + S("件商品没有归还，取消包月后须在[会员归还]里归还。是否继续？")))
        return;
    if (!ui::Prompts::question(this, S("是否确定取消当前包月用户？")))
        return;
    if (!ui::guarded(this, [&] { package.cancel(card, context().session); }))
        return;
    ui::Prompts::information(this, S("取消包月成功！"));
    showAll();
}

void TfrmBaoyueman::deleteExpired()
{
    if (!context().session.删除包月会员) {
        ui::Prompts::error(this, counter::MonthlyPackage::noRightMessage());
        return;
    }
    if (!ui::Prompts::question(this, S("是否确定删除到期用户？")))
        return;
    if (ui::guarded(this, [&] { counter::MonthlyPackage(context().db()).deleteExpired(Clock::today(), context().session); }))
        showAll();
}
