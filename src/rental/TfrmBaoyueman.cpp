/*
 * The list of monthly packages, shown as a report with sums in the footer. "显示全部" and "查看到期" load
 * the list for today's date; the report's day query lists packages opened on a chosen day.
 * Opening, cancelling and deleting expired packages each end by reloading the full list.
 * Cancelling and deleting first check the session's right, then ask for confirmation. Each
 * database step runs inside guarded and stops when it fails.
 */
#include "rental/TfrmBaoyueman.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "rental/MonthlyPackage.h"
#include "rental/TfrmBaoyueCreate.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QPushButton>

namespace lanxi::rental {

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmBaoyueman");
    s.caption = QStringLiteral("包月会员管理");
    // The first column's footer shows "合计"; the amount and the two loan counts are summed.
    s.columns = {{QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名")},
                 {QStringLiteral("会员类型")},
                 {QStringLiteral("包月类型")},
                 {QStringLiteral("包月金额"), {}, FooterKind::Sum},
                 {QStringLiteral("起始日期")},
                 {QStringLiteral("截止日期")},
                 {QStringLiteral("操作员")},
                 {QStringLiteral("累计借阅数量"), {}, FooterKind::Sum},
                 {QStringLiteral("允许借阅数量"), {}, FooterKind::Sum},
                 {QStringLiteral("isUse"), QStringLiteral("是否限制")}};
    s.exportTitle = QStringLiteral("包月会员管理");
    s.print.title = QStringLiteral("包月会员管理");
    s.size = {1000, 600};
    return s;
}

} // namespace

TfrmBaoyueman::TfrmBaoyueman(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    DBGrid1 = grid();
    setTodayQuery([](const QDate &day) { return rental::MonthlyPackage::openedOnQuery(day); });
    BitBtn1 = addButtonCommand("BitBtn1", QStringLiteral("开户"), [this] { openPackage(); });
    BitBtn6 = addButtonCommand("BitBtn6", QStringLiteral("取消包月"), [this] { cancelPackage(); });
    BitBtn2 = addButtonCommand("BitBtn2", QStringLiteral("显示全部"), [this] { showAll(); });
    BitBtn3 = addButtonCommand("BitBtn3", QStringLiteral("查看到期"), [this] { showExpired(); });
    BitBtn7 = addButtonCommand("BitBtn7", QStringLiteral("删除到期"), [this] { deleteExpired(); });
    BitBtn4 = addButtonCommand("BitBtn4", QStringLiteral("报表打印"), ui::ReportCommand::Print);
    BitBtn5 = addButtonCommand("BitBtn5", QStringLiteral("导出Excel"), ui::ReportCommand::Excel);
    BitBtn8 = addButtonCommand("BitBtn8", QStringLiteral("关闭"), ui::ReportCommand::Close);
}

void TfrmBaoyueman::setChangesEnabled(bool on)
{
    // These are the three commands that change data; print, export and the list views stay on.
    for (QPushButton *b : {BitBtn1, BitBtn6, BitBtn7})
        b->setEnabled(on);
}

void TfrmBaoyueman::openPackage()
{
    TfrmBaoyueCreate create(context(), this);
    ui::ModalRunner::exec(create);
    // The list reloads whatever the dialog's result, so a new package shows at once.
    showAll();
}

void TfrmBaoyueman::showAll()
{
    showQuery(rental::MonthlyPackage::listQuery(false, Clock::today()));
}

void TfrmBaoyueman::showExpired()
{
    showQuery(rental::MonthlyPackage::listQuery(true, Clock::today()));
}

void TfrmBaoyueman::cancelPackage()
{
    // The right is checked before anything else, even before a row is chosen.
    if (!context().session.删除包月会员) {
        ui::Prompts::error(this, rental::MonthlyPackage::noRightMessage());
        return;
    }
    // With no row chosen, nothing happens and no message is shown.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    const QString card = DBGrid1->currentValue(QStringLiteral("会员卡号")).toString();
    rental::MonthlyPackage package(context().db());
    int out = 0;
    // If counting the open loans fails, cancelling stops there.
    if (!ui::guarded(this, [&] { out = package.loansOut(card); }))
        return;
    // Open loans bring an extra question. For example, with 2 loans out the message names 2 items
    // and says they must be returned under "会员归还".
    if (out > 0
        && !ui::Prompts::question(this, QStringLiteral("该包月会员还有") + QString::number(out)
                                            + QStringLiteral("件商品没有归还，取消包月后须在[会员归还]里归还。是否继续？")))
        return;
    if (!ui::Prompts::question(this, QStringLiteral("是否确定取消当前包月用户？")))
        return;
    if (!ui::guarded(this, [&] { package.cancel(card, context().session); }))
        return;
    ui::Prompts::information(this, QStringLiteral("取消包月成功！"));
    showAll();
}

void TfrmBaoyueman::deleteExpired()
{
    if (!context().session.删除包月会员) {
        ui::Prompts::error(this, rental::MonthlyPackage::noRightMessage());
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("是否确定删除到期用户？")))
        return;
    // The list reloads only when the deletion succeeded.
    if (ui::guarded(this, [&] { rental::MonthlyPackage(context().db()).deleteExpired(Clock::today(), context().session); }))
        showAll();
}

} // namespace lanxi::rental
