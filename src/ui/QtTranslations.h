#pragma once
// Qt's own texts (standard buttons, file and print dialogs, the text fields' context menu) in
// Chinese, from the translations installed with Qt.

namespace lanxi::ui {

// Installs Qt's Chinese translations into the application once; false when none is installed.
bool loadQtTranslations();

// Makes a Chinese font the application's first choice, so that Chinese text needs no search
// for a fallback font; the platform's font stays the next choice.
void preferChineseFont();

} // namespace lanxi::ui
