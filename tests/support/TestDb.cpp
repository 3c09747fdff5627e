/*
 * Picks the engines a test runs on and gives each test a database of its own. SQLite is always
 * listed; PostgreSQL is added only when PGHOST or PGDATABASE is set. Fresh opens a SQLite file in
 * its own folder, or creates a uniquely named PostgreSQL schema or database and connects to it.
 * connectAgain opens further connections to that same store, and the destructor closes the first
 * connection and then drops the schema or database.
 */
#include "TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include "Namespaces.h"

namespace testdb {

QStringList engines()
{
    QStringList list{QStringLiteral("sqlite")};
    // If LANXI_REQUIRE_POSTGRES is set but no server is named, the run aborts instead of quietly
    // testing SQLite alone.
    if (!qEnvironmentVariableIsEmpty("PGHOST") || !qEnvironmentVariableIsEmpty("PGDATABASE"))
        list << QStringLiteral("postgres");
    else if (!qEnvironmentVariableIsEmpty("LANXI_REQUIRE_POSTGRES"))
        qFatal("LANXI_REQUIRE_POSTGRES is set but no PostgreSQL server is named (PGHOST/PGDATABASE): "
               "the PostgreSQL half of the tests would not run");
    return list;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    for (const QString &e : engines())
        QTest::newRow(qPrintable(e)) << e;
}

PostgresParams serverFromEnvironment()
{
    PostgresParams p;
    p.host = qEnvironmentVariable("PGHOST");
    // An unset PGPORT gives 0 through toInt().
    p.port = qEnvironmentVariable("PGPORT").toInt();
    // The user falls back to USER, and the database below falls back to that user.
    p.user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    p.password = qEnvironmentVariable("PGPASSWORD");
    p.database = qEnvironmentVariable("PGDATABASE", p.user);
    return p;
}

Fresh::Fresh(const QString &engine, Isolation isolation)
    : m_engine(engine)
{
    if (engine == QStringLiteral("sqlite")) {
        m_sqlitePath = m_dir.filePath(QStringLiteral("database.db"));
        m_db = Db::openSqlite(m_sqlitePath);
        return;
    }
    // A schema or database of its own, so that tests running at once never see each other's tables.
    static QAtomicInt counter;
    // For example, pid 4321, the third Fresh of the process and random 573 give t_4321_2_573. The
    // counter separates names within a process, and the pid separates processes.
    const QString name = QStringLiteral("t_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1))
                             .arg(QRandomGenerator::global()->generate() % 100000);
    PostgresParams admin = serverFromEnvironment();
    m_pg = admin;
    {
        std::unique_ptr<Db> adminDb = Db::openPostgres(admin);
        if (isolation == Isolation::Database) {
            adminDb->exec(QStringLiteral("create database %1").arg(name));
            m_database = name;
            m_pg.database = name;
        } else {
            adminDb->exec(QStringLiteral("create schema %1").arg(name));
            m_schema = name;
            // The search_path goes into m_pg, so connectAgain's connections also see only this
            // schema.
            m_pg.options = QStringLiteral("options='-c search_path=%1'").arg(m_schema);
        }
    }
    m_db = Db::openPostgres(m_pg);
}

std::unique_ptr<Db> Fresh::connectAgain() const
{
    if (m_engine == QStringLiteral("sqlite"))
        return Db::openSqlite(m_sqlitePath);
    return Db::openPostgres(m_pg);
}

Fresh::~Fresh()
{
    // The test's own connection is closed before the drop.
    m_db.reset();
    if (m_schema.isEmpty() && m_database.isEmpty())
        return;
    try {
        std::unique_ptr<Db> adminDb = Db::openPostgres(serverFromEnvironment());
        if (!m_schema.isEmpty())
            adminDb->exec(QStringLiteral("drop schema %1 cascade").arg(m_schema));
        else // connections a test left open go with it
            adminDb->exec(QStringLiteral("drop database %1 with (force)").arg(m_database));
    } catch (const DbError &e) {
        // A failed drop only warns, so the destructor does not throw.
        qWarning("could not drop the test schema or database: %s", qPrintable(e.message()));
    }
}

} // namespace testdb
