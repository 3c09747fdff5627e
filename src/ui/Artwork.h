#pragma once
// Pictures the program draws itself (splash, login background), so that no image files are needed.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace lanxi::ui {

// A calm gradient with the application title and an optional second line. The last few
// pictures drawn are kept, so a window may ask again at every paint.
QPixmap titlePicture(const QSize &size, const QString &subtitle = {});

// The size of the splash and login pictures: both draw at this size (scaled to their own), so
// the large title glyphs are rasterised once.
QSize loginPictureSize();

// A low banner with the title at its left, for the top of the main window.
QPixmap bannerPicture(const QSize &size);

} // namespace lanxi::ui
