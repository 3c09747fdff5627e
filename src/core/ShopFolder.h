#pragma once
// The shop folder: setini, database, photo, Backup and Excel, all relative to one root.

#include <QString>

namespace lanxi { inline namespace core {

class ShopFolder {
public:
    // --home DIR if given, else $LANXI_HOME, else ~/.local/share/lanxi.
    static QString resolveRoot(const QString &homeArgument);

    explicit ShopFolder(const QString &root);

    QString root() const { return m_root; }
    QString path(const QString &relative) const; // root + "/" + relative

    QString initIni() const { return path(QStringLiteral("setini/init_ini.ini")); }
    QString printIni() const { return path(QStringLiteral("setini/print_ini.ini")); }
    QString databaseFile() const { return path(QStringLiteral("database/database.db")); }
    QString photoDir() const { return path(QStringLiteral("photo")); }
    QString backupDir() const { return path(QStringLiteral("Backup")); }
    QString excelDir() const { return path(QStringLiteral("Excel")); }

    // Creates the root and its folders; false when the root cannot be created.
    bool ensure() const;

private:
    QString m_root;
};

} } // namespace lanxi::core
