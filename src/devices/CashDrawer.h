#pragma once
// The cash drawer hangs on the receipt printer: it opens on an ESC/POS pulse written to the port.

#include <QString>

class Profile;

namespace devices {

// The drawer command: initialise (1B 40 CR LF), then pulse pin 2 (1B 70 00 3C FF CR LF).
QByteArray drawerCommand();

// Writes the drawer command to the port named by printPost (trimmed). Port names are mapped
// to devices through the [ports] section of the main profile file. False, with a reason in
// *error, when the port cannot be opened or written.
bool openCashDrawer(const QString &printPost, const Profile &initIni, QString *error = nullptr);

} // namespace devices
