/*
 * Finds the shop's root folder and builds each data path from it. ensure() creates the root and
 * its five subfolders, three of them through PrivateFile.
 */
#include "core/ShopFolder.h"
#include "core/PrivateFile.h"

#include <QDir>
#include <QStandardPaths>

namespace lanxi { inline namespace core {

QString ShopFolder::resolveRoot(const QString &homeArgument)
{
    // An explicit --home wins even over $LANXI_HOME, and a relative path is made absolute against
    // the current directory.
    if (!homeArgument.isEmpty())
        return QDir(homeArgument).absolutePath();
    const QString env = qEnvironmentVariable("LANXI_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QDir::homePath() + QStringLiteral("/.local/share/lanxi");
}

// cleanPath removes a trailing slash, so path("photo") gives "root/photo" and not "root//photo".
ShopFolder::ShopFolder(const QString &root)
    : m_root(QDir::cleanPath(root))
{
}

QString ShopFolder::path(const QString &relative) const
{
    return m_root + QLatin1Char('/') + relative;
}

bool ShopFolder::ensure() const
{
    QDir dir;
    if (!dir.mkpath(m_root))
        return false;
    for (const char *sub : {"setini", "photo"})
        dir.mkpath(path(QString::fromLatin1(sub)));
    // These hold the shop's data, backups and exports of member data: the owner's only.
    for (const char *sub : {"database", "Backup", "Excel"})
        PrivateFile::makeFolder(path(QString::fromLatin1(sub)));
    return true;
}

} } // namespace lanxi::core
