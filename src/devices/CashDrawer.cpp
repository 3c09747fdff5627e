/*
 * Opens the cash drawer by writing its command through the receipt printer's port. openCashDrawer
 * does the port work and reports failure through *error. openCashDrawerCommand wraps it for the
 * main window: it shows the failure message, or logs the opening as an attendance note.
 */
#include "devices/CashDrawer.h"
#include "core/AppContext.h"
#include "core/OperationLog.h"
#include "core/Profile.h"
#include "devices/PortOutput.h"
#include "devices/PortSettings.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

namespace lanxi::devices {

QString drawerFailedMessage()
{
    return QStringLiteral("找不到钱箱设置,是否您没有打开电源或是端口设置错误");
}

QByteArray drawerCommand()
{
    return QByteArray("\x1B\x40\r\n\x1B\x70\x00\x3C\xFF\r\n", 11);
}

bool openCashDrawer(const QString &printPost, const Profile &initIni, QString *error)
{
    PortOutput out;
    // Existing means a port or file that is absent fails here rather than being created.
    if (!out.open(printPost.trimmed(), PortSettings(initIni), PortOutput::Open::Existing)
        || !out.write(drawerCommand())) {
        if (error)
            *error = out.errorString();
        return false;
    }
    // A printer queue takes its job only now.
    if (!out.finish()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool openCashDrawerCommand(AppContext &ctx, QWidget *parent)
{
    // The error text is not asked for, so the operator sees only the fixed message.
    if (!openCashDrawer(ctx.session.PrintPost, ctx.initIni().profile())) {
        ui::Prompts::error(parent, drawerFailedMessage());
        return false;
    }
    // The drawer is already open at this point, so the result stays true whatever happens to the
    // log entry.
    ui::guarded(parent, [&] {
        Db &db = ctx.db();
        Transaction t(db);
        kaoqinNote(db, ctx.operatorName(), QStringLiteral("打开钱箱"));
        t.commit();
    });
    return true;
}

} // namespace lanxi::devices
