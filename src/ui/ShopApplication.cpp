/*
 * Delivers each event inside guarded, so an exception from any handler shows its box and the event
 * counts as unhandled.
 */
#include "ui/ShopApplication.h"

#include "ui/ShowError.h"

namespace lanxi::ui {

bool ShopApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(),
            [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace lanxi::ui
