#include "rental/RentalCommands.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusReturn.h"
#include "rental/TfrmCusSet.h"
#include "rental/TfrmLingBorrow.h"
#include "rental/TfrmLingReturn.h"
#include "rental/TfrmSetGxr.h"
#include "rental/TfrmSetMoney.h"
#include "ui/CommandRegistry.h"

namespace RentalCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmCusSet>(QStringLiteral("会员参数设置"));
    commands.addSettingsWindow<TfrmSetMoney>(QStringLiteral("租金计算方式设置"));
    commands.addWindow<TfrmSetGxr>(QStringLiteral("公休日/节假日设置"));
    commands.addCounter<TfrmCusBorrow>(QStringLiteral("会员租赁"));
    commands.addCounter<TfrmCusReturn>(QStringLiteral("会员归还"));
    // Walk-in rental and return
    commands.addCounter<TfrmLingBorrow>(QStringLiteral("商品零租"));
    commands.addCounter<TfrmLingReturn>(QStringLiteral("零租归还"));
}

} // namespace RentalCommands
