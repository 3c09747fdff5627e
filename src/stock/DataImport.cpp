/*
 * Imports spreadsheet rows into one of three tables chosen by caption. plan matches the sheet's
 * header row to the table's schema columns by name, ignoring case, and leaves out auto-number and
 * id columns. run converts each data row cell by cell through convert and the per-kind parsers,
 * then inserts the rows as multi-row batches inside one transaction. A cell that fails to convert,
 * or an insert the database rejects, throws the same Refusal. A progress callback returning false
 * stops the import. In both cases the commit, which comes only after the last row, is never
 * reached. rowsOf and columnsOf describe the target table for display.
 */
#include "stock/DataImport.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "members/MemberLookup.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lanxi::stock {

namespace {

// Unknown names give nullptr: plan turns that into a refusal and columnsOf into an empty list.
const TableDef *tableDef(const QString &table)
{
    for (const TableDef &t : schemaTables())
        if (QString::fromUtf8(t.name) == table)
            return &t;
    return nullptr;
}

// Every cell or insert failure shows the same errorMessage. The sheet row and column are not
// named.
[[noreturn]] void refuse()
{
    throw Refusal(DataImport::errorMessage(), Refusal::Box::Warning);
}

// A numeric cell is first formatted with Money::decimals places and then parsed like text. Values
// that are not finite, or of magnitude 1e15 or more, are refused before formatting.
std::optional<QVariant> decimal(const QVariant &cell, ColumnKind kind)
{
    QString text;
    if (cell.typeId() == QMetaType::Double) {
        const double d = cell.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 1e15)
            return std::nullopt;
        text = QString::number(d, 'f', Money::decimals);
    } else {
        text = cellText(cell).trimmed();
    }
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        return std::nullopt;
    // The limit is 10 to the power decimalDigits(kind), in Money units. Example: with 4 digits,
    // 9999 units pass and 10000 or -10000 are refused.
    std::int64_t limit = 1;
    for (int i = 0; i < decimalDigits(kind); ++i)
        limit *= 10;
    if (m->units() >= limit || m->units() <= -limit)
        return std::nullopt;
    return m->toVariant();
}

// A numeric cell must be integral: 3.0 passes and 3.5 is refused. Text goes through toLongLong, so
// the text "3.0" is refused. Both paths must also fit in qint32.
std::optional<QVariant> whole(const QVariant &cell)
{
    qint64 n = 0;
    if (cell.typeId() == QMetaType::Double) {
        const double d = cell.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 2147483647.0)
            return std::nullopt;
        n = qint64(d);
    } else {
        bool ok = false;
        n = cellText(cell).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return QVariant(int(n));
}

std::optional<QVariant> date(const QVariant &cell)
{
    QDate d;
    if (cell.typeId() == QMetaType::Double) {
        // A spreadsheet date: days since 1899-12-30.
        const double serial = cell.toDouble();
        // The time of day is dropped by floor. Example: serial 1.75 gives 1899-12-31.
        if (std::isfinite(serial) && serial >= 1 && serial < 2958466)
            d = QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
    } else {
        QString text = cellText(cell).trimmed();
        // A date and time ("2024-03-01 10:00", "2024-03-01T10:00:00"): the date.
        const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
        if (cut > 0)
            text.truncate(cut);
        // The formats are tried in order and the first valid date wins, so "20240301" is reached
        // only after the dashed and slashed forms fail.
        for (const char *format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
            d = QDate::fromString(text, QString::fromLatin1(format));
            if (d.isValid())
                break;
        }
    }
    if (!d.isValid())
        return std::nullopt;
    return QVariant(d);
}

