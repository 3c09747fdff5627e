/*
 * Builds a large, repeatable demo shop for benchmarks and hands out copies of it on SQLite or
 * PostgreSQL. The fill functions write each table from seeded random generators through prepared
 * bulk inserts, and cachedShop runs them once per combination of sizes, day and versions, keeping
 * the result as a SQLite file in a cache folder. For SQLite, placeShop copies that file into a
 * shop folder. For PostgreSQL, copyShop loads the file into a template database once, guarded by
 * an advisory lock, and openServerCopy clones that template per run. PlacedShop ties these
 * together and drops its server copy when it is destroyed.
 */
#include "core/Schema.h"
#include "ShopGenerator.h"
#include "core/Db.h"
#include "core/Money.h"
#include "goods/NameCode.h"

#include "core/ShopFolder.h"
#include "shell/NewShop.h"
#include <QSqlField>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include "Namespaces.h"

namespace ShopGenerator {

namespace {

const char *const syllables[] = {"大", "话", "西", "游", "天", "龙", "八", "部", "神", "雕", "侠", "侣", "射", "英",
                                 "雄", "传", "红", "楼", "梦", "水", "浒", "三", "国", "演", "义", "笑", "傲", "江",
                                 "湖", "鹿", "鼎", "记", "倚", "剑", "屠", "城", "春", "秋", "海", "上", "花"};
const char *const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};

// One prepared insert run for many rows inside one transaction.
class BulkInsert {
public:
    // Preparing once and only rebinding per row keeps parsing out of the loop; a failed prepare
    // throws with the SQL attached, so a bad column list shows up before any row is written.
    BulkInsert(Db &db, const QString &sql) : m_db(db), m_query(db.connection())
    {
        if (!m_query.prepare(sql))
            throw DbError(m_query.lastError().text(), sql);
    }
    // Binds the values by position (first value to the first ?), after converting each with
    // bindable, then executes; any failed row throws DbError, leaving the surrounding transaction
    // uncommitted.
    void row(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, m_db.bindable(values[i]));
        if (!m_query.exec())
            throw DbError(m_query.lastError().text());
    }

private:
    Db &m_db;
    // Bound to the given connection, so the caller's Transaction on the same Db covers every row.
    QSqlQuery m_query;
};

QString randomTitle(QRandomGenerator &rng)
{
    QString title;
    // bounded(4) yields 0 to 3, so titles are 2 to 5 syllables long.
    const int n = 2 + rng.bounded(4);
    for (int i = 0; i < n; ++i)
        title += QString::fromUtf8(syllables[rng.bounded(int(std::size(syllables)))]);
    return title;
}

void progress(const char *what, int done, int total)
{
    // Prints every 50000th row and the last one; the leading carriage return rewrites the same
    // terminal line, and the final call ends it with a newline.
    if (done % 50000 == 0 || done == total)
        std::fprintf(stderr, "\r%s %d/%d", what, done, total);
    if (done == total)
        std::fprintf(stderr, "\n");
}

} // namespace

QString goodsTypeName(int i)
{
    // goodsTypeName(0) gives 类型1; the same index always gives the same name, which is how rows in
    // other tables point at a type.
    return QStringLiteral("类型%1").arg(i + 1);
}

QString memberTypeName(int i)
{
    return QStringLiteral("会员类%1").arg(i + 1);
}

QString memberCard(int i)
{
    // Eight digits, zero-padded: memberCard(0) is 00000001 and memberCard(41) is 00000042.
    return QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
}

QString copyNumber(int i)
{
    // copyNumber(41) is B0000042; the B prefix keeps rental numbers apart from the S sale and L
    // walk-in numbers.
    return QStringLiteral("B%1").arg(i + 1, 7, 10, QLatin1Char('0'));
}

