// What the build cannot see of the layers. The build keeps includes from running back up (each
// layer compiles against its own folder and the folders beneath it); this test keeps the list of
// layers in the build true to the folders, relative includes out, and logic apart from windows,
// judged by what a file uses: a file that holds SQL uses no widget and shows no message, and
// core uses no widget at all.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QString srcDir()
{
    return QStringLiteral(LANXI_SOURCE_DIR "/src");
}

// The layers as the build declares them, from the bottom up.
QStringList layers()
{
    QFile f(QStringLiteral(LANXI_SOURCE_DIR "/CMakeLists.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression set(QStringLiteral("set\\(LANXI_LAYERS ([a-z ]+)\\)"));
    return set.match(QString::fromUtf8(f.readAll())).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct Source {
    QString path; // relative to src/
    QString text;
};

QList<Source> sources()
{
    QList<Source> result;
    QDirIterator it(srcDir(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            result.append({QDir(srcDir()).relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    return result;
}

QString folderOf(const Source &s)
{
    return s.path.contains(QLatin1Char('/')) ? s.path.section(QLatin1Char('/'), 0, 0) : QString();
}

// The Qt Widgets headers a file includes, and whether it shows messages.
QStringList widgetUses(const Source &s)
{
    static const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    static const QRegularExpression qtInclude(QStringLiteral("#include <(?:QtWidgets/)?(Q[A-Za-z]+)>"));
    static const QRegularExpression prompts(QStringLiteral("#include \"ui/(Prompts|ShowError)\\.h\"|\\bPrompts::"));
    QStringList uses;
    for (auto m = qtInclude.globalMatch(s.text); m.hasNext();) {
        const QString header = m.next().captured(1);
        if (widgets.exists(header))
            uses << QLatin1Char('<') + header + QLatin1Char('>');
    }
    if (const auto m = prompts.match(s.text); m.hasMatch())
        uses << m.captured(0);
    return uses;
}

// The first SQL statement written in the file, if any.
QString sqlIn(const Source &s)
{
    static const QRegularExpression sql(
        QStringLiteral("(?:R\"\\(|\")\\s*(select\\s+[^\"]*\\s+from\\b|insert\\s+into\\s|update\\s+\"|delete\\s+from\\s)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = sql.match(s.text);
    return m.hasMatch() ? m.captured(1).simplified().left(40) : QString();
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    void buildListsEveryFolder()
    {
        const QStringList declared = layers();
        QVERIFY(!declared.isEmpty());
        const QStringList folders = QDir(srcDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &folder : folders)
            QVERIFY2(declared.contains(folder), qPrintable(QStringLiteral("src/%1 is no layer of the build").arg(folder)));
        for (const QString &layer : declared)
            QVERIFY2(folders.contains(layer), qPrintable(QStringLiteral("layer %1 has no folder").arg(layer)));
    }

    // A relative include would reach past the layer's include root.
    void noRelativeInclude()
    {
        const QRegularExpression relative(QStringLiteral("#include\\s+\"(\\.\\./|\\./)[^\"]*\""));
        QStringList faults;
        for (const Source &s : sources())
            if (const auto m = relative.match(s.text); m.hasMatch())
                faults << s.path + QStringLiteral(": ") + m.captured(0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void logicApartFromWindows()
    {
        QStringList faults;
        for (const Source &s : sources()) {
            const QString folder = folderOf(s);
            if (folder.isEmpty() || folder == QLatin1String("ui"))
                continue; // the start-up; the window patterns page their grids' queries
            const QStringList uses = widgetUses(s);
            if (folder == QLatin1String("core") && !uses.isEmpty())
                faults << s.path + QStringLiteral(" (core) uses ") + uses.join(QStringLiteral(", "));
            else if (const QString sql = sqlIn(s); !sql.isEmpty() && !uses.isEmpty())
                faults << s.path + QStringLiteral(" holds SQL (") + sql + QStringLiteral(") and uses ")
                              + uses.join(QStringLiteral(", "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
