#pragma once
// Pictures the program draws itself (splash, login background), so that no image files are needed.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace ui {

// A calm gradient with the application title and an optional second line.
QPixmap titlePicture(const QSize &size, const QString &subtitle = {});

// A low banner with the title at its left, for the top of the main window.
QPixmap bannerPicture(const QSize &size);

} // namespace ui
