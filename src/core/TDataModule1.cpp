/*
 * Turns the [setnet] keys into a database choice and opens it, and holds the loaded profile values
 * together with the one connection. db() stays null until DataModuleCreate() has run. That call
 * first reads the receipt and supplier settings, then replaces any open connection with the chosen
 * one.
 */
#include "core/TDataModule1.h"

namespace lanxi { inline namespace core {

DatabaseChoice DatabaseChoice::fromSettings(const InitSettings &init, const ShopFolder &folder)
{
    DatabaseChoice choice;
    switch (init.net()) {
    // net 0 uses the shop folder's database file, and any value other than 0 or 1 leaves
    // Kind::None.
    case 0:
        choice.kind = Kind::Embedded;
        choice.sqlitePath = folder.databaseFile();
        break;
    case 1:
        choice.kind = Kind::Server;
        // sn is split into host and port, so "host:5433" fills both fields.
        PostgresParams::splitHostPort(init.sn(), choice.server.host, choice.server.port);
        choice.server.user = init.sa();
        choice.server.password = init.pw();
        choice.server.database = init.dn();
        break;
    default:
        break;
    }
    return choice;
}

std::unique_ptr<Db> DatabaseChoice::open() const
{
    switch (kind) {
    case Kind::Embedded: return Db::openSqlite(sqlitePath);
    case Kind::Server: return Db::openPostgres(server);
    case Kind::None: break;
    }
    return nullptr;
}

TDataModule1::TDataModule1(const ShopFolder &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_initIni(folder.initIni()), m_printIni(folder.printIni())
{
}

TDataModule1::~TDataModule1() = default;

void TDataModule1::setDb(std::unique_ptr<Db> db)
{
    m_db = std::move(db);
    // A null connection counts as not embedded.
    isEmbeddedDb = m_db && m_db->isEmbedded();
}

void TDataModule1::DataModuleCreate()
{
    rowStripeColor = QColor(250, 254, 254); // $00FEFEFA
    receiptOptions = ReceiptOptions::read(m_printIni);
    oemName = m_initIni.oemName();
    oemNet = m_initIni.oemNet();
    oemPhone = m_initIni.oemPhone();

    const DatabaseChoice choice = DatabaseChoice::fromSettings(m_initIni, m_folder);
    // isEmbeddedDb is set from the choice before opening, so it stays set even when the open
    // fails.
    isEmbeddedDb = choice.kind == DatabaseChoice::Kind::Embedded;
    m_db.reset();
    connectionError.clear();
    if (choice.kind == DatabaseChoice::Kind::None)
        return; // an unknown choice opens nothing and says nothing
    try {
        m_db = choice.open();
    } catch (const DbError &e) {
        connectionError = e.message();
        qWarning("database connection failed: %s", qPrintable(connectionError));
    }
}

} } // namespace lanxi::core