void fillTypes(Db &db, const Sizes &sizes)
{
    // One row per goods type, one per member type, and one setting row for every pair, so 3 member
    // types and 12 goods types give 3 + 12 + 36 rows.
    Transaction tx(db);
    for (int g = 0; g < sizes.goodsTypes; ++g)
        db.exec(QStringLiteral(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "租金百分比", "isZuBai",
                                  "超期租金", "超期百分比", "isChaoZuBai") values (?, ?, ?, ?, ?, ?, ?, ?))"),
                {goodsTypeName(g), 3, Money::parse(QStringLiteral("1")).value().toVariant(), 0, true,
                 Money::parse(QStringLiteral("0.5")).value().toVariant(), 0, true});
    for (int t = 0; t < sizes.memberTypes; ++t) {
        db.exec(QStringLiteral(R"(insert into "会员类型" ("类型名称", "限借数量", "会员折扣", "最低金额", "消费金额", "积分数")
                                  values (?, ?, ?, ?, ?, ?))"),
                {memberTypeName(t), 10, Money::parse(QStringLiteral("0.9")).value().toVariant(), 0,
                 Money::fromYuan(10).toVariant(), 1});
        // Runs inside the member-type loop so each member type gets a setting for every goods type
        // already inserted above.
        for (int g = 0; g < sizes.goodsTypes; ++g)
            db.exec(QStringLiteral(R"(insert into "会员设置" ("会员类型", "商品类型", "租借期限", "包月期限", "每天租金",
                                      "价格百分比", "isZcBai", "超期租金", "超期价格百分比", "isZcChaoBai", "包月超期租金",
                                      "包月价格百分比", "isBaoChaoBai", "允许租借", "会员折扣")
                                      values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                    {memberTypeName(t), goodsTypeName(g), 3, 7, Money::fromYuan(1).toVariant(), 0, true, 0,
                     Money::fromYuan(5).toVariant(), false, Money::fromYuan(1).toVariant(), 0, true, QStringLiteral("是"),
                     Money::fromYuan(1).toVariant()});
    }
    tx.commit();
}

void fillRentalCopies(Db &db, int count, std::uint32_t seed)
{
    // Seeded with seed itself; the other fill functions add 1 to 5, so each table draws from its
    // own reproducible stream and changing one table's row count leaves the others unchanged.
    QRandomGenerator rng(seed);
    Transaction tx(db);
    BulkInsert insert(db, QStringLiteral(R"(insert into "租赁商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "区域类型",
                                            "存放位置", "商品价格", "状态", "租出次数", "进货日期", "操作员")
                                            values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < count; ++i) {
        const QString title = randomTitle(rng);
        // Prices are whole multiples of 10000 units between 10 and 99 times that; entry dates fall
        // 0 to 2499 days after 2020-01-01.
        insert.row({copyNumber(i), title, NameCode::of(title), goodsTypeName(rng.bounded(12)), QStringLiteral("大陆"),
                    QStringLiteral("A%1").arg(rng.bounded(40)), Money::fromUnits(rng.bounded(10, 100) * 10000).toVariant(),
                    QStringLiteral("待租"), rng.bounded(50), QDate(2020, 1, 1).addDays(rng.bounded(2500)),
                    QStringLiteral("admin")});
        progress("rental copies", i + 1, count);
    }
    tx.commit();
}

void fillMembers(Db &db, int count, int memberTypes, std::uint32_t seed)
{
    QRandomGenerator rng(seed + 1);
    Transaction tx(db);
    BulkInsert insert(db, QStringLiteral(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "会员性别", "出生日期",
                                            "联系电话", "卡内金额", "开户金额", "欠帐金额", "会员积分", "有无期限", "办卡日期",
                                            "状态", "操作员") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < count; ++i) {
        // The name is a surname plus the first two characters of a random title, and the phone is
        // 13 followed by nine zero-padded digits, always eleven characters.
        insert.row({memberCard(i),
                    QString::fromUtf8(surnames[rng.bounded(int(std::size(surnames)))]) + randomTitle(rng).left(2),
                    memberTypeName(rng.bounded(memberTypes)), rng.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"),
                    QDate(1960, 1, 1).addDays(rng.bounded(18000)),
                    QStringLiteral("13%1").arg(rng.bounded(1000000000), 9, 10, QLatin1Char('0')),
                    Money::fromUnits(rng.bounded(0, 2000000)).toVariant(), Money::fromYuan(100).toVariant(),
                    Money().toVariant(), rng.bounded(500), QStringLiteral("无"), QDate(2020, 1, 1).addDays(rng.bounded(2500)),
                    QStringLiteral("正常"), QStringLiteral("admin")});
        progress("members", i + 1, count);
    }
    tx.commit();
}

