/*
 * Paints the program's pictures with QPainter. The title picture is a vertical gradient with faint
 * diagonal stripes, a centred title and an optional subtitle, cached by size and subtitle. The
 * banner is a horizontal gradient with the title at its left.
 */
#include "ui/Artwork.h"

#include <QApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace lanxi::ui {

QSize loginPictureSize()
{
    return QSize(503, 354);
}

namespace {

QPixmap drawTitlePicture(const QSize &size, const QString &subtitle)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    // The faint stripes need no antialiasing (the text is smoothed anyway), and drawing them
    // smoothed was a good part of the start-up.
    // A top-to-bottom gradient, filled a row at a time (a gradient brush costs far more).
    const QColor from(46, 104, 150), to(140, 190, 215);
    // h is the last row index, at least 1 so a one-row picture does not divide by zero; height 354
    // gives h 353, so row 0 gets `from` and row 353 gets `to`.
    const int h = qMax(1, size.height() - 1);
    for (int y = 0; y < size.height(); ++y) {
        const auto mix = [&](int a, int b) { return a + (b - a) * y / h; };
        p.fillRect(0, y, size.width(), 1,
                   QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())));
    }

    p.setPen(QColor(255, 255, 255, 40));
    // Stripes run every 24 pixels at 45 degrees; starting at minus the height lets stripes that
    // begin left of the picture still cross its lower left part.
    for (int i = -size.height(); i < size.width(); i += 24)
        p.drawLine(i, size.height(), i + size.height(), 0);

    QFont title = QApplication::font();
    // The title size follows the width: the login size of 503 gives about 15.7 points.
    title.setPointSizeF(size.width() / 32.0);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRect top(0, size.height() / 5, size.width(), size.height() / 4);
    p.drawText(top, Qt::AlignCenter, QStringLiteral("岚溪图书光盘东东出租销售系统"));
    if (!subtitle.isEmpty()) {
        QFont sub = QApplication::font();
        sub.setPointSizeF(size.width() / 45.0);
        p.setFont(sub);
        p.drawText(QRect(0, top.bottom(), size.width(), size.height() / 8), Qt::AlignCenter, subtitle);
    }
    return pixmap;
}

} // namespace

QPixmap titlePicture(const QSize &size, const QString &subtitle)
{
    struct Drawn {
        QSize size;
        QString subtitle;
        QPixmap pixmap;
    };
    // Most recent first and at most four entries: a hit returns without drawing, and a miss is
    // prepended while the oldest entry is dropped.
    static QList<Drawn> drawn; // the GUI thread's only
    for (const Drawn &d : std::as_const(drawn))
        if (d.size == size && d.subtitle == subtitle)
            return d.pixmap;
    QPixmap pixmap = drawTitlePicture(size, subtitle);
    drawn.prepend({size, subtitle, pixmap});
    if (drawn.size() > 4)
        drawn.removeLast();
    return pixmap;
}

QPixmap bannerPicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0.0, QColor(30, 80, 125));
    g.setColorAt(1.0, QColor(120, 175, 205));
    p.fillRect(pixmap.rect(), g);
    QFont title = QApplication::font();
    // Pixel size is 9/20 of the height, at least 10, so a 40-pixel banner gets 18; the text is
    // indented by half the height.
    title.setPixelSize(qMax(10, size.height() * 9 / 20));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect().adjusted(size.height() / 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("岚溪图书光盘东东出租销售系统"));
    return pixmap;
}

} // namespace lanxi::ui
