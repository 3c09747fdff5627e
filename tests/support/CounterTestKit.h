#pragma once
// Small helpers of the counter window tests: a typed entry, the cells of a line, the bytes a
// receipt prints.

#include "counter/CounterList.h"
#include "devices/Receipt.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace testdb {

inline QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += devices::Receipt::encode(l) + "\r\n";
    return out;
}

// Types `text` into the field and presses Enter.
inline void enter(QLineEdit *field, const QString &text)
{
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

inline QStringList cells(counter::CounterList *list, int line)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->cell(line, c);
    return out;
}

} // namespace testdb
