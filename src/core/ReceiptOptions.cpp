/*
 * Maps each counter operation, by its enum position, to the two print-file keys that SettingKeys
 * builds for that position. It then moves all 26 flags between those keys and a ReceiptOptions.
 * The enum's order is taken to match the order of SettingKeys' sections.
 */
#include "core/ReceiptOptions.h"
#include "core/Profile.h"
#include "core/SettingKeys.h"

namespace lanxi { inline namespace core {

QString ReceiptOptions::section(ReceiptOperation op)
{
    return SettingKeys::receiptPrint(int(op)).section;
}

QStringList ReceiptOptions::sections()
{
    return SettingKeys::receiptSections();
}

ReceiptOptions ReceiptOptions::read(const Profile &printIni)
{
    ReceiptOptions options;
    for (int i = 0; i < count; ++i) {
        options.m_flags[i].printReceipt = SettingKeys::receiptPrint(i).read(printIni).toBool();
        options.m_flags[i].openDrawer = SettingKeys::receiptDrawer(i).read(printIni).toBool();
    }
    return options;
}

bool ReceiptOptions::write(Profile &printIni) const
{
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // The write call comes before `&& ok`, so every key is still written after an earlier one
        // has failed, and one refused key does not stop the rest.
        ok = SettingKeys::receiptPrint(i).write(printIni, m_flags[i].printReceipt) && ok;
        ok = SettingKeys::receiptDrawer(i).write(printIni, m_flags[i].openDrawer) && ok;
    }
    return ok;
}

} } // namespace lanxi::core
