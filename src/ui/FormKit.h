#pragma once
// Small builders every dialog uses: named buttons, a right-aligned button row, captioned fields
// whose caption label is the field's buddy.

#include <QList>
#include <QString>
#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lanxi::ui {

enum class ButtonRole { Normal, Default, Cancel };

// A push button with its object name; Default is the Enter button, Cancel is never default.
QPushButton *button(QWidget *parent, const char *objectName, const QString &text, ButtonRole role = ButtonRole::Normal);

// A line edit with its object name; `password` shows '*'.
QLineEdit *lineEdit(QWidget *parent, const char *objectName, bool password = false);
// A read-only line edit with its object name, focused only by a click (Tab passes it by).
QLineEdit *displayEdit(QWidget *parent, const char *objectName);

// The buttons at the right of a new row.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// A caption label that is the buddy of the field.
QLabel *caption(const QString &text, QWidget *field);

// Adds "caption field" as a row of a form layout.
void addRow(QFormLayout *form, const QString &captionText, QWidget *field);
// Adds "caption field [unit]" as a row of a grid layout.
void addRow(QGridLayout *grid, int row, const QString &captionText, QWidget *field, const QString &unit = {});

// Keyboard work, installed once for the whole program (the builders here and the counter base
// call it; calling it again does nothing): a field that gets the focus by key, by the program
// (Enter moving on, a refusal) or back from a message box has its text selected, so that a scan
// or a typed value replaces the old text; a field holding a zero amount ("0") is replaced by
// the first digit typed, also after a click; Enter on a focused button presses that button.
void installKeyboardWork();

// Gives the focus to the window's first field that Tab stops on; false when it has none.
bool focusFirstField(QWidget *window);

// Enter in each field moves the focus to the next enabled one; Enter in the last clicks
// `confirm`.
void enterMovesOn(QWidget *window, const QList<QWidget *> &fields, QAbstractButton *confirm);

// Alt+1, Alt+2, ... (from `firstDigit`) choose the buttons in order, while the focus is in the
// window; the key shows in each button's tool tip.
void choiceKeys(QWidget *window, const QList<QAbstractButton *> &choices, int firstDigit = 1);

} // namespace lanxi::ui
