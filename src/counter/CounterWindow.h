#pragma once
// Base of the counter windows: frameless child widgets that the main window places exactly
// over its picture area, one at a time.
//
// The counter pattern: a window binds its function keys to its commands (bindKey), keeps its
// lines in goods-number order (LineList, shown by CounterList), confirms through its
// CounterConfirm, then runs the drawer, the receipt and its booking in that order
// (devicesThenBook). Refusals of its logic come as counter::Refusal and are shown by refuse().

#include "counter/Refusal.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace devices {
class CounterOrder;
class Receipt;
}

class CounterWindow : public QWidget {
    Q_OBJECT
public:
    explicit CounterWindow(QWidget *parent = nullptr);

    // True for the window that lives for the whole run and is only hidden when closed (wholesale).
    virtual bool persistent() const { return false; }
    // True when the window handles this function key itself while it has the focus; the main
    // window's function keys then leave the key to it. A window that binds its keys owns
    // exactly those; otherwise F3 to F9.
    virtual bool ownsFunctionKey(int key) const;

    // Closes the window the way the main window does: hidden when persistent, else destroyed.
    void closeCounter();

    // Runs the command bound to the key, as pressing it in the window does; false when none is.
    bool pressKey(int key);

signals:
    void counterClosed();

protected:
    // The key (without modifiers) runs the command while the focus is inside the window.
    void bindKey(int key, std::function<void()> command);
    // The key clicks the button when it is enabled.
    void bindKey(int key, QAbstractButton *button);
    void keyPressEvent(QKeyEvent *event) override;

    // A heading label such as "【会员租赁】".
    QLabel *heading(const QString &text);

    // Shows the refusal and does what it says next through afterRefusal.
    void refuse(const counter::Refusal &refusal);
    virtual void afterRefusal(counter::Refusal::Then then);

    // Runs a command of the window: a refusal is shown through refuse(), a database error as
    // the database reports it.
    void guarded(const std::function<void()> &command);

    // The counter operation order: the drawer, the receipt, then the booking. A refusal of the
    // booking or a database error is shown and nothing is kept. True when booked.
    bool devicesThenBook(devices::CounterOrder &order, const devices::Receipt &receipt,
                         const std::function<void()> &book);

private:
    QHash<int, std::function<void()>> m_keys;
};
