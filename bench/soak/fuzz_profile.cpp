// Fuzz target: the profile reader on any file, and a write into it that may not disturb the
// other keys.

#include "core/Profile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

// In memory where the system has it: every write syncs the file.
QString path()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/lanxi-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/lanxi-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("init_ini.ini"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string valueBytes = in.ConsumeRandomLengthString(48);
    const std::string file = in.ConsumeRemainingBytesAsString();
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(file.data(), qint64(file.size()));
    }
    Profile p(path());
    const QString net = p.readString(QStringLiteral("setnet"), QStringLiteral("net"));
    const QString name = p.readString(QStringLiteral("oem"), QStringLiteral("name"));
    (void)p.readInteger(QStringLiteral("SetListNum"), QStringLiteral("ListNum"), 1);
    (void)p.readBool(QStringLiteral("SetUserInfo"), QStringLiteral("Sell"), true);
    (void)p.readMoney(QStringLiteral("setcard"), QStringLiteral("cardmoney"), Money());
    (void)p.hasKey(QStringLiteral("SetPrint"), QStringLiteral("PrintTitle"));

    const QString value = QString::fromUtf8(valueBytes.data(), qsizetype(valueBytes.size()));
    if (!p.writeString(QStringLiteral("SetPrint"), QStringLiteral("PrintTitle"), value))
        return 0;
    // A file that is GBK text keeps every other key as it was (bytes that are no GBK cannot be
    // kept: they come back as '?').
    const QByteArray bytes(file.data(), qsizetype(file.size()));
    if (QStringEncoder("GBK").encode(QStringDecoder("GBK").decode(bytes)) != bytes)
        return 0;
    if (p.readString(QStringLiteral("setnet"), QStringLiteral("net")) != net
        || p.readString(QStringLiteral("oem"), QStringLiteral("name")) != name)
        std::abort();
    return 0;
}
