/*
 * Registers the three condition query windows through the registry's window helper, and the two
 * reminder lists as modal windows that are built once and kept.
 */
#include "reports/StockQueryCommands.h"
#include "reports/TfrmBorrowQueryIf.h"
#include "reports/TfrmCh.h"
#include "reports/TfrmChcus.h"
#include "reports/TfrmCusQueryIf.h"
#include "reports/TfrmSellQueryIf.h"
#include "ui/CommandRegistry.h"

#include <QPointer>
#include <memory>

namespace lanxi::reports {

namespace StockQueryCommands {

namespace {

// A modal window made at its first opening and kept for the rest of the run.
template <class W>
void addKeptWindow(ui::CommandRegistry &commands, const QString &caption)
{
    // The QPointer is held in a shared_ptr so every run of the command sees the same window. If
    // that window is destroyed, the QPointer turns null and the next run builds a new one.
    auto kept = std::make_shared<QPointer<W>>();
    commands.add(caption, [&commands, kept] {
        if (!*kept)
            *kept = new W(commands.context(), commands.parent());
        ui::ModalRunner::exec(**kept);
    });
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmCusQueryIf>(QStringLiteral("会员资料查询"));
    commands.addWindow<TfrmSellQueryIf>(QStringLiteral("销售库存查询"));
    commands.addWindow<TfrmBorrowQueryIf>(QStringLiteral("租赁库存查询"));
    addKeptWindow<TfrmCh>(commands, QStringLiteral("零租催还查询"));
    addKeptWindow<TfrmChcus>(commands, QStringLiteral("会员催还查询"));
}

} // namespace StockQueryCommands

} // namespace lanxi::reports
