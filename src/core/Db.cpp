#include "core/Db.h"
#include "core/PrivateFile.h"
#include "core/Money.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <sqlite3.h>

namespace lanxi { inline namespace core {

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

// sum() and total() for SQLite that add amounts of four decimals exactly. SQLite adds doubles, so
// the sum of 0.1 and 0.2 would be 0.30000000000000004 and miss a comparison with 0.3. Every term
// that is a whole number of ten-thousandths (up to the double's rounding) is added as such, in
// 128 bits, and the result is the double nearest the exact sum, as PostgreSQL's numeric gives
// it; integers alone give an integer, as SQLite's own sum does. A term off that grid (a product
// with more decimals) makes the result a compensated double sum.
__extension__ typedef __int128 Wide;

// Packed: SQLite's aggregate memory is aligned for 8 bytes, not for the 16 of a 128-bit integer.
struct __attribute__((packed)) ExactSum {
    Wide units; // of the terms on the grid, integers included
    double sum;                   // every term, Neumaier-compensated
    double compensation;
    sqlite3_int64 count;          // non-null terms
    sqlite3_int64 reals;          // terms that are not integers
    sqlite3_int64 offGrid;        // terms off the four-decimal grid
};

// The term in ten-thousandths when it lies on the grid.
bool onGrid(double x, Wide &units)
{
    const double scaled = x * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e15)
        return false;
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) > std::fabs(scaled) * 0x1p-40)
        return false;
    units = static_cast<long long>(nearest);
    return true;
}

void addTerm(ExactSum &s, sqlite3_value *value, int sign)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    s.count += sign;
    double x;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(value);
        s.units += sign * Wide(i) * 10000;
        x = double(i);
    } else {
        x = sqlite3_value_double(value);
        s.reals += sign;
        Wide units = 0;
        if (onGrid(x, units))
            s.units += sign * units;
        else
            s.offGrid += sign;
    }
    // Neumaier's compensated summation.
    const double term = sign * x;
    const double t = s.sum + term;
    if (std::fabs(s.sum) >= std::fabs(term))
        s.compensation += (s.sum - t) + term;
    else
        s.compensation += (term - t) + s.sum;
    s.sum = t;
}

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (auto *s = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum))))
        addTerm(*s, argv[0], 1);
}

void sumInverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (auto *s = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum))))
        addTerm(*s, argv[0], -1);
}

void sumResult(sqlite3_context *ctx, bool total)
{
    auto *s = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) {
        if (total)
            sqlite3_result_double(ctx, 0.0);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (s->offGrid > 0) {
        sqlite3_result_double(ctx, s->sum + s->compensation);
        return;
    }
    if (s->reals == 0 && !total) {
        const Wide whole = s->units / 10000;
        if (whole > INT64_MAX || whole < INT64_MIN) {
            sqlite3_result_error(ctx, "integer overflow", -1);
            return;
        }
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(whole));
        return;
    }
    // Exact when the sum has at most 15 significant digits; the nearest double beyond.
    sqlite3_result_double(ctx, double(s->units) / 10000.0);
}

void sumValue(sqlite3_context *ctx) { sumResult(ctx, false); }
void totalValue(sqlite3_context *ctx) { sumResult(ctx, true); }

void addExactSums(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("SQLite driver gives no handle"));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_window_function(handle, "sum", 1, flags, nullptr, sumStep, sumValue, sumValue, sumInverse,
                                       nullptr)
            != SQLITE_OK
        || sqlite3_create_window_function(handle, "total", 1, flags, nullptr, sumStep, totalValue, totalValue,
                                          sumInverse, nullptr)
               != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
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
    clearStatements();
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
    // A new shop's database holds member data: its file (and so its log files, which SQLite
    // makes with the file's mode) is the owner's only. An existing file keeps its mode.
    if (path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        PrivateFile::create(path);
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
    addExactSums(result->m_db);
    // A confirmed booking must survive a power cut: write-ahead log, synced at every commit.
    // Both are read back; a file that cannot have them takes no bookings (begin() refuses).
    const QString mode = result->scalar(QStringLiteral("pragma journal_mode = wal")).toString();
    result->exec(QStringLiteral("pragma synchronous = full"));
    const int synchronous = result->scalar(QStringLiteral("pragma synchronous")).toInt();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 || synchronous < 2)
        result->m_notDurable = QStringLiteral("数据库文件不能使用预写日志（WAL）模式（当前为 %1），"
                                              "断电时可能丢失已确认的业务，因此不能在其上记账：%2")
                                   .arg(mode, QDir::toNativeSeparators(path));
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
    // A commit returns once it is on disk, whatever the server's default.
    result->exec(QStringLiteral("set synchronous_commit = on"));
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

