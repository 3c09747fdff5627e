// The member reminder list ("会员催还查询") on the generated shop with 50,000 members: open
// member rentals are added to the copy of the shop (one or two for every member, a third of
// them still within their term), then the window is shown again and again, each time alternating
// with the best bare SQL giving the same first page and totals. The walk-in reminder list runs
// over the shop's own open walk-in loans.
// Usage: bench_stockquery [--postgres]   (sizes from LANXI_BENCH_*; the shop from the cache
// folder; --postgres loads it into the server the PG* variables name). Run with
// QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "reports/TfrmCh.h"
#include "reports/TfrmChcus.h"
#include "ui/DataGrid.h"
#include "ui/SqlGridModel.h"

#include <QApplication>
#include <QAction>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

using bench::prepared;
using bench::run;

// Open member rentals: `count` copies (ids 1..count) lent to members in turn, due from 60 days
// before `today` to 30 days after it.
void addOpenMemberLoans(Db &db, int count, int members, const QDate &today)
{
    QRandomGenerator rng(21);
    db.connection().transaction();
    QSqlQuery insert = prepared(db, QStringLiteral(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期",
                                                      "应还日期", "押金", "租金", "付款方式", "操作员", "时间")
                                                      values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (int i = 0; i < count; ++i) {
        const QDate due = today.addDays(int(rng.bounded(91)) - 60);
        run(insert, db, {ShopGenerator::memberCard(i % members), ShopGenerator::copyNumber(i), i + 1, due.addDays(-3), due,
                         QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("卡付"), QStringLiteral("bench"),
                         QTime(10, 0)});
    }
    db.connection().commit();
    db.exec(QStringLiteral("analyze"));
}

// The rows of the grid's first page and its totals, as the best bare statements read them.
void bareList(QSqlQuery &page, QSqlQuery &totals, Db &db, const QVariantList &params)
{
    run(totals, db, params);
    totals.next();
    totals.finish();
    run(page, db, params);
    int rows = 0;
    while (page.next())
        ++rows;
    page.finish();
    if (rows == 0)
        throw DbError(QStringLiteral("empty reminder list"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const ShopGenerator::Sizes sizes = ShopGenerator::sizesFromEnvironment();
    const QDate today(2026, 12, 13);
    // Writes go to a copy of the shop, never the cached file.
    ShopGenerator::PlacedShop placed(today, out);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    ShopGenerator::ProgramShop program(placed.home.path(), std::move(placed.db));
    Db &db = *program.dm.db();
    PinnedClock clock(QDateTime(today, QTime(10, 0)));
    const int runs = 50;
    const int warmup = 5;
    const int loans = std::min(sizes.rentalCopies, sizes.members + sizes.members / 2);
    addOpenMemberLoans(db, loans, sizes.members, today);
    const int pageSize = ui::SqlGridModel(db).pageSize();

    {
        TfrmChcus w(program.ctx);
        QSqlQuery page = prepared(db, QStringLiteral(R"(select r."应还日期", r."会员卡号", m."会员姓名", r."商品编号", c."商品名称",
                                                        r."租出日期", r."押金", r."租金", r."付款方式", r."操作员", r."mainid",
                                                        m."联系电话"
                                                        from "会员租赁" r join "会员管理" m on m."会员卡号" = r."会员卡号"
                                                        join "租赁商品" c on c."id" = r."mainid"
                                                        where r."应还日期" <= ? order by r."会员卡号", r."mainid" limit %1)")
                                                         .arg(pageSize));
        QSqlQuery totals = prepared(db, QStringLiteral(R"(select count(*), sum(r."押金") from "会员租赁" r
                                                          join "会员管理" m on m."会员卡号" = r."会员卡号"
                                                          join "租赁商品" c on c."id" = r."mainid" where r."应还日期" <= ?)"));
        bench::Times a, b;
        bench::alternate(
            warmup, runs,
            [&](int) {
                w.show();
                QCoreApplication::processEvents();
                if (w.DBGrid1->isEmpty())
                    throw DbError(QStringLiteral("empty reminder list"));
                w.hide();
            },
            [&](int) { bareList(page, totals, db, {today}); }, a, b);
        out << "  (" << w.DBGrid1->model()->totalRows() << " overdue member rentals of " << loans << " open, "
            << sizes.members << " members)" << Qt::endl;
        bench::report(out, QStringLiteral("member overdue list"), engine, a, b);
    }
    {
        TfrmCh w(program.ctx);
        w.show();
        QCoreApplication::processEvents();
        w.Edit1->setText(QStringLiteral("10"));
        const QDate before = today.addDays(-10);
        QSqlQuery page = prepared(db, QStringLiteral(R"(select l."商品编号", c."商品名称", l."顾客姓名", l."租出日期", l."押金",
                                                        l."证件", l."操作员", l."随机号", l."mainid", c."商品类型", c."商品价格"
                                                        from "顾客零租" l join "租赁商品" c on c."id" = l."mainid"
                                                        where l."租出日期" < ? order by l."租出日期", l."商品编号", l."mainid"
                                                        limit %1)")
                                                         .arg(pageSize));
        QSqlQuery totals = prepared(db, QStringLiteral(R"(select count(*), sum(l."押金") from "顾客零租" l
                                                          join "租赁商品" c on c."id" = l."mainid" where l."租出日期" < ?)"));
        bench::Times a, b;
        bench::alternate(
            warmup, runs,
            [&](int) {
                w.startQuery();
                if (w.DBGrid1->isEmpty())
                    throw DbError(QStringLiteral("empty reminder list"));
            },
            [&](int) { bareList(page, totals, db, {before}); }, a, b);
        bench::report(out, QStringLiteral("walk-in overdue list (10 days)"), engine, a, b);
    }
    return 0;
}
