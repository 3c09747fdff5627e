// The "contains" lookups: the rows found through the trigram index are those the plain like
// finds, for awkward texts, after changes to the rows, and after the upgrade of an older shop.

#include "TestDb.h"
#include "core/Schema.h"

#include <QTest>
#include "Namespaces.h"

namespace {

const QStringList names{QStringLiteral("Matrix Reloaded"), QStringLiteral("matrix 黑客帝国"), QStringLiteral("O'Brien's 100% 真"),
                        QStringLiteral("a_b 50%"), QStringLiteral("金庸全集 第一卷"), QStringLiteral("金庸"),
                        QStringLiteral("MATRIX"), QStringLiteral("ab"), QStringLiteral("x%y_z")};

void addGoods(Db &db)
{
    for (int i = 0; i < names.size(); ++i)
        db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "名称拼音") values (?, ?, ?))",
                {QStringLiteral("G%1").arg(1000 + i), names.at(i), names.at(i).toUpper()});
    // Series copies, a lower-case number, one whose lower case may be longer (İ), an empty and
    // no number, several rows in one statement.
    db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称") values ('G1004-1', 's'), ('g1004-2', 's'),
               ('BİG\7', 's'), ('', 's'), (null, 's'))");
    // The highest code point inside a number: still within its range of suffixes.
    db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称") values (?, 's'))", {QStringLiteral("K\U0010FFFF9")});
}

// PostgreSQL: the suffix table holds every suffix of every lower-cased number, no more.
void checkSuffixes(Db &db)
{
    if (db.isEmbedded())
        return;
    const auto count = [&](const char *sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); };
    QCOMPARE(count(R"(select count(*) from "后缀_租赁商品_商品编号")"),
             count(R"(select coalesce(sum(length(lower("商品编号"))), 0) from "租赁商品")"));
    QCOMPARE(count(R"(select count(*) from "后缀_租赁商品_商品编号" s where not exists
                      (select 1 from "租赁商品" c where c."id" = s."id" and strpos(lower(c."商品编号"), s."后缀") > 0))"),
             0);
}

QList<int> idsWhere(Db &db, const QString &where, const QVariantList &params)
{
    QList<int> ids;
    for (const QVariantMap &row : db.rows(QStringLiteral(R"(select "id" from "租赁商品" where %1 order by "id")").arg(where), params))
        ids << row.value("id").toInt();
    return ids;
}

QList<int> plainLike(Db &db, const QString &column, const QString &text)
{
    return idsWhere(db, Dialect::quote(column) + QLatin1Char(' ') + db.dialect().likeOperator() + QStringLiteral(" ?"),
                    {QLatin1Char('%') + text + QLatin1Char('%')});
}

QList<int> contains(Db &db, const QString &column, const QString &text)
{
    const SqlCondition c = db.dialect().contains(QStringLiteral("租赁商品"), QStringLiteral(R"("id")"), column,
                                                 Dialect::quote(column), text);
    return idsWhere(db, c.sql, c.params);
}

