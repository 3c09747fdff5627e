#pragma once
// Finding a window's controls in window tests: by object name, and buttons by their text.

#include <QPushButton>
#include <QWidget>

namespace testdb {

// The child control of that object name; stops the test program when there is none.
template <class T = QWidget>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The push button showing that text; stops the test program when there is none.
inline QPushButton *button(QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    qFatal("no button %s", qPrintable(text));
}

} // namespace testdb
