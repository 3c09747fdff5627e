#pragma once
// The cash drawer hangs on the receipt printer: it opens on an ESC/POS pulse written to the port.

#include <QByteArray>
#include <QString>

namespace lanxi { inline namespace core { class Profile; } }
class QWidget;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::devices {

// Shown when the drawer cannot be opened.
QString drawerFailedMessage(); // "找不到钱箱设置,是否您没有打开电源或是端口设置错误"

// The drawer command: initialise (1B 40 CR LF), then pulse pin 2 (1B 70 00 3C FF CR LF).
QByteArray drawerCommand();

// Writes the drawer command to the port named by printPost (trimmed). Port names are mapped
// to devices through the [ports] section of the main profile file. The port must exist (a
// file's content is replaced, no file is created). False, with a reason in *error, when the
// port cannot be opened or written.
bool openCashDrawer(const QString &printPost, const Profile &initIni, QString *error = nullptr);

// The main window's "打开钱箱", after the operator's password was accepted: opens the drawer
// on the session's PrintPost; on failure shows drawerFailedMessage() (error) and returns false;
// on success logs "打开钱箱".
bool openCashDrawerCommand(AppContext &ctx, QWidget *parent);

} // namespace lanxi::devices