std::optional<QVariant> time(const QVariant &cell)
{
    QTime t;
    if (cell.typeId() == QMetaType::Double) {
        const double day = cell.toDouble();
        if (std::isfinite(day) && day >= 0) {
            // The fractional part of the day becomes seconds. Example: 0.5 gives 43200 s, which is
            // 12:00. A fraction that rounds up to 86400 wraps to 00:00. Negative values leave t
            // invalid.
            const int seconds = int(std::lround((day - std::floor(day)) * 86400.0)) % 86400;
            t = QTime(0, 0).addSecs(seconds);
        }
    } else {
        const QString text = cellText(cell).trimmed();
        for (const char *format : {"hh:mm:ss", "h:mm:ss", "h:mm"}) {
            t = QTime::fromString(text, QString::fromLatin1(format));
            if (t.isValid())
                break;
        }
    }
    if (!t.isValid())
        return std::nullopt;
    return QVariant(t);
}

std::optional<QVariant> yesNo(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Bool)
        return QVariant(cell.toBool());
    // Matching ignores case after trimming, so " YES " counts as true. Any other text is refused.
    const QString text = cellText(cell).trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes")
        || text == QStringLiteral("是"))
        return QVariant(true);
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no")
        || text == QStringLiteral("否"))
        return QVariant(false);
    return std::nullopt;
}

} // namespace

const QStringList &DataImport::targetCaptions()
{
    // Index i of these captions pairs with index i of the table list in tableOf.
    static const QStringList captions{QStringLiteral("销售商品表"), QStringLiteral("租赁商品表"), QStringLiteral("会员资料表")};
    return captions;
}

QString DataImport::tableOf(const QString &caption)
{
    static const QStringList tables{QStringLiteral("销售商品"), QStringLiteral("租赁商品"), QStringLiteral("会员管理")};
    const qsizetype i = targetCaptions().indexOf(caption);
    // An unknown caption gives an empty table name.
    return i < 0 ? QString() : tables.at(i);
}

GridQuery DataImport::rowsOf(const QString &table)
{
    GridQuery q;
    // The member table shows only members::shownColumns and is ordered by card number. The other
    // tables show all columns ordered by id.
    const bool members = table == QStringLiteral("会员管理");
    q.sql = QStringLiteral("select %1 from %2").arg(members ? members::shownColumns() : QStringLiteral("*"), Dialect::quote(table));
    q.orderBy = members ? QStringLiteral("\"会员卡号\"") : QStringLiteral("\"id\"");
    q.tieBreak = q.orderBy;
    return q;
}

QStringList DataImport::columnsOf(const QString &table)
{
    QStringList out;
    if (const TableDef *t = tableDef(table))
        for (const ColumnDef &c : t->columns)
            out << QString::fromUtf8(c.name);
    return out;
}

