#pragma once
// The shop's own settings: name and manager (setini/init_ini.ini, [SetUserInfo]), the automatic
// numbering of sale goods (the one row of 系统信息) and the stock alarm ([SetListNum] and the
// low-stock list). Refusals are Refusal with the text the operator sees and the box of the
// window's control to focus ("Edit1", "Edit2").

#include "core/GridQuery.h"

#include <QString>
#include <optional>

class Db;
class InitSettings;

namespace ShopSettings {

struct ShopInfo {
    QString userName; // 店铺名称
    QString manager;  // 负责人
    bool sell = true;
    bool lend = true;
};

// Refuses an empty (trimmed) name or manager with "店铺名称和负责人不能为空！"; writes the
// texts as typed. A file that cannot be written is refused too.
void saveShopInfo(InitSettings &init, const ShopInfo &info);

// The stock alarm: CheckYes, CheckNo and ListNum. Refuses an empty number ("数量不能为空！")
// and one that is not a whole number ("数量必须是整数！"). checkListNum() runs the same checks
// without writing, so that a window can refuse before asking for confirmation.
int checkListNum(const QString &typed);
void saveStockAlarm(InitSettings &init, bool showAtStart, bool dontShow, const QString &typedListNum);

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
