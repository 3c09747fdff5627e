#pragma once
// Every setting of the two profile files, declared once: its file (setini/init_ini.ini or
// setini/print_ini.ini), section, key, type, default and, for numbers, the limits it is held
// to. InitSettings, ReceiptOptions and the devices read and write through these keys, and
// ui::SettingsBinder binds a settings window's fields to them by object name.
// Where readers of one key take different defaults, the key holds the default of its settings
// window and the other readers name their own (InitSettings::listNumAtLogin, ...).

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace lanxi { inline namespace core { class Profile; } }

namespace lanxi { inline namespace core {

enum class SettingFile { Init, Print };
enum class SettingType { Text, Integer, Bool, Money };

struct SettingKey {
    SettingFile file = SettingFile::Init;
    QString section;
    QString name;
    SettingType type = SettingType::Text;
    QVariant def; // QString, int, bool or Money, as the type says
    // Integer and money: the lowest and highest value accepted (money in whole yuan).
    std::optional<qint64> min;
    std::optional<qint64> max;

    // The value in the file as the type's QVariant; the default (the key's, or `def`) when the
    // key is missing or holds no value of the type. A yes/no is any non-zero whole number.
    QVariant read(const Profile &profile) const;
    QVariant read(const Profile &profile, const QVariant &def) const;
    bool isIn(const Profile &profile) const; // the file holds the key
    // Writes the value in the file's form: a text as it is, a whole number, 1 or 0, a plain
    // amount ("12.5"). False, writing nothing, when Profile refuses it (Profile::writeFailure).
    bool write(Profile &profile, const QVariant &value) const;

    // A typed text as a value of the key: a text as it is; a number without the blanks around
    // it, within the limits. nullopt when it is no such number.
    std::optional<QVariant> parse(const QString &typed) const;
    // The value as a field shows it: "5", "12.5", the text.
    static QString display(const QVariant &value);
};

namespace SettingKeys {

// [setnet]: the database, edited by hand. net 0 = embedded SQLite file, 1 = PostgreSQL server.
extern const SettingKey net, sn, sa, pw, dn;
// [SetServer]: stored and shown by the network settings window only.
extern const SettingKey isServer, serverConn;
// [oem]: the supplier lines of the status bar.
extern const SettingKey oemName, oemNet, oemPhone;
// [SetUserInfo]
extern const SettingKey userName, manager, sell, lend;
// [SetListNum]: the stock alarm. The window's defaults: CheckYes yes, ListNum 5.
extern const SettingKey checkYes, checkNo, listNum;
// [SetPrint]: receipt heading, footers and the printer port.
extern const SettingKey printTitle, printEnd1, printEnd2, printPost;
// [picturepath] pathstr: file name of the main window's background picture inside photo.
extern const SettingKey pathstr;
// [OpenCard]: card reader at login and its backend (Reader: simulated, pcsc, anything else
// none; CardFile: the simulated card; PcscReader: a part of the PC/SC reader's name, empty the
// first reader; PcscCard, PcscFile, PcscOffset, PcscPin: the PC/SC card's layout); customer
// display port and baud rate; DisplayType: the display's command set (none, escpos, cd5220).
extern const SettingKey isOpenCard, cardReader, cardFile, pcscReader, pcscCard, pcscFile, pcscOffset, pcscPin, dk, btl,
    displayType;
// [setcard] cardmoney: the lowest balance a member card must keep.
extern const SettingKey cardmoney;
// [SetReserve] HoldDays: the days a copy returned for a reservation is held for its member.
extern const SettingKey holdDays;
// [SetMoney]: points rule, whole numbers not below zero.
extern const SettingKey perMoney, perFen;
// [cusSell]: member sale price rule.
extern const SettingKey cusPrice, cusZhekou, lingZhekou;
// [AutoBackup]: the daily backup, On, Time (hh:mm) and Keep (copies kept, 1..maxBackupKeep).
extern const SettingKey backupOn, backupTime, backupKeep;
// [AutoBackup] BeforeClear: a copy into Backup before clearing old data or initialising (on).
extern const SettingKey backupBeforeClear;
inline constexpr int maxBackupKeep = 365;
// [ports]: the device of each port name (COM1..COM4, LPT1, LPT2) and the serial ports' set-up.
extern const SettingKey portBaud, portFraming;
const SettingKey *port(const QString &portName); // nullptr for any other name, letter case ignored
const QList<const SettingKey *> &ports();

// [RadioButton1]..[RadioButton4] Checked: the rent modes, n = 1..4.
const SettingKey &rentMode(int n);

// print_ini.ini [ReceiptEnd]: lines fed (ESC d n) and a paper cut (GS V) after every receipt,
// Chinese mode (FS &) before it; all off by default.
extern const SettingKey receiptFeedLines, receiptCut, receiptChinese;
inline constexpr int maxReceiptFeedLines = 255;

// print_ini.ini, one section per counter operation: 打印小票 and 弹出钱箱, default no.
QStringList receiptSections();
const SettingKey &receiptPrint(int operation);
const SettingKey &receiptDrawer(int operation);

// Every key, in the order above.
const QList<const SettingKey *> &all();

} // namespace SettingKeys

} } // namespace lanxi::core
