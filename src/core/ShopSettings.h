#pragma once
// The shop's own settings kept in the database: the automatic numbering of sale goods (the one
// row of 系统信息) and the low-stock list of the stock alarm. Refusals are Refusal with the text
// the operator sees and the box of the window's control to focus ("Edit1", "Edit2").

#include "core/GridQuery.h"

#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

namespace ShopSettings {

// Sale goods at or below the threshold, by goods number.
GridQuery lowStockQuery(int threshold);

} // namespace ShopSettings

// The automatic goods numbers of sale goods.
class GoodsNumbering {
public:
    struct Settings {
        int width = 0;  // 宽度: the number is padded with "0" to this many characters
        int value = 0;  // 值: the next number
    };

    // The row of 系统信息; nullopt when there is none or it holds no whole numbers.
    static std::optional<Settings> read(Db &db);
    // Refuses empty boxes ("请把信息填写完整！") and anything but whole numbers not below zero;
    // writes the trimmed numbers (adding the row when it is missing).
    static void save(Db &db, const QString &widthText, const QString &valueText);
    // The value in decimal, "0" put in front until it has `width` characters.
    static QString format(int width, qint64 value);
    // The next goods number; nullopt when the settings cannot be read.
    static std::optional<QString> nextNumber(Db &db);
    // Counts one more sale goods row: 值 = 值 + 1.
    static void advance(Db &db);

    static int maxWidth() { return 30; }
};

} } // namespace lanxi::core
