// The shop schema on both engines: tables and columns, keys, counters, autonumbers, money,
// dates and the dialect's functions.

#include "TestDb.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Schema.h"

#include <QTest>
#include "Namespaces.h"

// Runs each schema test once per engine row from testdb::addEngineRows, each on a testdb::Fresh
// database. The tests build the schema from the schemaTables() declarations and compare what the
// engine reports against them, then check keys, column defaults, autonumbers, exact money, dates,
// dialect functions, transactions and the upgrades from older versions. The static helpers read
// the catalogue through the dialect's listing queries and turn a DbError into a bool, so most
// slots stay engine-neutral; only the upgrade and work-table tests query sqlite_master or the
// PostgreSQL catalogue directly. Schema::migrate is tested by taking a created schema back to an
// older state by hand and writing the older version number.
class TestSchema : public QObject {
    Q_OBJECT

private:
    // Takes the first column of each row from the dialect's table listing and sorts the names, so
    // the comparison does not depend on the order in which an engine lists its tables.
    static QStringList tableNames(Db &db)
    {
        QStringList names;
        for (const QVariantMap &r : db.rows(db.dialect().listTablesSql()))
            names << r.first().toString();
        names.sort();
        return names;
    }
    // The names are left unsorted, so the order the dialect's column listing returns must match
    // the declaration order in schemaTables().
    static QStringList columnNames(Db &db, const QString &table)
    {
        QStringList names;
        for (const QVariantMap &r : db.rows(db.dialect().listColumnsSql(), {table}))
            names << r.first().toString();
        return names;
    }
    // Returns true only when exec throws DbError; a statement that succeeds gives false and its
    // effects stay, and any other exception passes through.
    static bool fails(Db &db, const QString &sql, const QVariantList &params = {})
    {
        try {
            db.exec(sql, params);
        } catch (const DbError &) {
            return true;
        }
        return false;
    }

private slots:
    // Each _data slot adds one row per engine, with the engine column that its test fetches.
    void tablesAndColumns_data() { testdb::addEngineRows(); }
    void tablesAndColumns()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        // A fresh database is empty and reports version 0 until create writes
        // Schema::currentVersion.
        QVERIFY(Schema::isEmpty(db));
        QCOMPARE(Schema::version(db), 0);
        Schema::create(db);
        QVERIFY(!Schema::isEmpty(db));
        QCOMPARE(Schema::version(db), Schema::currentVersion);

        QStringList expected;
        for (const TableDef &t : schemaTables())
            expected << QString::fromUtf8(t.name);
        expected.sort();
        // The table count is pinned at 50, so that a table missing from the declarations cannot
        // pass just because the created tables match it.
        QCOMPARE(expected.size(), 50);
        QCOMPARE(tableNames(db), expected);

        for (const TableDef &t : schemaTables()) {
            QStringList cols;
            for (const ColumnDef &c : t.columns)
                cols << QString::fromUtf8(c.name);
            QCOMPARE(columnNames(db, QString::fromUtf8(t.name)), cols);
        }
        // A few tables spelled out, so that a slip in the description cannot hide.
        QCOMPARE(columnNames(db, QStringLiteral("会员租赁")),
                 QStringList({"会员卡号", "商品编号", "mainid", "租出日期", "应还日期", "押金", "租金", "每天租金",
                              "超期租金", "付款方式", "操作员", "时间"}));
        QCOMPARE(columnNames(db, QStringLiteral("考勤日志")),
                 QStringList({"编号", "日期", "时间", "操作员", "操作内容", "结果"}));
        QCOMPARE(columnNames(db, QStringLiteral("采购退货")).mid(0, 5),
                 QStringList({"id", "商品编号", "商品名称", "商品类型", "退货数量"}));
        const QStringList operators = columnNames(db, QStringLiteral("管理员"));
        // The operator table has 100 columns, with 用户名 first and the reservation right 会员预约 last.
        QCOMPARE(operators.size(), 100);
        QCOMPARE(operators.first(), QStringLiteral("用户名"));
        QCOMPARE(operators.last(), QStringLiteral("会员预约"));

