#include "wholesale/WholesaleCommands.h"
#include "ui/CommandRegistry.h"
#include "wholesale/TfrmpifaSell.h"
#include "wholesale/Tfrmpifashang.h"
#include "wholesale/TpifaDz.h"
#include "wholesale/TpifaJz.h"
#include "wholesale/TpifaSellQuery.h"

namespace lanxi::wholesale {

namespace WholesaleCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<Tfrmpifashang>(QStringLiteral("批发商信息设置"));
    // The wholesale counter lives for the whole run: closing only hides it.
    commands.addCounter<TfrmpifaSell>(QStringLiteral("批发销售"), true);
    commands.addWindow<TpifaJz>(QStringLiteral("挂账结账"));
    commands.addWindow<TpifaDz>(QStringLiteral("批发商对账"));
    commands.addWindow<TpifaSellQuery>(QStringLiteral("批发销售查询"));
}

} // namespace WholesaleCommands

} // namespace lanxi::wholesale
