/*
 * Copies a chosen picture into a photo folder under a freshly made name, and turns a stored name
 * back into a full path. store returns only the bare name it created, and pathOf joins such a name
 * back onto the folder.
 */
#include "core/PhotoStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace lanxi { inline namespace core {

namespace PhotoStore {

QString store(const QString &photoDir, const QString &sourcePath, QString *error)
{
    QImageReader reader(sourcePath);
    // canRead checks that the content can be decoded as an image, so a renamed non-picture file is
    // refused.
    if (!reader.canRead()) {
        if (error)
            *error = QStringLiteral("无法读取所选的图片！");
        return {};
    }
    QDir().mkpath(photoDir);
    const QFileInfo source(sourcePath);
    QString suffix = source.suffix().toLower();
    // After lowercasing, only a-z and 0-9 are kept: 'JPEG' becomes 'jpeg', and a suffix with none
    // of them falls back to jpg.
    suffix.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    if (suffix.isEmpty())
        suffix = QStringLiteral("jpg");
    QString base = source.completeBaseName();
    // Characters not allowed in file names, and whitespace, become '_', then at most 40 characters
    // are kept; e.g. 'my photo' gives 'my_photo'.
    base.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\s])")), QStringLiteral("_"));
    base = base.left(40);
    // Each candidate adds eight hex digits from a random 32-bit value, e.g. 'cat-0a1b2c3d.png'. A
    // taken name is retried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1-%2.%3")
                                 .arg(base)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                 .arg(suffix);
        const QString target = photoDir + QLatin1Char('/') + name;
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy does not overwrite an existing file, so a name taken between the check and
        // the copy makes the copy fail instead of replacing a picture.
        if (!QFile::copy(sourcePath, target)) {
            if (error)
                *error = QStringLiteral("无法保存图片到 ") + photoDir;
            return {};
        }
        return name;
    }
    if (error)
        *error = QStringLiteral("无法保存图片到 ") + photoDir;
    return {};
}

QString pathOf(const QString &photoDir, const QString &name)
{
    // fileName drops any folder part, so 'a/../x.jpg' gives 'x.jpg'.
    const QString file = QFileInfo(name.trimmed()).fileName();
    if (file.isEmpty())
        return {};
    return photoDir + QLatin1Char('/') + file;
}

} // namespace PhotoStore

} } // namespace lanxi::core