void Db::clearStatements()
{
    m_statements.clear();
}

namespace {

// A plain select. Other statements without values (pragmas, transaction control, DDL) run as
// they are: PostgreSQL cannot prepare most of them.
bool isSelectText(const QString &sql)
{
    const QStringView head = QStringView(sql).trimmed().left(6);
    return head.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
}

// True while a select's rows may still be read through a copy handed out earlier.
bool resultInUse(const QSqlQuery &q)
{
    return q.isActive() && q.isSelect() && q.at() != QSql::AfterLastRow;
}

} // namespace

QSqlQuery &Db::preparedQuery(const QString &sql, std::optional<QSqlQuery> &fresh, bool &ok)
{
    auto prepareInto = [&](QSqlQuery &q) {
        // PostgreSQL: a forward-only result streams row by row and is cut short by the next
        // statement on the connection, so results are fetched whole there.
        q.setForwardOnly(m_dialect.isEmbedded());
        ok = q.prepare(sql);
        ++m_prepares;
    };
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        if (!resultInUse(it->second.query)) {
            it->second.lastUse = ++m_uses;
            ok = true;
            return it->second.query;
        }
        fresh.emplace(m_db);
        prepareInto(*fresh);
        return *fresh;
    }
    if (m_statements.size() >= statementCacheSize) {
        auto oldest = m_statements.begin();
        for (auto i = m_statements.begin(); i != m_statements.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse)
                oldest = i;
        m_statements.erase(oldest);
    }
    CachedStatement &entry = m_statements[sql];
    entry.query = QSqlQuery(m_db);
    entry.lastUse = ++m_uses;
    prepareInto(entry.query);
    if (!ok) {
        fresh.emplace(std::move(entry.query));
        m_statements.erase(sql);
        return *fresh;
    }
    return entry.query;
}

QString Db::outOfRangeMessage()
{
    return QStringLiteral("数值超出了数据库能够保存的范围，本次操作没有保存！");
}

QString Db::nulMessage()
{
    return QStringLiteral("输入的内容含有不能保存的控制字符，请删除后再试！");
}

QSqlQuery &Db::run(const QString &sql, const QVariantList &params, std::optional<QSqlQuery> &fresh, bool cache)
{
    // A NUL ends a C string: PostgreSQL refuses it and SQLite would keep a cut text.
    for (const QVariant &p : params)
        if (p.metaType() == QMetaType::fromType<QString>() && p.toString().contains(QChar(0)))
            throw DbError(nulMessage(), sql);
    bool ok = false;
    QSqlQuery *q = nullptr;
    if (cache) {
        q = &preparedQuery(sql, fresh, ok);
        if (ok) {
            for (int i = 0; i < params.size(); ++i)
                q->bindValue(i, bindable(params.at(i)));
            ok = q->exec();
        }
    } else {
        fresh.emplace(m_db);
        q = &*fresh;
        // PostgreSQL: results fetched whole, as above.
        q->setForwardOnly(m_dialect.isEmbedded());
        if (params.isEmpty()) {
            ok = q->exec(sql);
        } else {
            ok = q->prepare(sql);
            ++m_prepares;
            if (ok) {
                for (const QVariant &p : params)
                    q->addBindValue(bindable(p));
                ok = q->exec();
            }
        }
    }
    if (!ok) {
        const QSqlError error = q->lastError();
        const QString msg = errorText(error);
        if (!fresh)
            m_statements.erase(sql); // prepared against tables that may have changed since
        if (m_depth > 0)
            m_rollbackOnly = true;
        if (m_dialect.isOutOfRange(error.nativeErrorCode()))
            throw DbError(outOfRangeMessage(), sql);
        throw DbError(msg.isEmpty() ? QStringLiteral("database error") : msg, sql,
                      m_dialect.isConflict(error.nativeErrorCode()));
    }
    return *q;
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &params)
{
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, !params.isEmpty() && !isSelectText(sql));
    if (fresh)
        return std::move(*fresh);
    if (q.isSelect()) {
        // Rows the caller reads at its own pace (insert ... returning): the caller takes the
        // query, so the statement ends with it, as an unfinished one would hold its transaction.
        QSqlQuery own = std::move(q);
        m_statements.erase(sql);
        return own;
    }
    // Nothing to read: the query stays here for the next call.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QSqlQuery(q);
    QT_WARNING_POP
}

