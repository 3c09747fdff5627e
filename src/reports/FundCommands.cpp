/*
 * Registers the fund summary and profit analysis commands: three open a fresh modal money-total
 * window per run, one opens the date-selection window, and three share one profit analysis window.
 */
#include "reports/FundCommands.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "reports/TfrmIiRun.h"
#include "reports/TfrmMoneyTotal.h"
#include "reports/TfrmSelectDate.h"
#include "ui/CommandRegistry.h"
#include "ui/ModalRunner.h"

#include <QPointer>
#include <memory>

namespace lanxi::reports {

namespace FundCommands {

void addTo(ui::CommandRegistry &commands)
{
    // `commands` is captured by reference, so the registry must outlive every command it holds.
    const auto summary = [&commands](TfrmMoneyTotal::Mode mode) {
        return [&commands, mode] {
            TfrmMoneyTotal w(commands.context(), commands.parent(), mode);
            ui::ModalRunner::exec(w);
        };
    };
    commands.add(QStringLiteral("今日帐单汇总"), summary(TfrmMoneyTotal::Mode::Today));
    commands.add(QStringLiteral("今日详细资金汇总"), summary(TfrmMoneyTotal::Mode::Today));
    commands.add(QStringLiteral("本月帐单汇总"), summary(TfrmMoneyTotal::Mode::Month));
    commands.addWindow<TfrmSelectDate>(QStringLiteral("任意时间段汇总"));

    // One profit analysis window for the whole run; each entry sets its period and runs it.
    auto window = std::make_shared<QPointer<TfrmIiRun>>();
    // The shared pointer lets all three commands see the same QPointer; once the window is
    // destroyed it reads null and the next run builds another.
    const auto profit = [&commands, window](bool month) {
        return [&commands, window, month] {
            if (!*window)
                *window = new TfrmIiRun(commands.context(), commands.parent());
            // Month mode analyses from the first of the current month to today; otherwise today
            // alone.
            const QDate today = Clock::today();
            (*window)->analyse(month ? QDate(today.year(), today.month(), 1) : today, today);
            ui::ModalRunner::exec(**window);
        };
    };
    commands.add(QStringLiteral("今日销售利润分析"), profit(false));
    commands.add(QStringLiteral("本月销售利润分析"), profit(true));
    commands.add(QStringLiteral("任意时间利润分析"), profit(false));
}

} // namespace FundCommands

} // namespace lanxi::reports
