/*
 * A QLabel showing a pixmap with a hand cursor; it emits clicked when the left button is released
 * inside its rect.
 */
#include "ui/ClickableImage.h"

#include <QMouseEvent>

namespace lanxi::ui {

ClickableImage::ClickableImage(const QPixmap &pixmap, QWidget *parent)
    : QLabel(parent)
{
    setPixmap(pixmap);
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace lanxi::ui
