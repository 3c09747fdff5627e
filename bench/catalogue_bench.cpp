// The rental catalogue on a large shop: time until the window shows its first rows and footers,
// a sort by a column title, a quick find, and the bare SQL doing the same reads.
// Usage: bench_catalogue [copies]   (default 200000). Run with QT_QPA_PLATFORM=offscreen.

#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "shell/NewShop.h"
#include "goods/TfrmBorrow.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts;
    QTextStream out(stdout);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;

    QTemporaryDir home;
    const ShopFolder folder(home.path());
    folder.ensure();
    TDataModule1 dm(folder);
    dm.setDb(Db::openSqlite(folder.databaseFile()));
    Db &db = *dm.db();
    NewShop::create(db, QStringLiteral("admin"), QStringLiteral("pw"));
    ShopGenerator::Sizes sizes;
    ShopGenerator::fillTypes(db, sizes);
    ShopGenerator::fillRentalCopies(db, copies, 20261213);

    OperatorSession session;
    session.operatorName = QStringLiteral("admin");
    AppContext ctx{dm, session};

    QElapsedTimer t;
    t.start();
    TfrmBorrow w(ctx);
    w.show();
    QApplication::processEvents();
    const double open = msSince(t);

    t.restart();
    w.grid()->sortBy(QStringLiteral("商品名称"), Qt::DescendingOrder);
    QApplication::processEvents();
    const double sort = msSince(t);

    t.restart();
    w.quickFindBox()->setText(QStringLiteral("B0123"));
    w.quickFind();
    const double find = msSince(t);

    // The bare SQL for the same reads: count and sums, the first page, a sorted first page.
    t.restart();
    db.row(QStringLiteral(R"(select count(*), sum("商品价格"), sum("租出次数") from "租赁商品")"));
    db.rows(QStringLiteral(R"(select * from "租赁商品" order by "商品编号", "id" limit 256)"));
    const double bareOpen = msSince(t);
    t.restart();
    db.rows(QStringLiteral(R"(select * from "租赁商品" order by "商品名称" desc, "id" limit 256)"));
    const double bareSort = msSince(t);

    out << copies << " copies, SQLite\n"
        << "  open with first rows and footers: " << open << " ms (bare SQL " << bareOpen << " ms, ratio "
        << open / bareOpen << ")\n"
        << "  sort by name, descending:         " << sort << " ms (bare SQL " << bareSort << " ms, ratio "
        << sort / bareSort << ")\n"
        << "  quick find by number:             " << find << " ms\n"
        << "  rows loaded after open:           " << w.grid()->model()->loadedRows() << Qt::endl;
    return 0;
}
