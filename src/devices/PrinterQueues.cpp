/*
 * Drives the CUPS command-line client through one blocking helper, run(). It finds the program on
 * PATH, feeds it the input, waits with a timeout and reports any failure as a message. names()
 * parses the output of lpstat -e, one queue per line, within 3 s. send() pipes the job into lp -o
 * raw within 10 s.
 */
#include "devices/PrinterQueues.h"

#include <QProcess>
#include <QStandardPaths>

namespace lanxi::devices {

namespace PrinterQueues {

namespace {

constexpr int listTimeoutMs = 3000;
constexpr int sendTimeoutMs = 10000;

// Runs the client with its arguments and the input; false with the reason in *error.
bool run(const QString &program, const QStringList &arguments, const QByteArray &input, int timeoutMs,
         QByteArray *output, QString *error)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("没有找到打印系统的命令 %1（请安装 cups-client）").arg(program);
        return false;
    }
    QProcess p;
    p.start(path, arguments);
    // The same timeout applies separately to starting and to finishing. A send can therefore wait
    // up to 10 s plus 10 s, plus 1 s after a kill.
    if (!p.waitForStarted(timeoutMs)) {
        if (error)
            *error = p.errorString();
        return false;
    }
    p.write(input);
    // Closing standard input gives the client end of input; without it, lp would keep waiting and
    // waitForFinished would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // The short wait after kill() collects the killed process before QProcess is destroyed.
        p.waitForFinished(1000);
        if (error)
            *error = QStringLiteral("%1 %2 秒内没有结束").arg(program).arg(timeoutMs / 1000);
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            // The client's own error text takes precedence over the bare exit code.
            const QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            *error = said.isEmpty() ? QStringLiteral("%1 失败（%2）").arg(program).arg(p.exitCode()) : said;
        }
        return false;
    }
    return true;
}

} // namespace

QStringList names(QString *error)
{
    QByteArray out;
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-e")}, {}, listTimeoutMs, &out, error))
        return {};
    QStringList list;
    // Blank lines are dropped and each name is trimmed, so a trailing newline adds no empty queue.
    for (const QByteArray &line : out.split('\n'))
        if (const QString name = QString::fromLocal8Bit(line).trimmed(); !name.isEmpty())
            list << name;
    return list;
}

bool send(const QString &queue, const QByteArray &job, QString *error)
{
    return run(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")}, job,
               sendTimeoutMs, nullptr, error);
}

} // namespace PrinterQueues

} // namespace lanxi::devices
