#pragma once
// Small builders every dialog uses: named buttons, a right-aligned button row, captioned fields
// whose caption label is the field's buddy.

#include <QString>
#include <initializer_list>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

enum class ButtonRole { Normal, Default, Cancel };

// A push button with its object name; Default is the Enter button, Cancel is never default.
QPushButton *button(QWidget *parent, const char *objectName, const QString &text, ButtonRole role = ButtonRole::Normal);

// A line edit with its object name; `password` shows '*'.
QLineEdit *lineEdit(QWidget *parent, const char *objectName, bool password = false);
// A read-only line edit with its object name, focused only by a click.
QLineEdit *displayEdit(QWidget *parent, const char *objectName);

// The buttons at the right of a new row.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// A caption label that is the buddy of the field.
QLabel *caption(const QString &text, QWidget *field);

// Adds "caption field" as a row of a form layout.
void addRow(QFormLayout *form, const QString &captionText, QWidget *field);
// Adds "caption field [unit]" as a row of a grid layout.
void addRow(QGridLayout *grid, int row, const QString &captionText, QWidget *field, const QString &unit = {});

} // namespace ui
