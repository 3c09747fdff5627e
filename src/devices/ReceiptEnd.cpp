/*
 * Loads and saves the three receipt-ending options in the print profile. It also wraps a receipt
 * in the matching ESC/POS commands, each command added as a line of its own.
 */
#include "devices/ReceiptEnd.h"
#include "core/Profile.h"
#include "core/SettingKeys.h"

namespace lanxi::devices {

ReceiptEnd ReceiptEnd::read(const Profile &printIni)
{
    ReceiptEnd e;
    e.chineseMode = SettingKeys::receiptChinese.read(printIni).toBool();
    // Clamping to 0..maxReceiptFeedLines bounds the single byte that feedCommand sends. A negative
    // setting gives 0, which adds no feed line.
    e.feedLines = qBound(0, SettingKeys::receiptFeedLines.read(printIni).toInt(), SettingKeys::maxReceiptFeedLines);
    e.cut = SettingKeys::receiptCut.read(printIni).toBool();
    return e;
}

bool ReceiptEnd::write(Profile &printIni) const
{
    // && stops at the first failed write, leaving the later keys untouched.
    return SettingKeys::receiptChinese.write(printIni, chineseMode)
        && SettingKeys::receiptFeedLines.write(printIni, feedLines) && SettingKeys::receiptCut.write(printIni, cut);
}

Receipt ReceiptEnd::around(const Receipt &receipt) const
{
    Receipt out;
    // The mode command comes before the receipt's lines, so the printer already reads GBK when
    // they arrive.
    if (chineseMode)
        out.command(chineseModeCommand());
    out.append(receipt);
    if (feedLines > 0)
        out.command(feedCommand(feedLines));
    if (cut)
        out.command(cutCommand());
    return out;
}

} // namespace lanxi::devices
