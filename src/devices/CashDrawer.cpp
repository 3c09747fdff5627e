#include "devices/CashDrawer.h"
#include "app/Profile.h"

#include <QFile>

namespace devices {

QByteArray drawerCommand()
{
    return QByteArray("\x1B\x40\r\n\x1B\x70\x00\x3C\xFF\r\n", 11);
}

bool openCashDrawer(const QString &printPost, const Profile &, QString *error)
{
    const QString port = printPost.trimmed();
    if (port.isEmpty()) {
        if (error)
            *error = QStringLiteral("no port");
        return false;
    }
    QFile f(port);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = drawerCommand();
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace devices
