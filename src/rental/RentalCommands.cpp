/*
 * Registers the rental windows and counters under their command names, and expires reservation
 * holds after each login. TfrmBaoyueman serves three commands. The management command opens it
 * modeless with changes enabled and shows all entries. The query command builds it on the spot as
 * a read-only modal window. The daily check opens it modeless and read-only, showing today's
 * openings. After the login check, a one-minute timer owned by the registry's parent repeats the
 * expiry, but only when the calendar day has moved on.
 */
#include "rental/RentalCommands.h"
#include "rental/TfrmBaoyue.h"
#include "rental/TfrmBaoyueCreate.h"
#include "rental/TfrmBaoyueman.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusReturn.h"
#include "rental/TfrmCusSet.h"
#include "rental/TfrmLingBorrow.h"
#include "rental/TfrmLingReturn.h"
#include "rental/TfrmReserve.h"
#include "rental/TfrmSetGxr.h"
#include "rental/TfrmSetMoney.h"
#include "rental/Reservations.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DbError.h"
#include "core/Refusal.h"
#include "ui/CommandRegistry.h"

#include <QTimer>

namespace lanxi::rental {

namespace RentalCommands {

namespace {

// Holds past their last day pass their copies on; a failure waits for the next check.
void expireHolds(AppContext &ctx)
{
    // Both error kinds are swallowed, so a failed expiry never stops a login or the timer; other
    // exceptions still propagate.
    try {
        Reservations(ctx.db(), Reservations::holdDays(ctx.initIni())).expire();
    } catch (const DbError &) {
    } catch (const Refusal &) {
    }
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmCusSet>(QStringLiteral("会员参数设置"));
    commands.addSettingsWindow<TfrmSetMoney>(QStringLiteral("租金计算方式设置"));
    commands.addWindow<TfrmSetGxr>(QStringLiteral("公休日/节假日设置"));
    commands.addCounter<TfrmCusBorrow>(QStringLiteral("会员租赁"));
    commands.addCounter<TfrmCusReturn>(QStringLiteral("会员归还"));
    commands.addWindow<TfrmReserve>(QStringLiteral("会员预约"));

    // Monthly package
    commands.addWindow<TfrmBaoyueCreate>(QStringLiteral("包月开户"));
    commands.addCounter<TfrmBaoyue>(QStringLiteral("包月租还"));
    commands.addModeless<TfrmBaoyueman>(QStringLiteral("包月会员管理"), [](TfrmBaoyueman &w) {
        w.setChangesEnabled(true);
        w.showAll();
    });
    // The lambda keeps a reference to the registry, so the registry must outlive every run of this
    // command.
    commands.add(QStringLiteral("包月开户查询"), [&commands] {
        TfrmBaoyueman w(commands.context(), commands.parent());
        w.setChangesEnabled(false);
        w.showAll();
        ui::ModalRunner::exec(w);
    });
    commands.addModeless<TfrmBaoyueman>(QStringLiteral("今日包月开户盘点"), [](TfrmBaoyueman &w) {
        w.setChangesEnabled(false);
        w.showToday();
    });

    // Walk-in rental and return
    commands.addCounter<TfrmLingBorrow>(QStringLiteral("商品零租"));
    commands.addCounter<TfrmLingReturn>(QStringLiteral("零租归还"));

    // Reservation holds: checked after each login and whenever the day changes.
    commands.addAfterLogin([&commands] {
        AppContext &ctx = commands.context();
        expireHolds(ctx);
        const QString name = QStringLiteral("reservationDayTick");
        // The timer is found by name, so later logins reuse the first one instead of stacking
        // timers. Without a parent no timer is made, and holds are then checked only at login.
        if (!commands.parent() || commands.parent()->findChild<QTimer *>(name))
            return;
        auto *tick = new QTimer(commands.parent());
        tick->setObjectName(name);
        tick->setInterval(60 * 1000);
        // The lambda keeps a reference to the context, which must outlive the timer. day starts at
        // the login day and moves forward before each check. The first tick after midnight runs
        // the expiry once, and the later ticks that day do nothing.
        QObject::connect(tick, &QTimer::timeout, tick, [&ctx, day = Clock::today()]() mutable {
            if (Clock::today() == day)
                return;
            day = Clock::today();
            expireHolds(ctx);
        });
        tick->start();
    });
}

} // namespace RentalCommands

} // namespace lanxi::rental
