// ui::guarded: whatever a command throws is shown in a box and the command returns false, so
// that no failure ends the program; a booking in progress goes back with its transaction.

#include "StrictPrompts.h"
#include "TestDb.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "ui/ShopApplication.h"
#include "ui/ShowError.h"

#include <QPushButton>
#include <QTest>

#include <new>
#include <stdexcept>
#include "Namespaces.h"

using ui::PromptKind;

class TestShowError : public QObject {
    Q_OBJECT
private slots:
    void showsWhateverIsThrown_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // empty: nothing shown, true returned
        QTest::newRow("nothing") << 0 << 0 << QString();
        QTest::newRow("refusal") << 1 << int(PromptKind::Warning) << QStringLiteral("请选择要导入的数据表！");
        QTest::newRow("database error") << 2 << int(PromptKind::Error) << QStringLiteral("database is locked");
        QTest::newRow("out of memory") << 3 << int(PromptKind::Error) << ui::outOfMemoryMessage();
        QTest::newRow("runtime error") << 4 << int(PromptKind::Error) << ui::unexpectedErrorMessage(QStringLiteral("磁盘已满"));
        QTest::newRow("not an exception") << 5 << int(PromptKind::Error) << ui::unexpectedErrorMessage();
    }
    void showsWhateverIsThrown()
    {
        QFETCH(int, thrown);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const auto work = [thrown] {
            switch (thrown) {
            case 1: throw Refusal(QStringLiteral("请选择要导入的数据表！"), Refusal::Box::Warning, QStringLiteral("ComboBox1"));
            case 2: throw DbError(QStringLiteral("database is locked"));
            case 3: throw std::bad_alloc();
            case 4: throw std::runtime_error("磁盘已满");
            case 5: throw 42;
            }
        };
        testdb::StrictPrompts prompts;
        QStringList refused;
        const bool done = ui::guarded(nullptr, work, [&](const Refusal &r) { refused << r.field(); });
        QCOMPARE(done, text.isEmpty());
        QCOMPARE(refused, thrown == 1 ? QStringList{"ComboBox1"} : QStringList());
        // Without anything to do after a refusal: the same box.
        QCOMPARE(ui::guarded(nullptr, work), text.isEmpty());
        if (text.isEmpty()) {
            QCOMPARE(prompts.count(), 0);
            return;
        }
        QCOMPARE(prompts.count(), 2);
        for (const ui::PromptRequest &r : prompts.asked()) {
            QCOMPARE(int(r.kind), kind);
            QCOMPARE(r.text, text);
        }
    }

    // The memory runs out in the middle of a booking: its rows go back, and the connection books
    // the next one.
    void bookingGoesBack_data() { testdb::addEngineRows(); }
    void bookingGoesBack()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        db.exec(QStringLiteral("create table t (x integer)"));
        testdb::StrictPrompts prompts;
        QVERIFY(!ui::guarded(nullptr, [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("insert into t (x) values (1)"));
            throw std::bad_alloc();
        }));
        QCOMPARE(prompts.texts(), QStringList{ui::outOfMemoryMessage()});
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
        QVERIFY(ui::guarded(nullptr, [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("insert into t (x) values (2)"));
            tx.commit();
        }));
        QCOMPARE(db.scalar(QStringLiteral("select sum(x) from t")).toInt(), 2);
    }

    // The application's safety net: what a slot throws outside any guard is shown, and the
    // program goes on to the next click.
    void applicationCatchesWhatSlotsThrow()
    {
        QVERIFY(dynamic_cast<ui::ShopApplication *>(qApp));
        testdb::StrictPrompts prompts;
        QPushButton button(QStringLiteral("导出"));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            if (++clicks == 1)
                throw std::runtime_error("磁盘已满");
            throw Refusal(QStringLiteral("没有可导出的数据！"), Refusal::Box::Warning);
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(prompts.texts(),
                 QStringList({ui::unexpectedErrorMessage(QStringLiteral("磁盘已满")), QStringLiteral("没有可导出的数据！")}));
    }
};

int main(int argc, char **argv)
{
    ui::ShopApplication app(argc, argv);
    TestShowError test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_showerror.moc"
