/*
 * Registers the goods commands with a CommandRegistry. Most windows go through the registry's own
 * add helpers, the two barcode label windows go through addKept, and an after-login hook may open
 * the low-stock list. In addKept, the Kept holder is shared only by the command's lambda, so the
 * window lives as long as that command does.
 */
#include "goods/GoodsCommands.h"
#include "goods/TfrmAreaType.h"
#include "goods/TfrmBorrow.h"
#include "goods/TfrmListNumQuery.h"
#include "goods/TfrmObjectType.h"
#include "goods/TfrmProvider.h"
#include "goods/TfrmSetListNum.h"
#include "goods/TfrmSetcbs.h"
#include "goods/TfrmWhere.h"
#include "goods/Tfrmtm.h"
#include "goods/Tfrmtmb.h"
#include "ui/CommandRegistry.h"

#include <QPointer>
#include <memory>

namespace lanxi::goods {

namespace GoodsCommands {

namespace {

// A modal window made on first use and kept while the commands live: it shows its last rows again.
template <class W>
void addKept(ui::CommandRegistry &commands, const QString &caption)
{
    struct Kept {
        // QPointer becomes null if the window is destroyed elsewhere, and the next run then
        // creates a new one. The destructor deletes a window that is still alive.
        QPointer<W> window;
        ~Kept() { delete window.data(); }
    };
    auto kept = std::make_shared<Kept>();
    // commands is captured by reference, so the registry must outlive every command it stores.
    commands.add(caption, [kept, &commands] {
        if (!kept->window)
            kept->window = new W(commands.context(), commands.parent());
        // The window is reused rather than rebuilt, so each run shows it as the previous run left
        // it.
        ui::ModalRunner::exec(*kept->window);
    });
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmObjectType>(QStringLiteral("商品类型设置"));
    commands.addWindow<TfrmAreaType>(QStringLiteral("区域类型设置"));
    commands.addWindow<TfrmWhere>(QStringLiteral("存放位置设置"));
    commands.addWindow<TfrmSetcbs>(QStringLiteral("出版社信息设置"));
    commands.addWindow<TfrmProvider>(QStringLiteral("供应商信息设置"));
    commands.addSettingsWindow<TfrmSetListNum>(QStringLiteral("库存报警数量设置"));
    commands.addWindow<TfrmListNumQuery>(QStringLiteral("低于库存警戒线数量查询"));
    commands.addModeless<TfrmBorrow>(QStringLiteral("租赁库存管理"));
    addKept<Tfrmtm>(commands, QStringLiteral("销售商品条形码标签打印"));
    addKept<Tfrmtmb>(commands, QStringLiteral("租赁商品条形码标签打印"));

    // With CheckYes set, the low-stock list opens after login without waiting.
    commands.addAfterLogin([&commands] {
        // The check is made when the hook runs after login, not when it is registered, so the
        // session's current CheckYes applies.
        if (!commands.context().session.CheckYes)
            return;
        auto *w = new TfrmListNumQuery(commands.context(), commands.parent());
        // The low-stock list is modeless and nothing else holds it, so it deletes itself when
        // closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    });
}

} // namespace GoodsCommands

} // namespace lanxi::goods