DataImport::Plan DataImport::plan(const QString &table, const QStringList &heads)
{
    Plan p;
    p.table = table;
    const TableDef *t = tableDef(table);
    if (!t)
        throw Refusal(noMatchMessage(), Refusal::Box::Warning);
    for (const ColumnDef &c : t->columns) {
        const QString name = QString::fromUtf8(c.name);
        // Id and auto-number columns are left to the database, even when the sheet has a header
        // for them.
        if (c.kind == ColumnKind::AutoNumber || name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        // A rental copy comes in on the shelf unless the sheet says otherwise.
        const QVariant whenEmpty = table == QStringLiteral("租赁商品") && name == QStringLiteral("状态")
                                       ? QVariant(QStringLiteral("待租"))
                                       : QVariant();
        int sheetColumn = -1;
        for (int i = 0; i < heads.size(); ++i)
            if (heads.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                sheetColumn = i;
                break;
            }
        if (sheetColumn < 0 && !whenEmpty.isValid())
            continue;
        p.columns << name;
        p.sheetColumns << sheetColumn;
        p.kinds << c.kind;
        p.zeroWhenEmpty << c.zeroNotNull;
        p.whenEmpty << whenEmpty;
    }
    // The import is refused when no column matched any header. Example: a 租赁商品 sheet whose only
    // kept column is the 状态 default.
    if (p.columns.isEmpty() || std::all_of(p.sheetColumns.cbegin(), p.sheetColumns.cend(), [](int c) { return c < 0; }))
        throw Refusal(noMatchMessage(), Refusal::Box::Warning);
    return p;
}

std::optional<QVariant> DataImport::convert(const QVariant &cell, ColumnKind kind, bool zeroWhenEmpty)
{
    // Empty means an invalid cell, or blank text for any kind other than Text; a Text column keeps
    // blank text as it is. With zeroWhenEmpty set, a Number column gets 0 and every other kind
    // gets a zero Money.
    if (!cell.isValid() || (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty()
                            && kind != ColumnKind::Text)) {
        if (!zeroWhenEmpty)
            return QVariant();
        return kind == ColumnKind::Number ? QVariant(0) : Money().toVariant();
    }
    switch (kind) {
    case ColumnKind::Text: return QVariant(cellText(cell));
    case ColumnKind::Number: return whole(cell);
    case ColumnKind::Money:
    case ColumnKind::Factor:
    case ColumnKind::Percent: return decimal(cell, kind);
    case ColumnKind::Date: return date(cell);
    case ColumnKind::Time: return time(cell);
    case ColumnKind::YesNo: return yesNo(cell);
    // AutoNumber never enters a plan. If it did, it would fall through to nullopt and be refused.
    case ColumnKind::AutoNumber: break;
    }
    return std::nullopt;
}

std::optional<int> DataImport::run(Db &db, const QString &table, const Sheet &sheet, const Progress &progress)
{
    const Plan p = plan(table, sheet.heads());
    // Row 0 holds the headers, so data rows run from 1 to lastRow()-1.
    const int total = std::max(0, sheet.lastRow() - 1);
    const int width = int(p.columns.size());
    // Rows go in batches of one statement each; the statements are prepared once.
    const int batch = std::clamp(4000 / width, 1, 250);
    QStringList quoted;
    for (const QString &c : p.columns)
        quoted << Dialect::quote(c);
    const QString head = QStringLiteral("insert into %1 (%2) values ").arg(Dialect::quote(table), quoted.join(QStringLiteral(", ")));
    const QString oneRow = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
    QString fullSql;

    Transaction tx(db);
    QVariantList values;
    int done = 0;
    const auto flush = [&](int rows) {
        if (rows == 0)
            return;
        QString sql;
        // The text of a full batch is built once and reused. Only the final, shorter batch builds
        // its own text.
        if (rows == batch && !fullSql.isEmpty()) {
            sql = fullSql;
        } else {
            sql = head + QStringList(rows, oneRow).join(QStringLiteral(", "));
            if (rows == batch)
                fullSql = sql;
        }
        try {
            db.exec(sql, values);
        } catch (const DbError &) {
            refuse(); // a duplicate number or a value the column cannot hold
        }
        values.clear();
    };
    int pending = 0;
    for (int r = 1; r < sheet.lastRow(); ++r) {
        const QVector<QVariant> cells = sheet.row(r);
        for (int i = 0; i < width; ++i) {
            const int c = p.sheetColumns.at(i);
            // An unmatched column (-1), or a row shorter than the column index, passes an invalid
            // QVariant, which counts as empty.
            std::optional<QVariant> v = convert(c >= 0 && c < cells.size() ? cells.at(c) : QVariant(), p.kinds.at(i),
                                                p.zeroWhenEmpty.at(i));
            if (!v)
                refuse();
            // The default also replaces a value that converted to null or to blank text.
            if (p.whenEmpty.at(i).isValid() && (v->isNull() || v->toString().trimmed().isEmpty()))
                v = p.whenEmpty.at(i);
            values << *v;
        }
        // Progress is reported after every full batch and once more at the end. A false answer
        // returns nullopt before commit.
        if (++pending == batch) {
            flush(pending);
            done += pending;
            pending = 0;
            if (progress && !progress(done, total))
                return std::nullopt;
        }
    }
    flush(pending);
    done += pending;
    if (progress && !progress(done, total))
        return std::nullopt;
    tx.commit();
    // The result is the number of data rows inserted.
    return done;
}

} // namespace lanxi::stock
