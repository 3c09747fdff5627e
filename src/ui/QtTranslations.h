#pragma once
// Qt's own texts (standard buttons, file and print dialogs, the text fields' context menu) in
// Chinese, from the translations installed with Qt.

namespace ui {

// Installs Qt's Chinese translations into the application once; false when none is installed.
bool loadQtTranslations();

} // namespace ui
