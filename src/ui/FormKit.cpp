/*
 * Gives dialogs their keyboard behaviour through event filters and builds the common widgets.
 * KeyboardWork is a single application-wide filter, made by installKeyboardWork and guarded by a
 * static pointer; lineEdit and enterMovesOn install it too. It selects a field's text when the
 * field gets the focus by key or by the program, clears a zero amount when the first digit is
 * typed, and turns Enter on a push or tool button into a click. EnterChain, one per enterMovesOn
 * call and owned by the window, filters the listed fields so Enter moves on to the next one or
 * clicks the confirm button.
 */
#include "ui/FormKit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace lanxi::ui {

namespace {

// The text field of a line edit or of an editable drop-down.
QLineEdit *textFieldOf(QObject *object)
{
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit;
    // A drop-down that is not editable has no text field, so the focus and key handling leave it
    // alone.
    if (auto *box = qobject_cast<QComboBox *>(object))
        return box->isEditable() ? box->lineEdit() : nullptr;
    return nullptr;
}

bool isZeroAmount(const QString &text)
{
    // Matches "0", " 0.00 " or "0,0", but not "00", "0." or "10".
    static const QRegularExpression zero(QStringLiteral("^\\s*0([.,]0+)?\\s*$"));
    return zero.match(text).hasMatch();
}

bool isEnter(const QKeyEvent *key)
{
    // Return or keypad Enter counts only with no modifier apart from the keypad flag; Shift+Enter
    // or Ctrl+Enter are not matched.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class KeyboardWork : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A focus-in is never consumed; only a key press can be.
        if (event->type() == QEvent::FocusIn)
            focusIn(watched, static_cast<QFocusEvent *>(event)->reason());
        else if (event->type() == QEvent::KeyPress)
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    static void focusIn(QObject *watched, Qt::FocusReason reason)
    {
        QLineEdit *edit = textFieldOf(watched);
        auto *spin = qobject_cast<QAbstractSpinBox *>(watched);
        if (!edit && !spin)
            return;
        // Focus by Tab, Backtab, a shortcut, the program or window activation selects all text; a
        // mouse focus only selects a zero amount; other reasons, such as a popup closing, leave
        // the cursor where it is.
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
        case Qt::ActiveWindowFocusReason:
            if (edit)
                edit->selectAll();
            else
                spin->selectAll();
            break;
        case Qt::MouseFocusReason:
            // The click places the cursor after this; a zero amount is selected once it did.
            if (edit && isZeroAmount(edit->text()))
                QTimer::singleShot(0, edit, [edit] {
                    if (isZeroAmount(edit->text()))
                        edit->selectAll();
                });
            break;
        default: break;
        }
    }

    static bool keyPress(QObject *watched, const QKeyEvent *key)
    {
        // Enter on a focused button presses that button, not the dialog's default one.
        if (qobject_cast<QPushButton *>(watched) || qobject_cast<QToolButton *>(watched)) {
            auto *button = static_cast<QAbstractButton *>(watched);
            // Other keys reach the button as usual; Enter is consumed even on a disabled button,
            // so it never reaches the dialog's default button.
            if (!isEnter(key))
                return false;
            if (button->isEnabled())
                button->click();
            return true;
        }
        QLineEdit *edit = textFieldOf(watched);
        // Only a writable field holding a zero amount with nothing selected is handled; with a
        // selection the typed key replaces the selected text anyway.
        if (!edit || edit->isReadOnly() || edit->hasSelectedText() || !isZeroAmount(edit->text()))
            return false;
        const QString typed = key->text();
        // The field is emptied before the key is delivered, since false lets the key through: "0"
        // and then 5 gives "5". Other keys such as '.' keep the zero, giving "0.".
        if (typed.size() == 1 && typed.at(0).isDigit())
            edit->clear();
        return false;
    }
};

