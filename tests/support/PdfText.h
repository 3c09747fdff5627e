#pragma once
// The text, words and page count of a written PDF, through poppler's command-line tools
// (poppler-utils, installed by scripts/setup; a test that needs them fails without them).

#include <QList>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>

namespace pdftext {

inline bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of pages first..last (all when 0).
inline QString text(const QString &path, int first = 0, int last = 0)
{
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

// Whether the text holds the piece, code point for code point: what a reader copies or searches.
inline bool contains(const QString &text, const QString &piece)
{
    return text.contains(piece);
}

inline int pages(const QString &path)
{
    for (const QString &line : run(QStringLiteral("pdfinfo"), {path}).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

struct Word {
    QString text;
    QRectF box; // points, from the page's top left
};

struct Page {
    QSizeF size; // points
    QList<Word> words;

    // The first word that holds the piece; an empty word when none does.
    Word find(const QString &piece) const
    {
        for (const Word &w : words)
            if (w.text.contains(piece))
                return w;
        return {};
    }
};

// The words of one page with their boxes.
inline Page words(const QString &path, int page)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                           QStringLiteral("-l"), QString::number(page), path,
                                                           QStringLiteral("-")});
    Page out;
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const auto size = pageRe.match(html);
    if (size.hasMatch())
        out.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString t = m.captured(5);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.words << Word{t, QRectF(topLeft, bottomRight)};
    }
    return out;
}

// Prints a shown print preview to a PDF file: the pages the operator would print from it.
inline bool printPreview(QDialog &shown, const QString &path)
{
    auto *dialog = qobject_cast<QPrintPreviewDialog *>(&shown);
    auto *view = shown.findChild<QPrintPreviewWidget *>();
    if (!dialog || !view)
        return false;
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(path);
    view->print();
    return true;
}

} // namespace pdftext

// A test that reads PDFs cannot stand in for the tools: without them it fails.
#define PDFTEXT_REQUIRE()                                                                                              \
    QVERIFY2(pdftext::available(), "pdftotext and pdfinfo are needed (poppler-utils, scripts/setup)")