void fillReturnHistory(Db &db, int count, int members, int copies, std::uint32_t seed)
{
    QRandomGenerator rng(seed + 2);
    Transaction tx(db);
    BulkInsert insert(db, QStringLiteral(R"(insert into "会员归还" ("会员卡号", "商品编号", "mainid", "租出日期", "归还日期",
                                            "应收租金", "退还押金", "付款方式", "操作员", "时间")
                                            values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < count; ++i) {
        const int copy = rng.bounded(copies);
        const QDate out = QDate(2020, 1, 1).addDays(rng.bounded(2500));
        // The return date is 1 to 9 days after the loan date; mainid is copy + 1, pointing at the
        // rental copy whose number is copyNumber(copy).
        insert.row({memberCard(rng.bounded(members)), copyNumber(copy), copy + 1, out, out.addDays(rng.bounded(1, 10)),
                    Money::fromUnits(rng.bounded(1, 100) * 1000).toVariant(), Money().toVariant(),
                    QStringLiteral("卡内扣除"), QStringLiteral("admin"), QTime(10, 0)});
        progress("return history", i + 1, count);
    }
    tx.commit();
}

void fillRestDays(Db &db, const QDate &today)
{
    Transaction tx(db);
    BulkInsert insert(db, QStringLiteral(R"(insert into "公休日" ("日期", "说明") values (?, ?))"));
    // Covers two years back to one year ahead of today, end excluded, and keeps only Saturdays and
    // Sundays (dayOfWeek 6 and 7).
    for (QDate d = today.addYears(-2); d < today.addYears(1); d = d.addDays(1))
        if (d.dayOfWeek() >= 6)
            insert.row({d, QStringLiteral("周末")});
    tx.commit();
}

QString walkInCopyNumber(int i)
{
    return QStringLiteral("L%1").arg(i + 1, 7, 10, QLatin1Char('0'));
}

QString walkInCustomer(int i)
{
    // walkInCustomer(12) is the surname at 12 % 10 = 2 followed by 客13, so the number keeps names
    // distinct even though surnames repeat every ten.
    return QString::fromUtf8(surnames[i % int(std::size(surnames))]) + QStringLiteral("客%1").arg(i + 1);
}

