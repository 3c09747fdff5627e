#pragma once
// Base of the counter windows: frameless child widgets that the main window places exactly
// over its picture area, one at a time.

#include <QWidget>

class CounterWindow : public QWidget {
    Q_OBJECT
public:
    explicit CounterWindow(QWidget *parent = nullptr);

    // True for the window that lives for the whole run and is only hidden when closed (wholesale).
    virtual bool persistent() const { return false; }
    // True when the window handles this function key itself while it has the focus; the main
    // window's function keys then leave the key to it.
    virtual bool ownsFunctionKey(int key) const;

    // Closes the window the way the main window does: hidden when persistent, else destroyed.
    void closeCounter();

signals:
    void counterClosed();
};
