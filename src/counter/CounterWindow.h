#pragma once
// Base of the counter windows: frameless child widgets that the main window places exactly
// over its picture area, one at a time.
//
// The counter pattern: a window adds its command buttons with their function keys
// (addCommand), keeps its lines in goods-number order (LineList, shown by CounterList) and
// takes the payment through its PaymentBox, which confirms and then runs the drawer, the
// receipt and the booking in that order. Refusals of its logic are core Refusals, shown by
// refuse(): the field they name takes the focus with its text selected.

#include <QHash>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { class Refusal; } }

namespace lanxi::counter {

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

    // True while the window holds lines that are not booked yet; the main window asks before
    // such a window is closed by a resize.
    virtual bool hasUnsavedWork() const { return false; }
    // Gives the focus to the window's first field (when it opens).
    virtual void focusFirstField();

    // Closes the window the way the main window does: hidden when persistent, else destroyed.
    void closeCounter();

    // Runs the command bound to the key, as pressing it in the window does; false when none is.
    bool pressKey(int key);

public slots:
    // Clears the window for the next customer; also after a refusal that says Reset.
    virtual void resetWindow() {}

signals:
    void counterClosed();

protected:
    // The key (without modifiers) runs the command while the focus is inside the window.
    void bindKey(int key, std::function<void()> command);
    // The key clicks the button when it is enabled.
    void bindKey(int key, QAbstractButton *button);
    // The key moves the focus to the field.
    void bindFocus(int key, QWidget *field);
    // A button of the command row; clicking it, or its key while enabled, runs the command.
    QPushButton *addCommand(const char *objectName, const QString &caption, int key, std::function<void()> run);
    // The row the command buttons go into; the window places it.
    QHBoxLayout *commandRow();
    // A read-only total with its caption in the totals row.
    QLineEdit *addTotal(const char *objectName, const QString &caption);
    // The total is an amount the customer pays or gets back: a large figure readable from
    // across the counter, and the total of the customer display.
    static void showsDue(QLineEdit *total);
    // The row of the totals; the window places it.
    QHBoxLayout *totalsRow();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The window's heading ("【会员租赁】").
    QLabel *heading(const QString &text);

    // Shows the refusal and does what it says next through afterRefusal.
    void refuse(const Refusal &refusal);
    // The refusal's field (an object name in the window) takes the focus with its text
    // selected; Reset clears the window, Close closes it.
    virtual void afterRefusal(const Refusal &refusal);

    // Runs a command of the window: a refusal is shown through refuse(), a database error as
    // the database reports it. False when the command did not finish.
    bool guarded(const std::function<void()> &command);

private:
    // The customer display follows the window's lists and its amount due.
    void followOnDisplay();

    QHash<int, std::function<void()>> m_keys;
    QHBoxLayout *m_commandRow = nullptr;
    QHBoxLayout *m_totalsRow = nullptr;
    bool m_followed = false;
};

} // namespace lanxi::counter
