// Fuzz target: the condition builder with any field, operator, value and connector; every
// condition it composes must run as it is on the database.

#include "core/Condition.h"
#include "core/Db.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// One database built once for the whole run: the schema plus one goods row, so every composed
// query runs against real columns and a real row. db is declared after dir, so it is destroyed
// first.
struct Shop {
    Shop()
    {
        db = Db::openSqlite(dir.filePath(QStringLiteral("database.db")));
        Schema::create(*db);
        db->exec(QStringLiteral(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "销售价格", "进货日期")
                                   values ('690', '大话西游', 3, 12.5, '2026-01-02'))"));
    }
    QTemporaryDir dir;
    std::unique_ptr<Db> db;
};

Shop &shop()
{
    // Built on the first call; LLVMFuzzerInitialize makes that call before any input arrives.
    static Shop s;
    return s;
}

QString pick(FuzzedDataProvider &in, const QStringList &choices)
{
    // The range includes choices.size(), one past the list, which selects free text instead; for
    // example, 4 choices give 0..4, and 4 reads up to 16 bytes. This lets fields, operators and
    // connectors from outside the builder's lists reach it.
    const int i = in.ConsumeIntegralInRange<int>(0, int(choices.size()));
    if (i < choices.size())
        return choices[i];
    const std::string s = in.ConsumeRandomLengthString(16);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Kept alive for the whole run, since the builder and the database are used across all inputs.
    static QCoreApplication app(*argc, *argv);
    shop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using query::ConditionBuilder;
    FuzzedDataProvider in(data, size);
    Db &db = *shop().db;
    ConditionBuilder b;
    // "no such" is offered as a text field although the table has no such column.
    const QStringList text{"商品编号", "商品名称", "商品类型", "no such"};
    const QStringList number{"库存总量", "销售价格", "进货数量"};
    const QStringList dates{"进货日期"};
    // The sort list includes a name with a double quote in it.
    b.setFields(db, QStringLiteral("销售商品"), text, number, dates, {"商品编号", "库存总量", "x\"y"});
    const int rows = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < rows; ++i) {
        const QString connector = pick(in, ConditionBuilder::connectors());
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: {
            const QString field = pick(in, text), op = pick(in, ConditionBuilder::textOperators());
            const std::string v = in.ConsumeRandomLengthString(24);
            b.addText(field, op, QString::fromUtf8(v.data(), qsizetype(v.size())), connector);
            break;
        }
        case 1: {
            const QString field = pick(in, number), op = pick(in, ConditionBuilder::compareOperators());
            const std::string v = in.ConsumeRandomLengthString(24);
            b.addNumber(field, op, QString::fromUtf8(v.data(), qsizetype(v.size())), connector);
            break;
        }
        case 2: {
            const QString field = pick(in, dates), op = pick(in, ConditionBuilder::compareOperators());
            b.addDate(field, op, QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(-1, 4000000)), connector);
            break;
        }
        default:
            b.addSort(pick(in, b.sortFields()), in.ConsumeBool());
            break;
        }
    }
    if (rows > 0 && in.ConsumeBool())
        b.removeAt(in.ConsumeIntegralInRange<int>(-1, rows));
    const auto c = b.compose();
    // nullopt means the builder refused the input, which is not a failure.
    if (!c)
        return 0;
    // Each query runs twice: wrapped as a subquery in a count, and on its own with its order by
    // clause.
    const GridQuery q = c->gridQuery(QStringLiteral("销售商品"), QStringLiteral("\"id\""), QStringLiteral("\"id\""));
    try {
        db.rows(QStringLiteral("select count(*) from (%1) t").arg(q.sql), q.params);
        db.rows(q.sql + QStringLiteral(" order by ") + q.orderBy, q.params);
    } catch (const DbError &e) {
        if (e.message() == Db::nulMessage())
            return 0; // a NUL typed in a value: refused with its message before it reaches the database
        std::abort(); // the builder composed SQL the database refuses
    }
    return 0;
}