        // The one-row tables a shop starts with.
        QCOMPARE(db.scalar(R"(select count(*) from "系统信息")").toInt(), 1);
        // create also inserts one row into each of these tables, so a new shop starts with them
        // filled; in 会员密码功能 the 会员租赁 flag starts false.
        QCOMPARE(db.scalar(R"(select count(*) from "零租号")").toInt(), 1);
        const auto pw = db.row(R"(select * from "会员密码功能")");
        QVERIFY(pw);
        QCOMPARE(pw->value("会员租赁").toBool(), false);
    }

    void keysAndCounters_data() { testdb::addEngineRows(); }
    void keysAndCounters()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);

        const QString member = R"(insert into "会员管理" ("会员卡号", "会员姓名") values (?, ?))";
        db.exec(member, {"0001", "张三"});
        // The second insert reuses card 0001, so the card number must be unique.
        QVERIFY(fails(db, member, {"0001", "李四"}));
        const auto m = db.row(R"(select * from "会员管理" where "会员卡号" = ?)", {"0001"});
        QVERIFY(m);
        // Balance columns left out of the insert come back as zero, not null, so Money reads each
        // of them as Money().
        for (const char *c : {"卡内金额", "欠帐金额", "会员积分"}) {
            QVERIFY2(!m->value(c).isNull(), c);
            QCOMPARE(Money::fromVariant(m->value(c)), Money());
        }
        // An explicitly bound null for 卡内金额 is rejected, so a null cannot take the place of the
        // zero default.
        QVERIFY(fails(db, R"(insert into "会员管理" ("会员卡号", "卡内金额") values (?, ?))",
                      {"0002", QVariant(QMetaType::fromType<double>())}));

        // Goods numbers repeat freely; type names and member-type/goods-type pairs do not.
        const QString goods = R"(insert into "销售商品" ("商品编号", "商品名称") values (?, ?))";
        // Two goods share number 690, so goods numbers carry no unique key.
        db.exec(goods, {"690", "甲"});
        db.exec(goods, {"690", "乙"});
        QCOMPARE(db.scalar(R"(select "库存总量" from "销售商品" where "商品名称" = ?)", {"乙"}).toInt(), 0);
        // Both rows are inserted by one statement, so the whole insert fails on the repeated type
        // name.
        QVERIFY(fails(db, R"(insert into "商品类型" ("类型名称") values ('DVD'), ('DVD'))"));
        db.exec(R"(insert into "会员设置" ("会员类型", "商品类型") values (?, ?))", {"金卡", "DVD"});
        db.exec(R"(insert into "会员设置" ("会员类型", "商品类型") values (?, ?))", {"银卡", "DVD"});
        // Only the exact pair 金卡/DVD repeats here; 银卡/DVD was accepted because one half differed.
        QVERIFY(fails(db, R"(insert into "会员设置" ("会员类型", "商品类型") values (?, ?))", {"金卡", "DVD"}));

        db.exec(R"(insert into "租赁商品" ("商品编号") values (?))", {"A1"});
        // The usage counters 租出次数 and 累计借阅数量 start at 0 when the insert leaves them out.
        QCOMPARE(db.scalar(R"(select "租出次数" from "租赁商品")").toInt(), 0);
        db.exec(R"(insert into "包月会员" ("会员卡号") values (?))", {"0001"});
        QCOMPARE(db.scalar(R"(select "累计借阅数量" from "包月会员")").toInt(), 0);
    }

    void autonumbersAreNeverReused_data() { testdb::addEngineRows(); }
    void autonumbersAreNeverReused()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // returning hands back the new 编号 from the insert itself on both engines.
        const QString insert = R"(insert into "考勤日志" ("操作员") values (?) returning "编号")";
        const int first = db.scalar(insert, {"a"}).toInt();
        const int second = db.scalar(insert, {"a"}).toInt();
        QVERIFY(second > first);
        // After every row is deleted, the next number still exceeds the last one handed out, so
        // numbers are not reused even once the table is empty.
        db.exec(R"(delete from "考勤日志")");
        QVERIFY(db.scalar(insert, {"a"}).toInt() > second);
    }

    void valuesRoundTrip_data() { testdb::addEngineRows(); }
    void valuesRoundTrip()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);

        // The price has four decimal places: 12.3456 plus 0.1 must sum to exactly 12.4456, which
        // the check requires rather than a nearby binary value.
        const Money price = Money::parse("12.3456").value();
        db.exec(R"(insert into "租赁商品" ("商品编号", "商品价格", "进货日期") values (?, ?, ?))",
                {"B1", price.toVariant(), QDate(2026, 2, 28)});
        db.exec(R"(insert into "租赁商品" ("商品编号", "商品价格", "进货日期") values (?, ?, ?))",
                {"b2", Money::parse("0.1").value().toVariant(), QDate(2026, 3, 1)});
        const auto row = db.row(R"(select * from "租赁商品" where "商品编号" = ?)", {"B1"});
        QCOMPARE(Money::fromVariant(row->value("商品价格")), price);
        QCOMPARE(row->value("进货日期").toDate(), QDate(2026, 2, 28));
        QCOMPARE(Money::fromVariant(db.scalar(R"(select sum("商品价格") from "租赁商品")")),
                 Money::parse("12.4456").value());
        // Relative change of a balance, bound as an exact decimal.
        db.exec(R"(update "租赁商品" set "商品价格" = "商品价格" + ? where "商品编号" = ?)",
                {Money::parse("0.0044").value().toVariant(), "B1"});
        // 12.3456 + 0.0044 = 12.35 holds only if both the bound value and the stored column stay
        // exact decimals.
        QCOMPARE(Money::fromVariant(db.scalar(R"(select "商品价格" from "租赁商品" where "商品编号" = ?)", {"B1"})),
                 Money::parse("12.35").value());

        const Dialect &d = db.dialect();
        // daysBetween counts from the stored date to the bound one two days later and gives 2.
        QCOMPARE(db.scalar(QStringLiteral(R"(select %1 from "租赁商品" where "商品编号" = ?)")
                               .arg(d.daysBetween(R"("进货日期")", "?")),
                           {QDate(2026, 3, 2), "B1"}).toInt(), 2);
        // The month of the stored date times 100 plus its day: month 2 and day 28 give 2 × 100 +
        // 28 = 228.
        QCOMPARE(db.scalar(QStringLiteral(R"(select %1 * 100 + %2 from "租赁商品" where "商品编号" = ?)")
                               .arg(d.monthOf(R"("进货日期")"), d.dayOf(R"("进货日期")")),
                           {"B1"}).toInt(), 228);
        // Case-insensitive matching, with the pattern bound and quotes taken literally.
        QCOMPARE(db.scalar(QStringLiteral(R"(select count(*) from "租赁商品" where "商品编号" %1 ?)")
                               .arg(d.likeOperator()), {"%B%"}).toInt(), 2);
        // %B% above matched both B1 and b2, so the operator ignores case; this pattern is bound as
        // a value, so its quotes and its or are matched as literal text and find no row.
        QCOMPARE(db.scalar(QStringLiteral(R"(select count(*) from "租赁商品" where "商品编号" %1 ?)")
                               .arg(d.likeOperator()), {"%' or '1'='1%"}).toInt(), 0);

        // The time is bound with 250 milliseconds and reads back as 9:05:07, so the column keeps
        // whole seconds only.
        db.exec(R"(insert into "考勤日志" ("日期", "时间") values (?, ?))", {QDate(2026, 12, 13), QTime(9, 5, 7, 250)});
        const auto log = db.row(R"(select * from "考勤日志")");
        QCOMPARE(log->value("时间").toTime(), QTime(9, 5, 7));
        QCOMPARE(log->value("日期").toDate(), QDate(2026, 12, 13));
    }

    void transactions_data() { testdb::addEngineRows(); }
    void transactions()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        const QString insert = R"(insert into "公休日" ("日期", "说明") values (?, ?))";
        // The second statement names a table that does not exist, so it throws before commit, and
        // the uncommitted Transaction leaves scope with the first insert undone.
        try {
            Transaction tx(db);
            db.exec(insert, {QDate(2026, 10, 1), "国庆"});
            db.exec(R"(insert into "no_such_table" values (1))");
            tx.commit();
            QFAIL("the statement should have failed");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // No transaction stays open after the failure, and the first insert is gone.
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(R"(select count(*) from "公休日")").toInt(), 0);

        {
            // A Transaction nested inside another commits first, then the outer one commits;
            // afterwards both rows are there and the count is 2.
            Transaction outer(db);
            db.exec(insert, {QDate(2026, 10, 1), "国庆"});
            {
                Transaction inner(db);
                db.exec(insert, {QDate(2026, 10, 2), "国庆"});
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(db.scalar(R"(select count(*) from "公休日")").toInt(), 2);

        // The second connection sees committed rows only.
        auto other = fresh.connectAgain();
        // A second connection to the same database counts the two rows, so they were committed and
        // are not visible only inside the first connection.
        QCOMPARE(other->scalar(R"(select count(*) from "公休日")").toInt(), 2);
    }

    // A shop of the previous version gains every declared table, column and index it lacks, and
    // keeps its rows; a second run changes nothing.
    void upgradeAddsWhatIsDeclared_data() { testdb::addEngineRows(); }
    void upgradeAddsWhatIsDeclared()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Counts indexes of the given name in the engine's own catalogue: sqlite_master for the
        // embedded database, otherwise pg_indexes in the current schema.
        const auto indexCount = [&db](const char *name) {
            return db.scalar(db.isEmbedded()
                                 ? QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?")
                                 : QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and indexname = ?"),
                             {QString::fromUtf8(name)})
                .toInt();
        };
        QCOMPARE(indexCount("sx_租赁商品_商品名称"), 1);

        db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "商品价格") values (?, ?, ?))", {"A1", "射雕英雄传", 30});
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "操作员") values (?, ?, ?))", {"S1", "红楼梦", "管理员"});
        // Two packages of one card, as an older shop could hold them: the upgrade leaves that
        // key without its index rather than refuse to open the shop.
        db.exec(R"(drop index "ux_包月会员_会员卡号")");
        // With the unique index dropped, two packages for card 1001 can be inserted; after migrate
        // that index must stay absent while ux_会员管理_会员卡号 is present.
        for (int i = 0; i < 2; ++i)
            db.exec(R"(insert into "包月会员" ("会员卡号") values (?))", {"1001"});
        db.exec(R"(drop index "sx_租赁商品_商品名称")");
        db.exec(R"(drop index "ix_租赁商品_状态")");
        db.exec(R"(drop table "公休日")");
        db.exec(R"(alter table "销售商品" drop column "操作员")");
        // Finds the rental table's declaration so that the dialect can drop its search index the
        // same way it builds it.
        const TableDef *rental = nullptr;
        for (const TableDef &t : schemaTables())
            if (QByteArray(t.name) == "租赁商品")
                rental = &t;
        QVERIFY(rental);
        for (const QString &statement : db.dialect().dropSearchIndex(*rental))
            db.exec(statement);
        // Writing version 3 makes migrate treat the database as a shop of that version.
        db.exec(db.dialect().writeVersionSql(3));

        // The second run must find nothing left to add: the version, the index counts, the tables
        // and the rows all stay as they were after the first run.
        for (int run = 0; run < 2; ++run) {
            Schema::migrate(db);
            QCOMPARE(Schema::version(db), Schema::currentVersion);
            QCOMPARE(indexCount("sx_租赁商品_商品名称"), 1);
            QCOMPARE(indexCount("ix_租赁商品_状态"), 1);
            QCOMPARE(indexCount("ux_包月会员_会员卡号"), 0);
            QCOMPARE(indexCount("ux_会员管理_会员卡号"), 1);
            QVERIFY(tableNames(db).contains("公休日"));
            QCOMPARE(columnNames(db, "销售商品").last(), QStringLiteral("操作员"));
            // The re-added 操作员 column is null in the one existing row, and that row is kept.
            QCOMPARE(db.scalar(R"(select count(*) from "销售商品" where "操作员" is null)").toInt(), 1);
            // contains builds a condition and its parameters for a substring search, so the middle
            // of the title, 雕英, must find the one row once migrate has recreated sx_租赁商品_商品名称.
            const SqlCondition found = db.dialect().contains("租赁商品", R"("id")", "商品名称", R"("商品名称")", "雕英");
            QCOMPARE(db.rows(QStringLiteral(R"(select "商品编号" from "租赁商品" where )") + found.sql, found.params).size(), 1);
        }
    }

    // A shop of version 8 gets the reservations and their right: granted to the operators who
    // rent to members, not to the others.
    void upgradeAddsReservations_data() { testdb::addEngineRows(); }
    void upgradeAddsReservations()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Dropping the reservations table and the operator column, then writing version 8, sets up
        // a shop from before reservations existed.
        db.exec(R"(drop table "会员预约")");
        db.exec(R"(alter table "管理员" drop column "会员预约")");
        const QString add = QStringLiteral(R"(insert into "管理员" ("用户名", "会员租赁") values (?, ?))");
        // 甲 rents to members and 乙 does not, and migrate must carry that over into the new 会员预约
        // right.
        db.exec(add, {"甲", true});
        db.exec(add, {"乙", false});
        db.exec(db.dialect().writeVersionSql(8));

        Schema::migrate(db);
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        QCOMPARE(columnNames(db, "会员预约").size(), 11);
        QCOMPARE(columnNames(db, "管理员").last(), QStringLiteral("会员预约"));
        QVERIFY(db.scalar(R"(select "会员预约" from "管理员" where "用户名" = '甲')").toBool());
        QVERIFY(!db.scalar(R"(select "会员预约" from "管理员" where "用户名" = '乙')").toBool());
        db.exec(R"(insert into "会员预约" ("会员卡号", "商品名称", "预约日期", "状态") values ('1', '英雄', ?, '等待'))",
                {QDate(2024, 5, 10)});
        // The first reservation gets id 1, so ids in the new table count from 1.
        QCOMPARE(db.scalar(R"(select "id" from "会员预约")").toInt(), 1);
    }

    // Report work tables are unlogged on PostgreSQL and carry no decimal triggers on SQLite;
    // booking tables keep both. A shop of version 7 gets there by its upgrade, rows kept.
    void workTablesAreTransient_data() { testdb::addEngineRows(); }
    void workTablesAreTransient()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // On SQLite a table counts as transient when it has no triggers; on PostgreSQL it does
        // when pg_class marks it unlogged, which reads as u.
        const auto transient = [&db](const char *table) {
            const QString name = QString::fromUtf8(table);
            if (db.isEmbedded())
                return db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and tbl_name = ?"), {name})
                           .toInt() == 0;
            return db.scalar(QStringLiteral("select cast(relpersistence as text) from pg_class where oid = to_regclass(?)"),
                             {Dialect::quote(name)})
                       .toString() == QLatin1String("u");
        };
        QVERIFY(!transient("会员销售"));
        for (const TableDef &t : schemaTables())
            QCOMPARE(transient(t.name), t.transient || (db.isEmbedded() && db.dialect().decimalGuards(t).isEmpty()));

        // The work tables as version 7 made them.
        for (const TableDef &t : schemaTables()) {
            if (!t.transient)
                continue;
            // The copy has transient cleared, so that decimalGuards returns the triggers a logged
            // table gets.
            TableDef logged = t;
            logged.transient = false;
            for (const QString &statement : db.isEmbedded() ? db.dialect().decimalGuards(logged)
                                                            : QStringList{QStringLiteral("alter table %1 set logged").arg(Dialect::quote(QString::fromUtf8(t.name)))})
                db.exec(statement);
        }
        QVERIFY(!transient("利润分析"));
        // A row in a work table checks that migrate keeps rows while it makes the table transient
        // again.
        db.exec(R"(insert into "利润分析" ("商品编号", "成本") values (?, ?))", {"A1", Money::parse("1.5")->toVariant()});
        db.exec(db.dialect().writeVersionSql(7));
        Schema::migrate(db);
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        for (const TableDef &t : schemaTables())
            if (t.transient)
                QVERIFY2(transient(t.name), t.name);
        QCOMPARE(db.scalar(R"(select count(*) from "利润分析")").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