int Db::execCount(const QString &sql, const QVariantList &params)
{
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, !params.isEmpty());
    const int count = q.numRowsAffected();
    q.finish();
    return count;
}

QVariant Db::scalar(const QString &sql, const QVariantList &params)
{
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, !params.isEmpty() || isSelectText(sql));
    QVariant v;
    if (q.next())
        v = q.value(0);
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
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, !params.isEmpty() || isSelectText(sql));
    std::optional<QVariantMap> map;
    if (q.next())
        map = recordToMap(q);
    q.finish();
    return map;
}

QVector<QVariantMap> Db::rows(const QString &sql, const QVariantList &params)
{
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, !params.isEmpty() || isSelectText(sql));
    QVector<QVariantMap> result;
    while (q.next())
        result.append(recordToMap(q));
    q.finish();
    return result;
}

void Db::select(const QString &sql, const QVariantList &params, const std::function<void(QSqlQuery &)> &read)
{
    std::optional<QSqlQuery> fresh;
    QSqlQuery &q = run(sql, params, fresh, true);
    try {
        read(q);
    } catch (...) {
        q.finish();
        throw;
    }
    q.finish();
}

void Db::begin()
{
    if (m_depth == 0) {
        if (!m_notDurable.isEmpty())
            throw DbError(m_notDurable);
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
        const QSqlError error = q.lastError();
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
        throw DbError(errorText(error), {}, m_dialect.isConflict(error.nativeErrorCode()));
    }
    ++m_commits;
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

namespace {

Q_LOGGING_CATEGORY(retryLog, "lanxi.booking", QtWarningMsg)

// Bookings running inside retryConflicts on this thread.
thread_local int retryDepth = 0;

} // namespace

void retryConflictsOf(Db &db, const std::function<void()> &work)
{
    if (retryDepth > 0 || db.inTransaction()) {
        work();
        return;
    }
    ++retryDepth;
    const auto leave = qScopeGuard([] { --retryDepth; });
    for (int attempt = 1;; ++attempt) {
        const quint64 commits = db.commits();
        try {
            work();
            return;
        } catch (const DbError &e) {
            if (!e.isConflict() || attempt >= bookingAttempts || db.inTransaction() || db.commits() != commits)
                throw;
            qCInfo(retryLog, "booking attempt %d of %d lost a conflict and runs again: %s", attempt, bookingAttempts,
                   qPrintable(e.message()));
        }
        // The other booking goes first; a random pause keeps two losers from meeting again.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 20) * attempt);
    }
}

int takeInIdOrder(int count, const std::function<qint64(int)> &idOf, const std::function<bool(int)> &take)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return idOf(a) < idOf(b); });
    int failed = -1;
    for (const int i : std::as_const(order))
        if (!take(i) && (failed < 0 || i < failed))
            failed = i;
    return failed;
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

} } // namespace lanxi::core
