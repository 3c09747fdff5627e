#pragma once
// Small helpers of the counter window tests: a typed entry, a scan, the cells of a line, the
// ticked lines, the bytes a receipt prints and a receipt printer that is a file.

#include "TestShop.h"
#include "core/OperatorSession.h"
#include "core/ReceiptOptions.h"
#include "counter/CounterList.h"
#include "devices/Receipt.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include "Namespaces.h"

namespace testdb {

inline QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += devices::Receipt::encode(l) + "\r\n";
    return out;
}

// The receipt texts of the counter window tests and a printer that is a file of the shop
// folder, created empty; each operation given prints its receipt without opening the drawer.
struct ReceiptFile {
    ReceiptFile(TestShop &shop, OperatorSession &session, std::initializer_list<ReceiptOperation> operations)
        : path(shop.home.filePath(QStringLiteral("printer.txt")))
    {
        session.PrintTitle = QStringLiteral("岚溪书屋");
        session.PrintEnd1 = QStringLiteral("欢迎再来");
        session.PrintEnd2 = QStringLiteral("电话: 123");
        clear();
        session.PrintPost = path;
        for (ReceiptOperation op : operations)
            shop.dm.receiptOptions[op] = {true, false};
    }
    // What the printer has received.
    QByteArray printed() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the printer has received, leaving it empty.
    QByteArray take() const
    {
        const QByteArray bytes = printed();
        clear();
        return bytes;
    }
    void clear() const { QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate); }

    QString path;
};

// The last lines of every receipt with those texts, `feeds` lines of one line feed after them.
inline QStringList receiptFooter(int feeds = 2)
{
    QStringList out{"\n", "欢迎再来", "电话: 123", "--------------------------------", "    \u3000 谢谢惠顾  欢迎再来       "};
    for (int i = 0; i < feeds; ++i)
        out << "\n";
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
