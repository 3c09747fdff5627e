#pragma once
// The data module: reads both profile files and owns the program's one database connection.

#include "core/InitSettings.h"
#include "core/Profile.h"
#include "core/ReceiptOptions.h"
#include "core/ShopFolder.h"
#include "core/Db.h"

#include <QColor>
#include <QObject>
#include <memory>

class QWidget;

namespace lanxi { inline namespace core {

// Which database the [setnet] keys name.
struct DatabaseChoice {
    enum class Kind { None, Embedded, Server };
    Kind kind = Kind::None;
    QString sqlitePath;      // Embedded: database/database.db of the shop folder
    PostgresParams server;   // Server: sn as host[:port], sa, pw, dn

    static DatabaseChoice fromSettings(const InitSettings &init, const ShopFolder &folder);
    // Opens the chosen database; nullptr for Kind::None. Throws DbError on failure.
    std::unique_ptr<Db> open() const;
};

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(const ShopFolder &folder, QObject *parent = nullptr);
    ~TDataModule1() override;

    // Reads the receipt flags and [oem] lines and opens the database. A failure to connect
    // leaves db() null and the database's message in connectionError.
    void DataModuleCreate();

    // The one connection; null when none is open.
    Db *db() const { return m_db.get(); }
    // Replaces the connection (restore, tests).
    void setDb(std::unique_ptr<Db> db);
    std::unique_ptr<Db> takeDb() { return std::move(m_db); }

    const ShopFolder &folder() const { return m_folder; }
    InitSettings &initIni() { return m_initIni; }
    Profile &printIni() { return m_printIni; }

    bool isEmbeddedDb = false;
    QColor rowStripeColor;
    ReceiptOptions receiptOptions;
    QString oemName;
    QString oemNet;
    QString oemPhone;
    QString connectionError; // the database's own message when opening failed

private:
    ShopFolder m_folder;
    InitSettings m_initIni;
    Profile m_printIni;
    std::unique_ptr<Db> m_db;
};

} } // namespace lanxi::core