// Enter moving along a window's fields.
class EnterChain : public QObject {
public:
    EnterChain(QWidget *window, const QList<QWidget *> &fields, QAbstractButton *confirm)
        : QObject(window), m_confirm(confirm)
    {
        for (QWidget *field : fields) {
            m_fields << field;
            field->installEventFilter(this);
            // In an editable drop-down the keys go to its inner line edit, so that edit is
            // filtered too; indexOf maps either one back to the field.
            if (QLineEdit *edit = textFieldOf(field); edit && edit != field)
                edit->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
            return false;
        const int at = indexOf(watched);
        if (at < 0)
            return false;
        // Disabled or hidden fields are passed by. Fields a, b, c with b disabled: Enter in a
        // focuses c; Enter in c clicks confirm. The focus reason lets KeyboardWork select the next
        // field's text.
        for (int i = at + 1; i < m_fields.size(); ++i) {
            QWidget *next = m_fields.at(i);
            if (next && next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        // Enter in the last field is consumed even when confirm is missing or disabled.
        if (m_confirm && m_confirm->isEnabled())
            m_confirm->click();
        return true;
    }

private:
    int indexOf(QObject *watched) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (QWidget *f = m_fields.at(i); f && (f == watched || textFieldOf(f) == watched))
                return i;
        return -1;
    }

    QList<QPointer<QWidget>> m_fields;
    QPointer<QAbstractButton> m_confirm;
};

} // namespace

void installKeyboardWork()
{
    static QPointer<KeyboardWork> installed;
    // Without an application object there is nothing to filter and nothing is installed.
    if (installed || !qApp)
        return;
    installed = new KeyboardWork(qApp);
    qApp->installEventFilter(installed);
}

bool focusFirstField(QWidget *window)
{
    // The focus chain is walked from the window until it comes back round to it; widgets outside
    // the window, with a focus proxy, disabled, hidden within the window or not stopped on by Tab
    // are passed by.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(window)
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void enterMovesOn(QWidget *window, const QList<QWidget *> &fields, QAbstractButton *confirm)
{
    installKeyboardWork(); // Enter on a focused button
    // The chain is not kept here; its parent window deletes it.
    new EnterChain(window, fields, confirm);
}

void choiceKeys(QWidget *window, const QList<QAbstractButton *> &choices, int firstDigit)
{
    int digit = firstDigit;
    for (QAbstractButton *choice : choices) {
        // Keys end at Alt+9: with firstDigit 1 and twelve choices only the first nine get keys;
        // firstDigit 8 gives only Alt+8 and Alt+9.
        if (digit > 9)
            break;
        const QKeySequence key(Qt::ALT | Qt::Key(Qt::Key_0 + digit++));
        auto *shortcut = new QShortcut(key, window);
        // The shortcut works only while the focus is in the window or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, choice, [choice] {
            if (!choice->isEnabled())
                return;
            // The button takes the focus before the click, so afterwards the focus is on the
            // chosen button.
            choice->setFocus(Qt::ShortcutFocusReason);
            choice->click();
        });
        // The shortcut's text replaces any earlier tool tip of the button.
        choice->setToolTip(key.toString(QKeySequence::NativeText));
    }
}

QPushButton *button(QWidget *parent, const char *objectName, const QString &text, ButtonRole role)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // Only Default sets a default button; Normal and Cancel both turn off auto-default, so a
    // focused one never becomes the Enter button.
    if (role == ButtonRole::Default) {
        b->setDefault(true);
        b->setAutoDefault(true);
    } else {
        b->setAutoDefault(false);
    }
    return b;
}

QLineEdit *lineEdit(QWidget *parent, const char *objectName, bool password)
{
    installKeyboardWork();
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QLineEdit *displayEdit(QWidget *parent, const char *objectName)
{
    QLineEdit *e = lineEdit(parent, objectName);
    e->setReadOnly(true);
    // Click focus only: Tab passes it by and focusFirstField skips it, having no Tab bit.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first, so the buttons sit at the right end of the row.
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

QLabel *caption(const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

void addRow(QFormLayout *form, const QString &captionText, QWidget *field)
{
    form->addRow(caption(captionText, field), field);
}

void addRow(QGridLayout *grid, int row, const QString &captionText, QWidget *field, const QString &unit)
{
    grid->addWidget(caption(captionText, field), row, 0);
    grid->addWidget(field, row, 1);
    // The unit label goes into column 2 only when a unit is given.
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, field->parentWidget()), row, 2);
}

} // namespace lanxi::ui
