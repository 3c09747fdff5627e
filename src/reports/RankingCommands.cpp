/*
 * Registers the ranking and category-statistics commands with a CommandRegistry. The week, month
 * and all-time sale and rental rankings come from one table of spans. Sale rankings open as
 * free-standing windows, while rental rankings run modally. Member rankings and statistics windows
 * are registered through addWindow.
 */
#include "reports/RankingCommands.h"
#include "reports/MemberRankingWindow.h"
#include "reports/StatisticsWindow.h"
#include "reports/TfrmBorrowHisLei.h"
#include "reports/TfrmBorrowSort.h"
#include "reports/TfrmSellHisLei.h"
#include "reports/TfrmSellSort.h"
#include "ui/CommandRegistry.h"

namespace lanxi::reports {

namespace RankingCommands {

void addTo(ui::CommandRegistry &commands)
{
    const struct {
        const char *sale;
        const char *rental;
        rankings::Span span;
    } spans[] = {{"本周销售排行榜", "本周租赁排行榜", rankings::Span::Week},
                 {"本月销售排行榜", "本月租赁排行榜", rankings::Span::Month},
                 {"全部销售排行榜", "全部租赁排行榜", rankings::Span::All}};
    // Each lambda captures the registry by reference, so the registry must outlive its commands.
    // The span is copied so each command keeps its own.
    for (const auto &s : spans) {
        const rankings::Span span = s.span;
        // A new window each time, shown without waiting.
        commands.add(QString::fromUtf8(s.sale), [&commands, span] {
            auto *w = new TfrmSellSort(commands.context(), commands.parent());
            // WA_DeleteOnClose deletes each window when it closes, so repeated commands don't pile
            // up hidden windows under the parent. Qt::Window makes it top-level despite having a
            // parent.
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowFlag(Qt::Window);
            w->show();
            w->showSpan(span);
        });
        commands.add(QString::fromUtf8(s.rental), [&commands, span] {
            // The rental ranking lives on the stack instead. showSpan fills it before
            // ModalRunner::exec, and it is destroyed when the lambda returns.
            TfrmBorrowSort w(commands.context(), commands.parent());
            w.showSpan(span);
            ui::ModalRunner::exec(w);
        });
    }
    commands.addWindow<Tfrmcussellsort>(QStringLiteral("会员销售排行榜"));
    commands.addWindow<TfrmCusBorrowSort>(QStringLiteral("会员租赁排行榜"));

    commands.addWindow<TfrmSellLei>(QStringLiteral("销售商品分类统计"));
    commands.addWindow<TfrmBorrowLei>(QStringLiteral("租赁商品分类统计"));
    commands.addWindow<TfrmCusLei>(QStringLiteral("会员资料分类统计"));
    commands.addWindow<TfrmSellHisLei>(QStringLiteral("销售历史分类统计"));
    commands.addWindow<TfrmBorrowHisLei>(QStringLiteral("租赁历史分类统计"));
    commands.addWindow<TfrmCusSellLei>(QStringLiteral("会员类型分类销售统计"));
    commands.addWindow<Tfrmcusborrowlei>(QStringLiteral("会员类型分类租赁统计"));
}

} // namespace RankingCommands

} // namespace lanxi::reports
