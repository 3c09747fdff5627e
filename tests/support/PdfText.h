#pragma once
// The text and page count of a written PDF, through poppler's command-line tools when present.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace pdftext {

inline bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The text of pages first..last (all when 0).
inline QString text(const QString &path, int first = 0, int last = 0)
{
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the text holds the piece. Both are compared in compatibility form (NFKC): the PDF's
// fonts map some ideographs to their radical code points (目 as ⽬; 页 as ⻚ stays apart).
inline bool contains(const QString &text, const QString &piece)
{
    return text.normalized(QString::NormalizationForm_KC).contains(piece.normalized(QString::NormalizationForm_KC));
}

inline int pages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace pdftext
