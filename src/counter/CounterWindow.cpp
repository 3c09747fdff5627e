#include "counter/CounterWindow.h"

CounterWindow::CounterWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

bool CounterWindow::ownsFunctionKey(int key) const
{
    // Counter windows use F3 to F9 for their own commands.
    return key >= Qt::Key_F3 && key <= Qt::Key_F9;
}

void CounterWindow::closeCounter()
{
    hide();
    emit counterClosed();
    if (!persistent())
        deleteLater();
}