const QStringList texts{QStringLiteral("matrix"), QStringLiteral("MaTrIx"), QStringLiteral("atr"), QStringLiteral("'"),
                        QStringLiteral("O'Brien"), QStringLiteral("100%"), QStringLiteral("%"), QStringLiteral("_"),
                        QStringLiteral("a_b"), QStringLiteral("x%y"), QStringLiteral("金庸"), QStringLiteral("金庸全"),
                        QStringLiteral("全集 第"), QStringLiteral("黑客帝国"), QStringLiteral("a"), QStringLiteral("ab"),
                        QStringLiteral("G10"), QStringLiteral("G1004"), QStringLiteral("g1004-"), QStringLiteral("-2"),
                        QStringLiteral("İ"), QStringLiteral("i"), QStringLiteral("\\"), QStringLiteral("İG\\7"),
                        QStringLiteral("k"), QStringLiteral("K"),
                        QStringLiteral("none"), QString()};

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

    static void compareAll(Db &db)
    {
        for (const QString &column : {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("名称拼音")})
            for (const QString &text : texts) {
                const QList<int> expected = plainLike(db, column, text);
                if (contains(db, column, text) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 contains [%2]").arg(column, text)));
            }
    }

private slots:
    void sameRowsAsLike_data() { testdb::addEngineRows(); }
    void sameRowsAsLike()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        addGoods(db);
        compareAll(db);
        checkSuffixes(db);
        QCOMPARE(contains(db, "商品名称", "matrix").size(), 3);
        QCOMPARE(contains(db, "商品编号", "G1004").size(), 3);
        // Changed, renamed and deleted rows are found by their present text only.
        db.exec(R"(update "租赁商品" set "商品名称" = ? where "商品编号" = ?)", {"Speed", "G1000"});
        db.exec(R"(update "租赁商品" set "商品编号" = ? where "商品编号" = ?)", {"Z9", "G1001"});
        db.exec(R"(delete from "租赁商品" where "商品编号" = ?)", {"G1006"});
        db.exec(R"(update "租赁商品" set "商品价格" = ? where "商品编号" = ?)", {12, "G1002"});
        db.exec(R"(update "租赁商品" set "商品编号" = null where "商品编号" = ?)", {"g1004-2"});
        db.exec(R"(delete from "租赁商品" where "商品编号" in (?, ?))", {"G1007", "G1008"});
        compareAll(db);
        checkSuffixes(db);
        QCOMPARE(contains(db, "商品名称", "matrix").size(), 1);
        QCOMPARE(contains(db, "商品编号", "Z9").size(), 1);
        QCOMPARE(contains(db, "商品编号", "G1004").size(), 2);
    }

    // A shop made before the index: the upgrade builds it over the rows already there.
    void upgradeIndexesExistingRows_data() { testdb::addEngineRows(); }
    void upgradeIndexesExistingRows()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        if (db.isEmbedded()) {
            for (const char *t : {"search_租赁商品_insert", "search_租赁商品_update", "search_租赁商品_delete",
                                  "search_会员管理_insert", "search_会员管理_update", "search_会员管理_delete"})
                db.exec(QStringLiteral("drop trigger %1").arg(Dialect::quote(QString::fromUtf8(t))));
            db.exec(R"(drop table "检索_租赁商品")");
            db.exec(R"(drop table "检索_会员管理")");
        } else {
            for (const char *i : {"trgm_租赁商品_商品编号", "trgm_租赁商品_商品名称", "trgm_租赁商品_名称拼音",
                                  "trgm_会员管理_会员卡号", "trgm_会员管理_会员姓名"})
                db.exec(QStringLiteral("drop index %1").arg(Dialect::quote(QString::fromUtf8(i))));
            // As after restoring a backup from before the suffixes: the table left behind with
            // the rows of before, and no triggers.
            for (const char *t : {"_insert", "_delete", "_update"})
                db.exec(QStringLiteral(R"(drop function "后缀_租赁商品_商品编号%1"() cascade)").arg(QLatin1String(t)));
            db.exec(R"(insert into "后缀_租赁商品_商品编号" ("id", "后缀") values (1, 'old'), (999, 'g1000'))");
        }
        db.exec(db.dialect().writeVersionSql(2));
        addGoods(db);
        Schema::migrate(db);
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        compareAll(db);
        checkSuffixes(db);
        QCOMPARE(contains(db, "商品名称", "金庸全").size(), 1);
        // The upgraded shop's triggers keep the suffixes in step.
        db.exec(R"(update "租赁商品" set "商品编号" = ? where "商品编号" = ?)", {"Q-77", "G1000"});
        QCOMPARE(contains(db, "商品编号", "q-7").size(), 1);
        checkSuffixes(db);
        if (!db.isEmbedded()) {
            // One index per searched column of every table, the dropped ones made again.
            int searched = 0;
            for (const TableDef &t : schemaTables())
                searched += int(t.searched.size());
            QCOMPARE(db.scalar(R"(select count(*) from pg_indexes where schemaname = current_schema() and indexname like 'trgm\_%')").toInt(),
                     searched);
        }
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
