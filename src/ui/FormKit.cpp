#include "ui/FormKit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QPushButton *button(QWidget *parent, const char *objectName, const QString &text, ButtonRole role)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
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
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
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
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, field->parentWidget()), row, 2);
}

} // namespace ui
