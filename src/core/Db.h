#pragma once
// The shop database connection: bound parameters only, errors as exceptions, one Dialect.

#include "core/DbError.h"
#include "core/Dialect.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace lanxi { inline namespace core {

struct PostgresParams {
    QString host;     // host name or address; empty for the local socket
    int port = 0;     // 0 for the default port
    QString user;
    QString password;
    QString database;
    QString options;  // extra libpq connection options, for example "options='-c search_path=x'"

    // "host" or "host:port" as kept in the profile key sn.
    static void splitHostPort(const QString &sn, QString &host, int &port);
};

class Db {
public:
    // Opens (creating when missing) the SQLite file: WAL mode synced at every commit, a busy
    // timeout, sum() and total() exact for amounts. Throws DbError when the file cannot be
    // opened; a file that cannot be in WAL mode opens, but begin() refuses to book on it.
    static std::unique_ptr<Db> openSqlite(const QString &path);
    // Opens a PostgreSQL database, each commit waiting for the server's disk (synchronous_commit).
    // Throws DbError when the server cannot be reached.
    static std::unique_ptr<Db> openPostgres(const PostgresParams &params);
    // The messages of a value its column cannot hold, and of a text with a NUL character
    // (refused before it reaches the database).
    static QString outOfRangeMessage();
    static QString nulMessage();

    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    const Dialect &dialect() const { return m_dialect; }
    bool isEmbedded() const { return m_dialect.isEmbedded(); }
    QSqlDatabase &connection() { return m_db; }
    QString connectionName() const { return m_name; }
    // A new connection to the same database.
    std::unique_ptr<Db> openAnother() const;
    // The server, user and database of a PostgreSQL connection.
    PostgresParams postgresParams() const { return m_pg; }
    // The file of a SQLite connection.
    QString sqlitePath() const { return m_sqlitePath; }

    // Runs one statement with its values bound in order to the `?` placeholders.
    // Money values (Money::toVariant) are bound as exact decimals; QDate as yyyy-MM-dd; QTime as hh:mm:ss.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // Rows affected by a command.
    int execCount(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // First row by column name, or nullopt.
    std::optional<QVariantMap> row(const QString &sql, const QVariantList &params = {});
    // All rows by column name.
    QVector<QVariantMap> rows(const QString &sql, const QVariantList &params = {});
    // Runs a select from the prepared statements and hands its query to `read`, which reads
    // as many rows as it wants; the statement is finished when `read` returns or throws, so
    // the query never leaves this call (grid pages, export chunks).
    void select(const QString &sql, const QVariantList &params, const std::function<void(QSqlQuery &)> &read);

    // Statements are prepared once per connection and kept by their SQL text (at most
    // statementCacheSize of them, the least recently used dropped first): those with bound
    // values, and the selects read through scalar, row, rows and select. Rows handed out by exec()
    // (a select, insert ... returning) come in a query of the caller's own, as the caller may
    // stop reading halfway; a statement whose earlier result is still being read gets a fresh
    // query too.
    static constexpr int statementCacheSize = 128;
    // Statements prepared on this connection so far.
    int preparedCount() const { return m_prepares; }
    // Drops the prepared statements, for example after the tables changed.
    void clearStatements();

    // Converts one parameter value the way exec binds it.
    QVariant bindable(const QVariant &value) const;

    // Transactions: use the Transaction guard below. Nested begin() calls join the outer one.
    // begin() throws DbError on a SQLite file that could not be put into WAL mode.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Outermost transactions committed on this connection so far.
    quint64 commits() const { return m_commits; }

private:
    Db(QSqlDatabase db, QString name, Dialect::Engine engine);
    struct CachedStatement {
        QSqlQuery query;
        quint64 lastUse = 0;
    };
    // A prepared query for the SQL text, from the cache when one there is free.
    QSqlQuery &preparedQuery(const QString &sql, std::optional<QSqlQuery> &fresh, bool &ok);
    // Runs the statement, from the cache when `cache`; `fresh` holds the query when it is not
    // the cached one. Throws DbError.
    QSqlQuery &run(const QString &sql, const QVariantList &params, std::optional<QSqlQuery> &fresh, bool cache);
    std::unordered_map<QString, CachedStatement> m_statements;
    quint64 m_uses = 0;
    int m_prepares = 0;
    QSqlDatabase m_db;
    QString m_name;
    Dialect m_dialect;
    PostgresParams m_pg;
    QString m_sqlitePath;
    int m_depth = 0;
    quint64 m_commits = 0;
    bool m_rollbackOnly = false;
    QString m_notDurable; // why this connection takes no bookings; empty when it does
};

// Commits when commit() is called; rolls back when it goes out of scope first (an exception).
class Transaction {
public:
    explicit Transaction(Db &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Db &m_db;
    bool m_done = false;
};

// Runs a booking, a function that opens its own transaction. When the database broke it off for
// a conflict with another connection (DbError::isConflict), which rolled it back, it runs again
// after a short random pause, at most bookingAttempts times in all; then the conflict goes on.
// Other errors and refusals go straight through. It runs once only when a transaction is open
// around it (that one is lost with the error), inside another retryConflicts on this thread
// (the outer one runs it again), and it is not run again once it committed. Gives the
// booking's result.
inline constexpr int bookingAttempts = 5;
void retryConflictsOf(Db &db, const std::function<void()> &work);

template <class F>
auto retryConflicts(Db &db, F &&work) -> std::invoke_result_t<F &>
{
    using Result = std::invoke_result_t<F &>;
    if constexpr (std::is_void_v<Result>) {
        retryConflictsOf(db, work);
    } else {
        std::optional<Result> result;
        retryConflictsOf(db, [&] { result.emplace(work()); });
        return std::move(*result);
    }
}

// The one lock order of a booking that touches several goods or copies: runs `take` for the
// positions 0..count-1 in ascending `idOf(position)`, positions of one id in their order, and
// gives the first position, in position order, whose `take` returned false (-1 when none), so
// that a refusal names the line it would name in list order.
int takeInIdOrder(int count, const std::function<qint64(int)> &idOf, const std::function<bool(int)> &take);

} } // namespace lanxi::core
