#pragma once
// Test databases on both engines: a fresh SQLite file, and, when the PG* variables name a
// server, a fresh PostgreSQL schema (or database) of its own. Logic tests run once per engine.

#include "core/Db.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include "Namespaces.h"

namespace testdb {

// "sqlite" always; "postgres" too when PGHOST or PGDATABASE is set. With LANXI_REQUIRE_POSTGRES
// set (scripts/test sets it) a missing server stops the test program instead of skipping it.
QStringList engines();

// Fills a QTest data table with one row per engine (column "engine").
void addEngineRows();

// How a PostgreSQL test database is kept apart from the others: a schema of its own in the
// shared database, or a database of its own, for tests whose copies (pg_dump) read the whole
// database while other test programs make and drop their schemas in it.
enum class Isolation { Schema, Database };

// A fresh, empty database of the engine; everything it made is removed afterwards.
class Fresh {
public:
    explicit Fresh(const QString &engine, Isolation isolation = Isolation::Schema);
    ~Fresh();
    Db &db() { return *m_db; }
    // Another connection to the same database (for races).
    std::unique_ptr<Db> connectAgain() const;
    QString engine() const { return m_engine; }
    QString sqlitePath() const { return m_sqlitePath; }
    PostgresParams postgresParams() const { return m_pg; }

private:
    QString m_engine;
    QTemporaryDir m_dir;
    QString m_sqlitePath;
    PostgresParams m_pg;
    QString m_schema;
    QString m_database;
    std::unique_ptr<Db> m_db;
};

// PostgreSQL parameters from the PG* environment variables (pg_virtualenv sets them).
PostgresParams serverFromEnvironment();

} // namespace testdb
