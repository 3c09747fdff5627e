/*
 * Frameless splash window of a fixed 502×349 size, centred on the primary screen's available area,
 * that paints a "starting, please wait" title picture over its whole area.
 */
#include "shell/Tfrmqidong.h"
#include "ui/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace lanxi::shell {

Tfrmqidong::Tfrmqidong(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmqidong"));
    setFixedSize(502, 349);
    // With no primary screen, the window keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrmqidong::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(rect(), ui::titlePicture(ui::loginPictureSize(), QStringLiteral("正在启动，请稍候……")));
}

} // namespace lanxi::shell
