#include "core/Db.h"
#include "core/Money.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("lanxi-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

} // namespace

void PostgresParams::splitHostPort(const QString &sn, QString &host, int &port)
{
    const QString trimmed = sn.trimmed();
    port = 0;
    host = trimmed;
    const int colon = trimmed.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !trimmed.contains(QLatin1Char(']')) && trimmed.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int p = trimmed.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            host = trimmed.left(colon);
            port = p;
        }
    }
}

Db::Db(QSqlDatabase db, QString name, Dialect::Engine engine)
    : m_db(std::move(db)), m_name(std::move(name)), m_dialect(engine)
{
}

Db::~Db()
{
    if (m_depth > 0)
        m_db.rollback();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<Db> Db::openSqlite(const QString &path)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DbError(QStringLiteral("SQLite driver (QSQLITE) is not installed"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            const QString msg = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(msg);
        }
    }
    std::unique_ptr<Db> result(new Db(QSqlDatabase::database(name, false), name, Dialect::Engine::Sqlite));
    result->m_sqlitePath = path;
    result->exec(QStringLiteral("pragma journal_mode = wal"));
    result->exec(QStringLiteral("pragma synchronous = normal"));
    return result;
}

std::unique_ptr<Db> Db::openPostgres(const PostgresParams &params)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DbError(QStringLiteral("PostgreSQL driver (QPSQL) is not installed"));
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!params.host.isEmpty())
            db.setHostName(params.host);
        if (params.port > 0)
            db.setPort(params.port);
        db.setUserName(params.user);
        db.setPassword(params.password);
        db.setDatabaseName(params.database);
        QString options = QStringLiteral("connect_timeout=10");
        if (!params.options.isEmpty())
            options += QLatin1Char(';') + params.options;
        db.setConnectOptions(options);
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            const QString msg = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(msg);
        }
    }
    std::unique_ptr<Db> result(new Db(QSqlDatabase::database(name, false), name, Dialect::Engine::Postgres));
    result->m_pg = params;
    result->exec(QStringLiteral("set client_min_messages = warning"));
    return result;
}

std::unique_ptr<Db> Db::openAnother() const
{
    return isEmbedded() ? openSqlite(m_sqlitePath) : openPostgres(m_pg);
}

QVariant Db::bindable(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money m = value.value<Money>();
        if (m_dialect.isEmbedded()) {
            // SQLite keeps numeric values as integers or doubles; whole yuan stay integers.
            if (m.units() % Money::scale == 0)
                return QVariant(qlonglong(m.units() / Money::scale));
            return QVariant(double(m.units()) / double(Money::scale));
        }
        return QVariant(m.toDecimalText());
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(value.toTime().toString(QStringLiteral("hh:mm:ss")));
    default:
        return value;
    }
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    // PostgreSQL: a forward-only result streams row by row and is cut short by the next
    // statement on the connection, so results are fetched whole there.
    q.setForwardOnly(m_dialect.isEmbedded());
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &p : params)
                q.addBindValue(bindable(p));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QString msg = errorText(q.lastError());
        if (m_depth > 0)
            m_rollbackOnly = true;
        throw DbError(msg.isEmpty() ? QStringLiteral("database error") : msg, sql);
    }
    return q;
}

int Db::execCount(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

QVariant Db::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return {};
    QVariant v = q.value(0);
    q.finish();
    return v;
}

static QVariantMap recordToMap(const QSqlQuery &q)
{
    QVariantMap map;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        map.insert(rec.fieldName(i), q.value(i));
    return map;
}

std::optional<QVariantMap> Db::row(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return std::nullopt;
    QVariantMap map = recordToMap(q);
    q.finish();
    return map;
}

QVector<QVariantMap> Db::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = exec(sql, params);
    QVector<QVariantMap> result;
    while (q.next())
        result.append(recordToMap(q));
    return result;
}

void Db::begin()
{
    if (m_depth == 0) {
        // SQLite: take the write lock at once, so a busy database waits here instead of
        // failing halfway through a booking.
        exec(m_dialect.isEmbedded() ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Db::commit()
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("commit without a transaction"));
    if (--m_depth > 0)
        return;
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
        throw DbError(QStringLiteral("the transaction was rolled back after an error"));
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("commit"))) {
        const QString msg = errorText(q.lastError());
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
        throw DbError(msg);
    }
}

void Db::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    QSqlQuery(m_db).exec(QStringLiteral("rollback"));
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}
