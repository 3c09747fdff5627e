#include "core/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lanxi { inline namespace core {

namespace PrivateFile {

namespace {

// The bits of a mode that QFileDevice reports twice on Unix (the owner's as "User" too when
// the current user owns the file).
constexpr QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

} // namespace

bool create(const QString &path, QString *error)
{
    QFile f(path);
    // O_CREAT | O_EXCL with mode 0600: the file never exists with a wider mode.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.close();
    return true;
}

bool makeFolder(const QString &path)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions folderOnly = ownerOnly | QFileDevice::ExeOwner;
    if (info.isDir()) {
        // A folder of an older shop, made open to all: narrowed, its files then out of reach.
        if ((info.permissions() & ~(folderOnly | userBits)) != 0)
            return QFile::setPermissions(path, folderOnly);
        return true;
    }
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    return QDir().mkdir(info.absoluteFilePath(), folderOnly) || QFileInfo(path).isDir();
}

bool restrict(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QFileDevice::Permissions kept = info.permissions() & (ownerOnly | QFileDevice::ExeOwner);
    return kept == (info.permissions() & ~userBits) || QFile::setPermissions(path, kept);
}

} // namespace PrivateFile

} } // namespace lanxi::core