void fillWalkIns(Db &db, int history, int open, int copies, const QDate &today, std::uint32_t seed)
{
    QRandomGenerator rng(seed + 5);
    Transaction tx(db);
    BulkInsert returned(db, QStringLiteral(R"(insert into "零租归还" ("商品编号", "mainid", "租出日期", "归还日期", "租借天数",
                                              "应收租金", "退还押金", "操作员", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    BulkInsert deposit(db, QStringLiteral(R"(insert into "零租押金" ("随机号", "押金总额", "证件名称", "租赁日期", "操作员")
                                             values (?, ?, ?, ?, ?))"));
    BulkInsert refund(db, QStringLiteral(R"(insert into "退押金" ("退押金额", "操作员", "退还日期") values (?, ?, ?))"));
    // One ticket counter spans both the finished and the open walk-ins, so every deposit row gets
    // its own number and the last value seeds 零租号 at the end.
    int ticket = 0;
    for (int done = 0; done < history;) {
        ++ticket;
        // Each ticket takes 1 to 3 lines, cut to what is left: with history = 5, a first ticket of
        // 3 leaves min(3, 2) = 2 for the next.
        const int n = std::min(1 + int(rng.bounded(3)), history - done);
        const QDate out = QDate(2020, 1, 1).addDays(rng.bounded(2500));
        const QDate back = out.addDays(rng.bounded(1, 10));
        Money total;
        for (int k = 0; k < n; ++k) {
            const int copy = rng.bounded(copies);
            const Money paid = Money::fromYuan(rng.bounded(10, 100));
            returned.row({copyNumber(copy), copy + 1, out, back, out.daysTo(back),
                          Money::fromUnits(rng.bounded(1, 100) * 1000).toVariant(), paid.toVariant(),
                          QStringLiteral("admin"), QTime(11, 0)});
            // The ticket's deposit is the sum of what was paid on its lines; the same total is
            // then recorded as refunded on the return day.
            total += paid;
            progress("walk-in history", ++done, history);
        }
        deposit.row({ticket, total.toVariant(), QStringLiteral("无"), out, QStringLiteral("admin")});
        refund.row({total.toVariant(), QStringLiteral("admin"), back});
    }
    BulkInsert copy(db, QStringLiteral(R"(insert into "租赁商品" ("id", "商品编号", "商品名称", "名称拼音", "商品类型", "区域类型",
                                          "存放位置", "商品价格", "状态", "租出次数", "进货日期", "操作员")
                                          values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    BulkInsert loan(db, QStringLiteral(R"(insert into "顾客零租" ("商品编号", "mainid", "顾客姓名", "证件", "租出日期", "押金",
                                          "随机号", "操作员", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int done = 0; done < open;) {
        ++ticket;
        const int n = std::min(1 + int(rng.bounded(3)), open - done);
        // Customers are drawn from open / 2 names (at least one), so some customers hold several
        // tickets.
        const QString customer = walkInCustomer(rng.bounded(std::max(open / 2, 1)));
        // Every tenth ticket leaves an identity document; only tickets without one hold a deposit.
        const QString document = ticket % 10 == 0 ? QStringLiteral("身份证") : QStringLiteral("无");
        const QDate out = today.addDays(-rng.bounded(20));
        Money total;
        for (int k = 0; k < n; ++k) {
            // Explicit ids above the rental copies' count, continuing the copy + 1 numbering used
            // for mainid, and each open loan gets its own freshly made copy marked 租出.
            const int id = copies + done + 1;
            const QString title = randomTitle(rng);
            const Money price = Money::fromYuan(rng.bounded(10, 100));
            const Money held = document == QStringLiteral("无") ? price : Money();
            copy.row({id, walkInCopyNumber(done), title, NameCode::of(title), goodsTypeName(rng.bounded(12)),
                      QStringLiteral("大陆"), QStringLiteral("L1"), price.toVariant(), QStringLiteral("租出"), 1,
                      QDate(2020, 1, 1), QStringLiteral("admin")});
            loan.row({walkInCopyNumber(done), id, customer, document, out, held.toVariant(), ticket, QStringLiteral("admin"),
                      QTime(10, 0)});
            total += held;
            progress("open walk-in loans", ++done, open);
        }
        deposit.row({ticket, total.toVariant(), document, out, QStringLiteral("admin")});
    }
    // Stores the next free ticket number, so tickets issued later do not collide with the
    // generated ones.
    db.exec(QStringLiteral(R"(update "零租号" set "ln" = ?)"), {ticket + 1});
    tx.commit();
}

// ---- Sale stock -----------------------------------------------------------------------------

QString saleNumber(int i)
{
    return QStringLiteral("S%1").arg(i + 1, 7, 10, QLatin1Char('0'));
}

void fillSaleGoods(Db &db, int count, std::uint32_t seed)
{
    QRandomGenerator rng(seed + 3);
    const QVariant one = Money::fromYuan(1).toVariant();
    Transaction tx(db);
    BulkInsert insert(db, QStringLiteral(R"(insert into "销售商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "区域类型",
                                            "存放位置", "库存总量", "销售价格", "会员售价", "采购价格", "进货折扣", "销售折扣",
                                            "批发折扣", "进货日期", "操作员")
                                            values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < count; ++i) {
        const QString title = randomTitle(rng);
        // Price is 5 to 199 multiples of 10000 units; the member and purchase prices are derived
        // from it by times with fixed factors rather than drawn separately.
        const Money price = Money::fromUnits(rng.bounded(5, 200) * 10000);
        insert.row({saleNumber(i), title, NameCode::of(title), goodsTypeName(rng.bounded(12)), QStringLiteral("大陆"),
                    QStringLiteral("S%1").arg(rng.bounded(40)), rng.bounded(20, 500), price.toVariant(),
                    price.times(Money::fromUnits(9000)).toVariant(), price.times(Money::fromUnits(6000)).toVariant(),
                    Money::fromUnits(6000).toVariant(), one, Money::fromUnits(8000).toVariant(),
                    QDate(2020, 1, 1).addDays(rng.bounded(2500)), QStringLiteral("admin")});
        progress("sale goods", i + 1, count);
    }
    tx.commit();
}

void fillSaleHistory(Db &db, int memberLines, int retailLines, int members, int goods, std::uint32_t seed)
{
    QRandomGenerator rng(seed + 4);
    const QVariant one = Money::fromYuan(1).toVariant();
    Transaction tx(db);
    BulkInsert member(db, QStringLiteral(R"(insert into "会员销售" ("会员卡号", "商品编号", "mainid", "定价", "会员折扣", "折扣",
                                            "会员价", "数量", "合计", "销售日期", "时间", "操作员", "付款方式")
                                            values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < memberLines; ++i) {
        // Each line picks a good by index, with mainid g + 1 and number saleNumber(g), but its
        // price and quantity (1 to 3) are drawn afresh, not read from the goods rows.
        const int g = rng.bounded(goods);
        const Money price = Money::fromUnits(rng.bounded(5, 200) * 10000);
        const int q = rng.bounded(1, 4);
        member.row({memberCard(rng.bounded(members)), saleNumber(g), g + 1, price.toVariant(), one, one, price.toVariant(), q,
                    price.times(q).toVariant(), QDate(2020, 1, 1).addDays(rng.bounded(2500)), QTime(11, 0),
                    QStringLiteral("admin"), rng.bounded(2) ? QStringLiteral("卡内扣除") : QStringLiteral("现金支付")});
        progress("member sale lines", i + 1, memberLines);
    }
    BulkInsert retail(db, QStringLiteral(R"(insert into "顾客零售" ("商品编号", "mainid", "定价", "数量", "折扣", "合计",
                                            "销售日期", "时间", "操作员") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < retailLines; ++i) {
        const int g = rng.bounded(goods);
        const Money price = Money::fromUnits(rng.bounded(5, 200) * 10000);
        const int q = rng.bounded(1, 4);
        retail.row({saleNumber(g), g + 1, price.toVariant(), q, one, price.times(q).toVariant(),
                    QDate(2020, 1, 1).addDays(rng.bounded(2500)), QTime(15, 0), QStringLiteral("admin")});
        progress("retail sale lines", i + 1, retailLines);
    }
    tx.commit();
}

void fill(Db &db, const Sizes &sizes, const QDate &today, std::uint32_t seed)
{
    // Types go in before copies, members and sales, whose rows refer to type names; walk-ins come
    // last because their copies take ids after sizes.rentalCopies.
    fillRestDays(db, today);
    fillTypes(db, sizes);
    fillRentalCopies(db, sizes.rentalCopies, seed);
    fillMembers(db, sizes.members, sizes.memberTypes, seed);
    fillReturnHistory(db, sizes.historyRows, sizes.members, sizes.rentalCopies, seed);
    // Sale goods and both sale histories use fixed counts, not the sizes read from the
    // environment.
    fillSaleGoods(db, saleGoodsCount, seed);
    fillSaleHistory(db, memberSaleLines, retailSaleLines, sizes.members, saleGoodsCount, seed);
    fillWalkIns(db, walkInHistoryRows, walkInOpenLoans, sizes.rentalCopies, today, seed);
}

QString cachedShop(const QString &cacheDir, const Sizes &sizes, const QDate &today)
{
    // The chained arg calls fill the lowest-numbered marker first, so %1 is the generator version,
    // %2 to %4 the sizes, %5 the day and %6 the schema version.
    QDir().mkpath(cacheDir);
    // The generator's and the schema's versions name the file, so a shop made by older code is
    // never reused.
    const QString file = QDir(cacheDir).filePath(QStringLiteral("shop-v%1-s%6-%2-%3-%4-%5.db")
                                                     .arg(version)
                                                     .arg(sizes.rentalCopies)
                                                     .arg(sizes.members)
                                                     .arg(sizes.historyRows)
                                                     .arg(today.toString(Qt::ISODate))
                                                     .arg(Schema::currentVersion));
    // A cached shop is reused as is, apart from adding declared indexes and tables in one
    // transaction.
    if (QFileInfo::exists(file)) {
        // Indexes and tables declared since the shop was made.
        auto db = Db::openSqlite(file);
        Transaction tx(*db);
        Schema::addDeclared(*db);
        tx.commit();
        return file;
    }
    // The shop is built under a .partial name and only renamed when complete, so an interrupted
    // run never leaves a file under the final name.
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        // The inner scope closes the connection before its -wal and -shm side files are removed
        // and the file renamed.
        auto db = Db::openSqlite(partial);
        NewShop::create(*db, QStringLiteral("admin"), QStringLiteral("pw"));
        fill(*db, sizes, today);
        db->exec(QStringLiteral("analyze"));
    }
    QFile::remove(partial + QStringLiteral("-wal"));
    QFile::remove(partial + QStringLiteral("-shm"));
    // A failed rename leaves the partial file behind and throws, so callers never receive a path
    // that does not exist.
    if (!QFile::rename(partial, file))
        throw DbError(QStringLiteral("cannot keep the generated shop as ") + file);
    return file;
}

QString placeShop(const QString &root, const QDate &today)
{
    // Returns the cached file's path, not the copy; QFile::copy does not overwrite, so an existing
    // database file in the folder makes this throw.
    const QString shop = cachedShop(cacheFolder(), sizesFromEnvironment(), today);
    const ShopFolder folder(root);
    folder.ensure();
    if (!QFile::copy(shop, folder.databaseFile()))
        throw DbError(QStringLiteral("cannot copy the generated shop to ") + folder.databaseFile());
    return shop;
}

Sizes sizesFromEnvironment()
{
    Sizes s;
    // Only a positive integer overrides the default; an unset, non-numeric, zero or negative value
    // leaves the field as it was.
    const auto read = [](const char *name, int &value) {
        bool ok = false;
        const int v = qEnvironmentVariable(name).toInt(&ok);
        if (ok && v > 0)
            value = v;
    };
    read("LANXI_BENCH_COPIES", s.rentalCopies);
    read("LANXI_BENCH_MEMBERS", s.members);
    read("LANXI_BENCH_HISTORY", s.historyRows);
    return s;
}

QString cacheFolder()
{
    const QString dir = qEnvironmentVariable("LANXI_BENCH_SHOP");
    // With LANXI_BENCH_SHOP unset or empty, the cache lives in bench-shop under the current
    // directory.
    return dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-shop")) : dir;
}

void copyShop(const QString &sqliteFile, Db &target)
{
    // Copies every table that exists on both sides, replacing the target's rows; source tables
    // that are empty are skipped and their target rows kept.
    auto source = Db::openSqlite(sqliteFile);
    const bool postgres = !target.isEmbedded();
    QStringList targetTables; // the search tables of SQLite have no counterpart on PostgreSQL
    for (const QVariantMap &t : target.rows(target.dialect().listTablesSql()))
        targetTables << t.first().toString();
    Transaction tx(target);
    for (const QVariantMap &t : source->rows(QStringLiteral(
             "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"))) {
        const QString table = t.value(QStringLiteral("name")).toString();
        if (!targetTables.contains(table))
            continue;
        QSqlQuery read = source->exec(QStringLiteral("select * from %1").arg(Dialect::quote(table)));
        const QSqlRecord record = read.record();
        // The first row is fetched here and consumed by the do-while below, which is why the loop
        // tests next() at its end.
        if (!read.next())
            continue;
        target.exec(QStringLiteral("delete from %1").arg(Dialect::quote(table)));
        const QSqlRecord targetRecord =
            target.exec(QStringLiteral("select * from %1 where 1 = 0").arg(Dialect::quote(table))).record();
        QList<bool> flags; // booleans are 0/1 in SQLite
        QStringList columns, marks;
        for (int c = 0; c < record.count(); ++c) {
            columns << Dialect::quote(record.fieldName(c));
            // A column is converted to bool only when the target's column of the same name is
            // boolean, so SQLite's 0 and 1 arrive as false and true; nulls stay null.
            flags << (targetRecord.field(record.fieldName(c)).metaType().id() == QMetaType::Bool);
            marks << QStringLiteral("?");
        }
        // Up to 200 rows to a statement, under either engine's limit of bound values.
        const int batch = std::clamp(30000 / int(record.count()), 1, 200);
        const QString head = QStringLiteral("insert into %1 (%2) values ")
                                 .arg(Dialect::quote(table), columns.join(QLatin1Char(',')));
        const QString oneRow = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const auto statement = [&](int rows) { return head + QStringList(rows, oneRow).join(QLatin1Char(',')); };
        BulkInsert full(target, statement(batch));
        QVariantList values;
        int n = 0, pending = 0;
        do {
            for (int c = 0; c < record.count(); ++c)
                values << (flags[c] && !read.value(c).isNull() ? QVariant(read.value(c).toBool()) : read.value(c));
            // Values collect across rows until a full batch is bound to the single prepared
            // multi-row insert.
            if (++pending == batch) {
                full.row(values);
                values.clear();
                pending = 0;
            }
            if (++n % 50000 == 0)
                std::fprintf(stderr, "\r%s %d", qPrintable(table), n);
        } while (read.next());
        // The leftover rows, fewer than a batch, need a statement of their own sized to them.
        if (pending > 0)
            BulkInsert(target, statement(pending)).row(values);
        // Rows were inserted with their ids, so the id sequence is moved to the highest id;
        // otherwise later inserts would draw ids that already exist.
        if (postgres && record.indexOf(QStringLiteral("id")) >= 0)
            target.exec(QStringLiteral("select setval(pg_get_serial_sequence(?, 'id'), (select max(\"id\") from %1))")
                            .arg(Dialect::quote(table)),
                        {Dialect::quote(table)});
    }
    tx.commit();
    if (postgres)
        target.exec(QStringLiteral("analyze"));
    std::fprintf(stderr, "\n");
}

std::unique_ptr<Db> serverFromEnvironment()
{
    // Either PGHOST or PGDATABASE being set selects PostgreSQL; with both empty there is no server
    // and callers stay on SQLite.
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGDATABASE"))
        return nullptr;
    PostgresParams p;
    p.host = qEnvironmentVariable("PGHOST");
    p.port = qEnvironmentVariable("PGPORT").toInt();
    // The user falls back to USER and the database to the user; an empty PGPORT gives port 0.
    p.user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    p.password = qEnvironmentVariable("PGPASSWORD");
    p.database = qEnvironmentVariable("PGDATABASE", p.user);
    return Db::openPostgres(p);
}

namespace {

// A statement that takes no values and may not run in a transaction (create/drop database, vacuum).
void command(Db &db, const QString &sql)
{
    // Executes directly on the connection without prepare or binding, as the callers' commands
    // take no values.
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql);
}

// Database names and the template's key are made here of letters, digits, '_', '-' and '.' only.
QString checkedName(const QString &name)
{
    // Accepts ASCII letters and digits plus _, - and .; anything else throws, since these names
    // are spliced into SQL unquoted.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            throw DbError(QStringLiteral("unexpected character in ") + name);
    return name;
}

std::unique_ptr<Db> openDatabase(const Db &server, const QString &database)
{
    PostgresParams p = server.postgresParams();
    p.database = database;
    return Db::openPostgres(p);
}

// The shop file's name (generator and schema versions, sizes, day) with a digest of the
// PostgreSQL tables and indexes: a template made by other code is loaded anew.
QString templateKey(const Db &server, const QString &sqliteShop)
{
    // The key is the cached file's base name, a dot and the first 12 hex digits of the SHA-1 of
    // the server's DDL, so a change in either the shop or the PostgreSQL schema gives a new key.
    const QByteArray ddl = Schema::ddl(server).join(QLatin1Char('\n')).toUtf8();
    return checkedName(QFileInfo(sqliteShop).completeBaseName() + QLatin1Char('.')
                       + QString::fromLatin1(QCryptographicHash::hash(ddl, QCryptographicHash::Sha1).toHex().left(12)));
}

// Loaders and copiers of the template on one server take turns (an advisory lock, which a
// session may take again).
class TemplateTurn {
public:
    // Blocks until no other session holds the key; PostgreSQL counts repeated locks by one
    // session, so each destructor releases one level.
    explicit TemplateTurn(Db &server) : m_server(server)
    {
        m_server.exec(QStringLiteral("select pg_advisory_lock(?)"), {lockKey});
    }
    ~TemplateTurn()
    {
        // Errors are swallowed because a destructor must not throw.
        try {
            m_server.exec(QStringLiteral("select pg_advisory_unlock(?)"), {lockKey});
        } catch (const DbError &) {
            // the lock ends with the session
        }
    }
    TemplateTurn(const TemplateTurn &) = delete;
    TemplateTurn &operator=(const TemplateTurn &) = delete;

private:
    static constexpr qint64 lockKey = 7461938;
    Db &m_server;
};

} // namespace

void ensureTemplate(Db &server, const QString &sqliteShop)
{
    const QString name = QString::fromLatin1(templateDatabase);
    // Calls from openServerCopy already hold the lock; taking it again here only raises the count.
    const QString key = templateKey(server, sqliteShop);
    const TemplateTurn turn(server);
    // The comment is written last, once the shop is loaded and vacuumed.
    const QVariant held = server.scalar(
        QStringLiteral("select shobj_description(oid, 'pg_database') from pg_database where datname = ?"), {name});
    // A matching comment means the template is complete and current, since the comment is only
    // written after loading and vacuum succeed.
    if (held.toString() == key)
        return;
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "loading the shop into the PostgreSQL database %s\n", templateDatabase);
    // A result here is taken to mean the database exists; it must stop being a template before it
    // can be dropped, and with (force) ends other sessions on it.
    if (held.isValid()) {
        command(server, QStringLiteral("alter database %1 is_template false").arg(name));
        command(server, QStringLiteral("drop database %1 with (force)").arg(name));
    }
    command(server, QStringLiteral("create database %1").arg(name));
    {
        std::unique_ptr<Db> shop = openDatabase(server, name);
        Schema::create(*shop);
        copyShop(sqliteShop, *shop);
        // Copies start with every row frozen and visible and the planner's figures in place.
        command(*shop, QStringLiteral("vacuum (freeze, analyze)"));
    }
    // Marking it a template only after loading lets create database ... template use it; the key
    // comment follows last.
    command(server, QStringLiteral("alter database %1 is_template true").arg(name));
    command(server, QStringLiteral("comment on database %1 is '%2'").arg(name, key));
    std::fprintf(stderr, "loaded in %.0f s\n", double(timer.elapsed()) / 1000.0);
}

std::unique_ptr<Db> openServerCopy(const QString &sqliteShop)
{
    std::unique_ptr<Db> server = serverFromEnvironment();
    if (!server)
        return nullptr;
    // The process id, the current milliseconds and this counter give each copy a distinct name,
    // within one process and across concurrent runs.
    static int made = 0;
    const QString name = checkedName(
        QStringLiteral("lanxi_bench_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch()).arg(made++));
    // Without a shop file the copy is a new empty database with only the schema, and no template
    // or lock is involved.
    if (sqliteShop.isEmpty()) {
        command(*server, QStringLiteral("create database %1").arg(name));
        std::unique_ptr<Db> db = openDatabase(*server, name);
        Schema::create(*db);
        return db;
    }
    // Held across the template check and the clone, so no other session drops or reloads the
    // template while it is being copied.
    const TemplateTurn turn(*server);
    ensureTemplate(*server, sqliteShop);
    // From version 15 on, a copy of the template's files (one checkpoint) rather than every page
    // written to the WAL.
    const bool fileCopy = server->scalar(QStringLiteral("select current_setting('server_version_num')")).toInt() >= 150000;
    command(*server, QStringLiteral("create database %1 template %2%3")
                         .arg(name, QLatin1String(templateDatabase),
                              fileCopy ? QStringLiteral(" strategy file_copy") : QString()));
    return openDatabase(*server, name);
}

void dropServerCopy(const QString &database)
{
    std::unique_ptr<Db> server = serverFromEnvironment();
    // Does nothing when no server is named in the environment; the name is checked again before it
    // is spliced into the statement.
    if (server)
        command(*server, QStringLiteral("drop database if exists %1 with (force)").arg(checkedName(database)));
}

std::unique_ptr<Db> openPlacedShop(const QString &root, const QDate &today, bool postgres)
{
    // On SQLite the cached file is copied into the folder and opened there.
    if (!postgres) {
        placeShop(root, today);
        return Db::openSqlite(ShopFolder(root).databaseFile());
    }
    // On PostgreSQL the folder keeps the settings only; the shop is the server's copy.
    if (!ShopFolder(root).ensure())
        throw DbError(QStringLiteral("cannot make the shop folder ") + root);
    // Returns null when no server is named, even though the folder was made and the SQLite cache
    // built.
    return openServerCopy(cachedShop(cacheFolder(), sizesFromEnvironment(), today));
}

// The engine follows the --postgres program argument.
PlacedShop::PlacedShop(const QDate &today, QTextStream &out, Contents contents)
    : postgres(QCoreApplication::arguments().contains(QStringLiteral("--postgres"))),
      engine(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))
{
    // Generated gives the full demo shop; otherwise an empty shop with only the schema is made on
    // the chosen engine.
    if (contents == Contents::Generated) {
        db = openPlacedShop(home.path(), today, postgres);
    } else if (postgres) {
        ShopFolder(home.path()).ensure();
        db = openServerCopy({});
    } else {
        const ShopFolder folder(home.path());
        folder.ensure();
        db = Db::openSqlite(folder.databaseFile());
        Schema::create(*db);
    }
    // Only a null db is reported; serverDatabase is recorded only for PostgreSQL so the destructor
    // knows which copy to drop.
    if (!db)
        out << "no PostgreSQL server named by PG*" << Qt::endl;
    else if (postgres)
        serverDatabase = db->postgresParams().database;
}

PlacedShop::~PlacedShop()
{
    // The connection is closed first so the drop does not target a database this object is still
    // using.
    db.reset();
    if (serverDatabase.isEmpty())
        return;
    try {
        // A failed drop is printed rather than thrown, leaving the database on the server.
        dropServerCopy(serverDatabase);
    } catch (const DbError &e) {
        std::fprintf(stderr, "could not drop the database %s: %s\n", qPrintable(serverDatabase), qPrintable(e.message()));
    }
}

// dm is built over folder, so folder must be declared before dm in the class for it to exist when
// dm is constructed.
ProgramShop::ProgramShop(const QString &root, std::unique_ptr<Db> db) : folder(root), dm(folder)
{
    dm.setDb(std::move(db));
    session.operatorName = QStringLiteral("bench");
}

} // namespace ShopGenerator
