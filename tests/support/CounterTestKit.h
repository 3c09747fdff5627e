#pragma once
// Small helpers of the counter window tests: a typed entry, a scan, the cells of a line, the
// ticked lines, the bytes a receipt prints.

#include "counter/CounterList.h"
#include "devices/Receipt.h"

#include <QApplication>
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

// A barcode scanner: the code and one Enter into whatever has the focus, nothing else.
inline void scan(const QString &code)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, qPrintable(code));
    QTest::keyClicks(focused, code);
    QTest::keyClick(focused, Qt::Key_Return);
}

// The goods numbers (first column) of the ticked lines.
inline QStringList tickedNumbers(counter::CounterList *list)
{
    QStringList out;
    for (int i = 0; i < list->lineCount(); ++i)
        if (list->isTicked(i))
            out << list->cell(i, 0);
    return out;
}

inline QStringList cells(counter::CounterList *list, int line)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->cell(line, c);
    return out;
}

} // namespace testdb
