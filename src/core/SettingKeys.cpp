/*
 * Declares every setting kept in the profile files as a SettingKey: its file, section, key, type,
 * default and optional bounds. The helpers build the keys by type. The port, rent-mode and receipt
 * keys live in arrays that are reached by name or index, and all() gathers pointers to every key
 * for code that walks them. SettingKey::read and write pass the call to Profile's typed calls by
 * the key's type. parse turns typed text into a value checked against the bounds, and display
 * turns a value back into text.
 */
#include "core/SettingKeys.h"
#include "core/Profile.h"
#include "core/Utf8.h"

#include <array>

namespace lanxi { inline namespace core {

namespace {

// Keys built by text, integer and money always go to the Init file; only flag, or a key built by
// hand, can name another file.
SettingKey text(const char *section, const char *name, const char *def = "")
{
    return {SettingFile::Init, S(section), S(name), SettingType::Text, S(def), {}, {}};
}

// min and max only limit what parse accepts; read and write do not check them.
SettingKey integer(const char *section, const char *name, int def, std::optional<qint64> min = {},
                   std::optional<qint64> max = {})
{
    return {SettingFile::Init, S(section), S(name), SettingType::Integer, def, min, max};
}

SettingKey flag(const char *section, const char *name, bool def, SettingFile file = SettingFile::Init)
{
    return {file, S(section), S(name), SettingType::Bool, def, {}, {}};
}

SettingKey money(const char *section, const char *name, Money def)
{
    return {SettingFile::Init, S(section), S(name), SettingType::Money, QVariant::fromValue(def), {}, {}};
}

// A QVariant that holds a Money is used as it is. Anything else is read as trimmed text, and text
// that does not parse gives a default-constructed Money.
Money moneyOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::parse(value.toString().trimmed()).value_or(Money());
}

// The position here is the operation's index: receiptPrint(i), receiptDrawer(i) and ReceiptOptions
// all index by it.
const char *const receiptSectionNames[] = {
    "会员销售", "会员租赁", "会员归还", "顾客零售", "顾客零租", "零租归还", "会员开户",
    "会员充值", "会员退卡", "包月开户", "包月租赁", "包月归还", "会员扣费",
};
constexpr int receiptCount = int(std::size(receiptSectionNames));

// The receipt keys, section by section: 打印小票, then 弹出钱箱.
const std::array<SettingKey, 2 * receiptCount> &receiptKeys()
{
    // Built once, on the first call, as a function-local static. Even slots hold 打印小票 and odd
    // slots 弹出钱箱; for example, operation 2 (会员归还) uses k[4] and k[5].
    static const std::array<SettingKey, 2 * receiptCount> keys = [] {
        std::array<SettingKey, 2 * receiptCount> k;
        for (int i = 0; i < receiptCount; ++i) {
            k[2 * i] = flag(receiptSectionNames[i], "打印小票", false, SettingFile::Print);
            k[2 * i + 1] = flag(receiptSectionNames[i], "弹出钱箱", false, SettingFile::Print);
        }
        return k;
    }();
    return keys;
}

} // namespace

namespace SettingKeys {

const SettingKey net = integer("setnet", "net", 0);
const SettingKey sn = text("setnet", "sn");
const SettingKey sa = text("setnet", "sa", "sa");
const SettingKey pw = text("setnet", "pw");
const SettingKey dn = text("setnet", "dn", "lxvcd");

const SettingKey isServer = flag("SetServer", "IsServer", false);
const SettingKey serverConn = text("SetServer", "ServerConn");

const SettingKey oemName = text("oem", "name", "程序设计：岚溪软件");
const SettingKey oemNet = text("oem", "net", "公司网站：（未填写）");
const SettingKey oemPhone = text("oem", "phone", "电话：（未填写）");

const SettingKey userName = text("SetUserInfo", "UserName", "我的小店");
const SettingKey manager = text("SetUserInfo", "Manager", "我的小店");
const SettingKey sell = flag("SetUserInfo", "Sell", true);
const SettingKey lend = flag("SetUserInfo", "Lend", true);

const SettingKey checkYes = flag("SetListNum", "CheckYes", true);
const SettingKey checkNo = flag("SetListNum", "CheckNo", false);
const SettingKey listNum = integer("SetListNum", "ListNum", 5);

const SettingKey printTitle = text("SetPrint", "PrintTitle");
const SettingKey printEnd1 = text("SetPrint", "PrintEnd1");
const SettingKey printEnd2 = text("SetPrint", "PrintEnd2");
const SettingKey printPost = text("SetPrint", "PrintPost");

const SettingKey pathstr = text("picturepath", "pathstr");

const SettingKey isOpenCard = flag("OpenCard", "IsOpenCard", false);
const SettingKey cardReader = text("OpenCard", "Reader", "simulated");
const SettingKey cardFile = text("OpenCard", "CardFile", "card.txt");
const SettingKey pcscReader = text("OpenCard", "PcscReader");
const SettingKey pcscCard = text("OpenCard", "PcscCard", "file");
const SettingKey pcscFile = text("OpenCard", "PcscFile");
const SettingKey pcscOffset = text("OpenCard", "PcscOffset");
const SettingKey pcscPin = text("OpenCard", "PcscPin");
const SettingKey dk = text("OpenCard", "dk", "COM1");
const SettingKey btl = text("OpenCard", "btl", "2400");
const SettingKey displayType = text("OpenCard", "DisplayType", "none");

// Built by hand rather than with integer() because it goes to the Print file with the bounds 0 to
// maxReceiptFeedLines.
const SettingKey receiptFeedLines = {SettingFile::Print, S("ReceiptEnd"), S("FeedLines"), SettingType::Integer, 0, 0,
                                     maxReceiptFeedLines};
const SettingKey receiptCut = flag("ReceiptEnd", "Cut", false, SettingFile::Print);
const SettingKey receiptChinese = flag("ReceiptEnd", "ChineseMode", false, SettingFile::Print);

const SettingKey cardmoney = money("setcard", "cardmoney", Money());

// parse accepts 1 to 365 days; for example, typing "400" is refused.
const SettingKey holdDays = integer("SetReserve", "HoldDays", 3, 1, 365);

// Only a lower bound: parse refuses negative values and takes any int of 0 or more.
const SettingKey perMoney = integer("SetMoney", "PerMoney", 0, 0);
const SettingKey perFen = integer("SetMoney", "PerFen", 0, 0);

const SettingKey cusPrice = flag("cusSell", "cusPrice", false);
const SettingKey cusZhekou = flag("cusSell", "cusZhekou", true);
const SettingKey lingZhekou = flag("cusSell", "lingZhekou", false);

const SettingKey backupOn = flag("AutoBackup", "On", false);
const SettingKey backupTime = text("AutoBackup", "Time", "22:00");
const SettingKey backupKeep = integer("AutoBackup", "Keep", 7, 1, maxBackupKeep);
const SettingKey backupBeforeClear = flag("AutoBackup", "BeforeClear", true);

const SettingKey portBaud = integer("ports", "baud", 9600, 1);
const SettingKey portFraming = text("ports", "framing");

namespace {
// Kept in arrays with static storage so that ports() and all() can hand out pointers that stay
// valid.
const SettingKey portKeys[] = {
    text("ports", "COM1", "/dev/ttyS0"), text("ports", "COM2", "/dev/ttyS1"), text("ports", "COM3", "/dev/ttyS2"),
    text("ports", "COM4", "/dev/ttyS3"), text("ports", "LPT1", "/dev/lp0"),   text("ports", "LPT2", "/dev/lp1"),
};
const SettingKey rentModeKeys[] = {
    flag("RadioButton1", "Checked", false), flag("RadioButton2", "Checked", false),
    flag("RadioButton3", "Checked", false), flag("RadioButton4", "Checked", false),
};
} // namespace

const QList<const SettingKey *> &ports()
{
    static const QList<const SettingKey *> list = [] {
        QList<const SettingKey *> l;
        for (const SettingKey &k : portKeys)
            l << &k;
        return l;
    }();
    return list;
}

// The key name is matched without regard to case, so "com1" finds the COM1 key. Any name not in
// portKeys, such as "COM5", gives nullptr.
const SettingKey *port(const QString &portName)
{
    for (const SettingKey *k : ports())
        if (portName.compare(k->name, Qt::CaseInsensitive) == 0)
            return k;
    return nullptr;
}

// n counts from 1, so rentMode(1) is RadioButton1. The range is checked only by Q_ASSERT, which
// does nothing in release builds.
const SettingKey &rentMode(int n)
{
    Q_ASSERT(n >= 1 && n <= 4);
    return rentModeKeys[n - 1];
}

QStringList receiptSections()
{
    QStringList list;
    for (const char *name : receiptSectionNames)
        list << S(name);
    return list;
}

const SettingKey &receiptPrint(int operation)
{
    // std::array::at throws std::out_of_range for an operation outside 0 to 12.
    return receiptKeys().at(std::size_t(2 * operation));
}

const SettingKey &receiptDrawer(int operation)
{
    return receiptKeys().at(std::size_t(2 * operation + 1));
}

// Order: the 49 named keys, then 6 ports, 4 rent modes and 26 receipt keys, 85 in all. A key
// declared above appears here only if it is added to this list.
const QList<const SettingKey *> &all()
{
    static const QList<const SettingKey *> list = [] {
        QList<const SettingKey *> l{
            &net, &sn, &sa, &pw, &dn, &isServer, &serverConn, &oemName, &oemNet, &oemPhone,
            &userName, &manager, &sell, &lend, &checkYes, &checkNo, &listNum,
            &printTitle, &printEnd1, &printEnd2, &printPost, &pathstr,
            &isOpenCard, &cardReader, &cardFile, &pcscReader, &pcscCard, &pcscFile, &pcscOffset, &pcscPin, &dk, &btl, &displayType,
            &cardmoney, &holdDays, &perMoney, &perFen, &cusPrice, &cusZhekou, &lingZhekou,
            &backupOn, &backupTime, &backupKeep, &backupBeforeClear, &portBaud, &portFraming,
            &receiptFeedLines, &receiptCut, &receiptChinese,
        };
        l << ports();
        for (const SettingKey &k : rentModeKeys)
            l << &k;
        for (const SettingKey &k : receiptKeys())
            l << &k;
        return l;
    }();
    return list;
}

} // namespace SettingKeys

QVariant SettingKey::read(const Profile &profile) const
{
    return read(profile, def);
}

// The fallback is converted to the key's type with QVariant's conversions; for example, an Integer
// key given the fallback "abc" falls back to 0.
QVariant SettingKey::read(const Profile &profile, const QVariant &fallback) const
{
    switch (type) {
    case SettingType::Text: return profile.readString(section, name, fallback.toString());
    case SettingType::Integer: return profile.readInteger(section, name, fallback.toInt());
    case SettingType::Bool: return profile.readBool(section, name, fallback.toBool());
    case SettingType::Money: return QVariant::fromValue(profile.readMoney(section, name, moneyOf(fallback)));
    }
    return {};
}

bool SettingKey::isIn(const Profile &profile) const
{
    return profile.hasKey(section, name);
}

// The value is converted the same way, so text that is not a number writes 0 to an Integer key.
// Returns Profile's false when the file cannot be written or the value is refused.
bool SettingKey::write(Profile &profile, const QVariant &value) const
{
    switch (type) {
    case SettingType::Text: return profile.writeString(section, name, value.toString());
    case SettingType::Integer: return profile.writeInteger(section, name, value.toInt());
    case SettingType::Bool: return profile.writeBool(section, name, value.toBool());
    case SettingType::Money: return profile.writeMoney(section, name, moneyOf(value));
    }
    return false;
}

// Text is returned untrimmed, so blanks typed at either end reach writeString, which refuses them.
// The number types are trimmed before parsing.
std::optional<QVariant> SettingKey::parse(const QString &typed) const
{
    const QString t = typed.trimmed();
    // Bounds are whole yuan compared as Money, so an Integer value is converted first; for
    // example, "400" becomes 400 yuan, which exceeds a max of 365.
    const auto within = [this](Money m) {
        return (!min || m >= Money::fromYuan(*min)) && (!max || m <= Money::fromYuan(*max));
    };
    switch (type) {
    case SettingType::Text: return QVariant(typed);
    case SettingType::Integer: {
        bool ok = false;
        // Base 10 only, so "0x10" is refused; a value beyond int's range also leaves ok false.
        const int n = t.toInt(&ok, 10);
        if (!ok || !within(Money::fromYuan(n)))
            return std::nullopt;
        return QVariant(n);
    }
    case SettingType::Bool: {
        bool ok = false;
        // Any whole number is accepted: "2" gives true, "0" gives false, and "yes" is refused.
        const int n = t.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        return QVariant(n != 0);
    }
    case SettingType::Money: {
        const auto m = Money::parse(t);
        if (!m || !within(*m))
            return std::nullopt;
        return QVariant::fromValue(*m);
    }
    }
    return std::nullopt;
}

// Bools show as "1" or "0", which the Bool branch of parse reads back to the same value; Money
// uses plainText.
QString SettingKey::display(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().plainText();
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} } // namespace lanxi::core
