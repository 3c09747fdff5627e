#include "devices/DeviceCommands.h"
#include "devices/TfrmPrintText.h"
#include "devices/TfrmSetDkq.h"
#include "devices/TfrmSetPos.h"
#include "devices/TfrmSetPosBox.h"
#include "ui/CommandRegistry.h"

namespace lanxi::devices {

namespace DeviceCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addSettingsWindow<TfrmSetPos>(QStringLiteral("打印端口设置"));
    commands.addSettingsWindow<TfrmPrintText>(QStringLiteral("打印内容设置"));
    commands.add(QStringLiteral("打印小票|打开钱箱设置"), [&commands] {
        TfrmSetPosBox w(commands.context().dm.printIni(), commands.parent());
        ui::ModalRunner::exec(w);
    });
    commands.addSettingsWindow<TfrmSetDkq>(QStringLiteral("读写卡器设置"));
    commands.addSettingsWindow<TfrmSetDkq>(QStringLiteral("顾客显示屏设置"));
}

} // namespace DeviceCommands

} // namespace lanxi::devices
