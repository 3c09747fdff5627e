/*
 * Registers the device settings windows as commands. Each command runs its window modally, and
 * when it is accepted it emits DeviceEvents::settingsSaved so listeners take up the new settings
 * at once.
 */
#include "devices/DeviceCommands.h"
#include "devices/DeviceEvents.h"
#include "devices/TfrmPrintText.h"
#include "devices/TfrmSetDkq.h"
#include "devices/TfrmSetPos.h"
#include "devices/TfrmSetPosBox.h"
#include "ui/CommandRegistry.h"
#include "ui/ModalRunner.h"

namespace lanxi::devices {

namespace DeviceCommands {

namespace {

// A settings window whose saved settings the devices take up at once.
template <class W>
void addDeviceWindow(ui::CommandRegistry &commands, const QString &caption)
{
    // The lambda holds a reference to the registry, so the registry must outlive the command; the
    // window is built anew on each run from the init settings.
    commands.add(caption, [&commands] {
        W w(commands.context().initIni(), commands.parent());
        if (ui::ModalRunner::exec(w) == QDialog::Accepted)
            emit DeviceEvents::instance().settingsSaved();
    });
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    addDeviceWindow<TfrmSetPos>(commands, QStringLiteral("打印端口设置"));
    addDeviceWindow<TfrmPrintText>(commands, QStringLiteral("打印内容设置"));
    // The cash-drawer window works on the print settings, not the init settings, so it is added by
    // hand rather than through addDeviceWindow.
    commands.add(QStringLiteral("打印小票|打开钱箱设置"), [&commands] {
        TfrmSetPosBox w(commands.context().dm.printIni(), commands.parent());
        if (ui::ModalRunner::exec(w) == QDialog::Accepted)
            emit DeviceEvents::instance().settingsSaved();
    });
    addDeviceWindow<TfrmSetDkq>(commands, QStringLiteral("读写卡器设置"));
    // The display settings use the same window type as the card reader, under another caption.
    addDeviceWindow<TfrmSetDkq>(commands, QStringLiteral("顾客显示屏设置"));
}

} // namespace DeviceCommands

} // namespace lanxi::devices
