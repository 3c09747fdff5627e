// The bare counterpart of the start-up benchmark: a plain Qt dialog listing the operators of a
// shop file, ending with a line once it has painted.
// Usage: bench_bare_login <database file>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

namespace {

class QuitAtPaint : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("login painted\n");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open())
        return 1;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *names = new QComboBox(&dialog);
    QSqlQuery q(QStringLiteral(R"(select "用户名" from "管理员" order by "用户名")"), db);
    while (q.next())
        names->addItem(q.value(0).toString());
    layout->addWidget(names);
    layout->addWidget(new QLineEdit(&dialog));
    QuitAtPaint quit;
    dialog.installEventFilter(&quit);
    dialog.show();
    return app.exec();
}
