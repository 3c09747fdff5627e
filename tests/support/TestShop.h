#pragma once
// A shop for window tests: a temporary shop folder whose data module uses a fresh test
// database of the given engine, with the tables created.

#include "TestDb.h"
#include "core/AppContext.h"
#include "shell/NewShop.h"
#include "core/OperatorSession.h"
#include "core/Operators.h"
#include "core/TDataModule1.h"
#include "core/Schema.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include "Namespaces.h"

namespace testdb {

struct TestShop {
    explicit TestShop(const QString &engine = QStringLiteral("sqlite"), Isolation isolation = Isolation::Schema)
        : fresh(engine, isolation), folder(home.path()), dm(folder), ctx{dm, session}
    {
        folder.ensure();
        dm.setDb(fresh.connectAgain());
    }
    Db &db() { return *dm.db(); }
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("select count(*) from %1").arg(Dialect::quote(table))).toInt();
    }
    // Creates the tables and a first operator with every right.
    void create(const QString &name = QStringLiteral("admin"), const QString &password = QStringLiteral("pw"))
    {
        NewShop::create(db(), name, password);
    }

    testdb::Fresh fresh;
    QTemporaryDir home;
    ShopFolder folder;
    TDataModule1 dm;
    OperatorSession session;
    AppContext ctx;
};

// Shows a window, makes it active and waits until it is on screen.
inline void show(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Runs `f` on the modal dialog of type T as soon as it is shown (for windows that exec()).
template <class T>
void whenModal(std::function<void(T *)> f)
{
    QTimer::singleShot(0, [f] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            f(dialog);
        else if (QWidget *w = QApplication::activeModalWidget())
            w->close(); // an unexpected dialog: close it so the test does not hang
    });
}

} // namespace testdb
