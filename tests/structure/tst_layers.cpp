// The folders of src/ are layers: a file includes only its own folder and the folders before it,
// and a logic file includes no widget header.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// The layers from the bottom up: the base, the window patterns, the devices, the subsystems in
// the order in which they may use each other, and the shell at the top.
const QStringList &layers()
{
    static const QStringList order{
        QStringLiteral("core"),    QStringLiteral("ui"),       QStringLiteral("devices"),
        QStringLiteral("goods"),   QStringLiteral("members"),  QStringLiteral("counter"),
        QStringLiteral("rental"),  QStringLiteral("sales"),    QStringLiteral("stock"),
        QStringLiteral("wholesale"), QStringLiteral("reports"), QStringLiteral("maintenance"),
        QStringLiteral("shell"),
    };
    return order;
}

// Window files: everything in ui and shell; elsewhere the windows by their names ("Tfrm" plus a
// name, the three wholesale windows "Tpifa" plus a name, or a pattern's ending).
bool isWindowFile(const QString &folder, const QString &baseName)
{
    if (folder == QLatin1String("ui") || folder == QLatin1String("shell"))
        return true;
    if (folder == QLatin1String("core"))
        return false;
    static const QRegularExpression windowName(
        QStringLiteral("^(Tfrm|Tpifa)|(Window|Box|List|Confirm|Dialogs|Field|Commands)$"));
    return windowName.match(baseName).hasMatch();
}

struct Include {
    QString file;   // src-relative path of the including file
    QString target; // what it includes
};

QList<Include> includesOf(const QString &srcDir, const QRegularExpression &pattern)
{
    QList<Include> result;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext())
            result.append({QDir(srcDir).relativeFilePath(path), matches.next().captured(1)});
    }
    return result;
}

QString srcDir()
{
    return QStringLiteral(LANXI_SOURCE_DIR "/src");
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    void everyFolderIsALayer()
    {
        const QStringList folders = QDir(srcDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QVERIFY2(layers().contains(folder), qPrintable(QStringLiteral("src/%1 is no layer").arg(folder)));
    }

    void noIncludeRunsUp()
    {
        const QRegularExpression projectInclude(QStringLiteral("#include \"([a-z]+)/[^\"]+\""));
        QStringList faults;
        for (const Include &inc : includesOf(srcDir(), projectInclude)) {
            const QString folder = inc.file.section(QLatin1Char('/'), 0, 0);
            if (!inc.file.contains(QLatin1Char('/')))
                continue; // main.cpp starts the shell
            const qsizetype from = layers().indexOf(folder);
            const qsizetype to = layers().indexOf(inc.target);
            if (to < 0 || to > from)
                faults << inc.file + QStringLiteral(" -> ") + inc.target;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void logicIncludesNoWidgetHeader()
    {
        const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
        QVERIFY2(widgets.exists(), qPrintable(widgets.path()));
        const QRegularExpression qtInclude(QStringLiteral("#include <(?:QtWidgets/)?(Q[A-Za-z]+)>"));
        QStringList faults;
        for (const Include &inc : includesOf(srcDir(), qtInclude)) {
            const QString folder = inc.file.section(QLatin1Char('/'), 0, 0);
            const QString base = QFileInfo(inc.file).completeBaseName();
            if (!inc.file.contains(QLatin1Char('/')) || isWindowFile(folder, base))
                continue;
            if (widgets.exists(inc.target))
                faults << inc.file + QStringLiteral(" includes <") + inc.target + QLatin1Char('>');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
