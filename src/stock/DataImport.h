#pragma once
// Appending the rows of a spreadsheet to the sale goods, rental goods or member table. Heads of
// row 1 are matched to the table's own columns (trimmed, letter case ignored, the key "id"
// never); each cell is converted in the program to its column's kind before anything is stored,
// and the whole import is one transaction: a bad cell, a duplicate number or a cancel stores
// nothing.

#include "core/GridQuery.h"
#include "core/Schema.h"
#include "stock/SpreadsheetReader.h"

#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::stock {

class DataImport {
public:
    // The entries of the table box ("销售商品表", "租赁商品表", "会员资料表").
    static const QStringList &targetCaptions();
    // The table an entry names; empty for any other text.
    static QString tableOf(const QString &caption);
    // The table's column names in table order.
    static QStringList columnsOf(const QString &table);
    // The rows the table already holds, as the window lists them: by "id"; members by card
    // number and without their passwords.
    static GridQuery rowsOf(const QString &table);

    // Which sheet column fills which table column.
    struct Plan {
        QString table;
        QStringList columns;          // table columns that a head names, in table order
        QVector<int> sheetColumns;    // for each, the first sheet column (from 0) of that head
        QVector<ColumnKind> kinds;
        QVector<bool> zeroWhenEmpty;  // counters and balances: an empty cell stores 0
        QVector<QVariant> whenEmpty;  // the value an empty cell stores where it is not NULL
    };
    // Throws a Refusal (noMatchMessage) when no head names a column of the table.
    static Plan plan(const QString &table, const QStringList &heads);

    // A cell converted to the column's kind (an invalid QVariant stores NULL); nullopt when the
    // cell does not convert.
    static std::optional<QVariant> convert(const QVariant &cell, ColumnKind kind, bool zeroWhenEmpty);

    // Called after each stored batch with the rows done and the rows in all; false cancels.
    using Progress = std::function<bool(int done, int total)>;
    // Appends sheet rows 2 to the last (blank rows too) in one transaction and returns their
    // number, or nullopt when `progress` cancelled (nothing is stored then). A cell that does not
    // convert or a row the database refuses (a duplicate card number) throws a Refusal with
    // errorMessage and stores nothing.
    static std::optional<int> run(Db &db, const QString &table, const Sheet &sheet, const Progress &progress = {});

    static QString errorMessage()
    {
        return QStringLiteral("数据导入错误！请检查EXCEL表列名是否与数据库有相同的列名，或者数据库中已经存在相同的号码，"
                              "或者EXCEL文件某列格式不匹配！");
    }
    static QString noMatchMessage()
    {
        return QStringLiteral("EXCEL表的列名与所选数据表的字段名没有一个相同，没有导入任何数据！");
    }
    static QString doneMessage() { return QStringLiteral("导入数据成功"); }
    static QString needFileMessage() { return QStringLiteral("请先打开EXCEL文件！"); }
    static QString needTableMessage() { return QStringLiteral("请选择要导入的数据表！"); }
    static QString helpMessage()
    {
        return QStringLiteral("首先打开要导入的EXCEL文件，然后选择要导入到的数据表，按[开始导入]按钮即可。");
    }
};

} // namespace lanxi::stock
