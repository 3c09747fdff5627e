// The table of setting keys: each key declared once with a default of its type, the bytes the
// named accessors write through it, and how typed values are taken within the limits.

#include "core/InitSettings.h"
#include "core/ReceiptOptions.h"
#include "core/SettingKeys.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

// Encodes text as GBK, so the expected file contents can be written as readable Chinese strings
// and still be compared byte for byte with what the accessors wrote.
QByteArray gbk(const QString &text)
{
    return QStringEncoder("GBK").encode(text);
}

// Reads the whole file. A file that cannot be opened gives a marker text rather than empty bytes,
// so any comparison against expected content fails and shows why.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSettingKeys : public QObject {
    Q_OBJECT

private slots:
    void eachKeyOnceWithItsDefault()
    {
        QSet<QString> seen;
        for (const SettingKey *k : SettingKeys::all()) {
            // The identity is the file number, then the section and name lower-cased, so two keys
            // that differ only in letter case count as the same key. A key in file 1, section
            // 会员扣费, name 弹出钱箱 gives "1/会员扣费/弹出钱箱", the form looked up after the loop.
            const QString id = QString::number(int(k->file)) + '/' + k->section.toLower() + '/' + k->name.toLower();
            QVERIFY2(!seen.contains(id), qPrintable(id));
            seen.insert(id);
            // The three named types map to their metatypes, and any other type is expected to hold
            // Money.
            const QMetaType expected = k->type == SettingType::Text      ? QMetaType::fromType<QString>()
                                       : k->type == SettingType::Integer ? QMetaType::fromType<int>()
                                       : k->type == SettingType::Bool    ? QMetaType::fromType<bool>()
                                                                         : QMetaType::fromType<Money>();
            QVERIFY2(k->def.metaType() == expected, qPrintable(id));
            // parse takes text, so an integer default goes through its string form and must pass
            // the key's own limits.
            if (k->type == SettingType::Integer)
                QVERIFY2(k->parse(QString::number(k->def.toInt())), qPrintable(id)); // within its limits
        }
        // Both files, the rent modes, the ports and the 26 receipt flags are in the list.
        QCOMPARE(SettingKeys::receiptSections().size(), ReceiptOptions::count);
        // Counts distinct identities, so adding or removing a key changes this number.
        QCOMPARE(seen.size(), 85);
        QVERIFY(seen.contains("1/" + QString("会员扣费") + "/" + QString("弹出钱箱")));
        // Port lookup ignores letter case and returns the same key for "lpt2" and "LPT2". An
        // unknown port name gives null.
        QVERIFY(SettingKeys::port("lpt2") && SettingKeys::port("lpt2") == SettingKeys::port("LPT2"));
        QCOMPARE(SettingKeys::port("LPT2")->def.toString(), QString("/dev/lp1"));
        QVERIFY(!SettingKeys::port("COM5"));
    }

    // The accessors write the file's keys, in GBK, each new section after a blank line and a
    // changed value in its place.
    void bytesWritten()
    {
        QTemporaryDir dir;
        InitSettings init(dir.filePath("setini/init_ini.ini"));
        QVERIFY(init.setUserName("岚溪书屋"));
        QVERIFY(init.setCardmoney(Money::parse("12.50").value()));
        QVERIFY(init.setListNum(3));
        QVERIFY(init.setCheckYes(true));
        QVERIFY(init.setRadioChecked(2, false));
        QVERIFY(init.set(SettingKeys::backupTime, "06:30"));
        QVERIFY(init.set(SettingKeys::isOpenCard, true));
        QVERIFY(init.set(SettingKeys::cardReader, "pcsc"));
        // A second write to the same key replaces its value in place, so the section stays first
        // in the file and appears only once.
        QVERIFY(init.setUserName("新店"));
        // The expected bytes show CRLF line ends and a blank line between sections, with sections
        // in the order they were first written. Booleans are stored as 1 and 0, and 12.50 is
        // stored as 12.5.
        QCOMPARE(bytes(init.profile().path()),
                 "[SetUserInfo]\r\nUserName=" + gbk("新店") + "\r\n\r\n[setcard]\r\ncardmoney=12.5\r\n\r\n"
                 "[SetListNum]\r\nListNum=3\r\nCheckYes=1\r\n\r\n[RadioButton2]\r\nChecked=0\r\n\r\n"
                 "[AutoBackup]\r\nTime=06:30\r\n\r\n[OpenCard]\r\nIsOpenCard=1\r\nReader=pcsc\r\n");

        Profile print(dir.filePath("setini/print_ini.ini"));
        ReceiptOptions options;
        // Only this one flag is turned on, so the first section alone has 打印小票=1. Only the first
        // and the last sections are checked below.
        options[ReceiptOperation::会员销售].printReceipt = true;
        QVERIFY(options.write(print));
        QVERIFY(bytes(print.path()).startsWith(gbk("[会员销售]\r\n打印小票=1\r\n弹出钱箱=0\r\n\r\n[会员租赁]\r\n打印小票=0\r\n")));
        QVERIFY(bytes(print.path()).endsWith(gbk("[会员扣费]\r\n打印小票=0\r\n弹出钱箱=0\r\n")));
    }

    // Readers with defaults of their own keep them, also for a value that is no number.
    void readersDefaults()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("init_ini.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // ListNum and cusZhekou hold non-numbers, and cardmoney holds exponent notation, which the
        // typed readers do not accept.
        f.write("[SetListNum]\r\nListNum=abc\r\n[setcard]\r\ncardmoney=1e3\r\n[cusSell]\r\ncusZhekou=x\r\n");
        f.close();
        const InitSettings init(f.fileName());
        // The same unreadable ListNum gives 1, 5 and 0 from three readers, because each reader
        // falls back to its own default.
        QCOMPARE(init.listNumAtLogin(), 1);
        QCOMPARE(init.listNumInSettings(), 5);
        QCOMPARE(init.listNumInLowStockList(), 0);
        QCOMPARE(init.cardmoney(), Money());
        // The same bad value reads as true through cusZhekou() but as false through flag() with
        // false passed, so the caller's default is used.
        QVERIFY(init.cusZhekou());
        QVERIFY(!init.flag(SettingKeys::cusZhekou, false));
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        // An invalid QVariant in this column means parse must refuse the typed text.
        QTest::addColumn<QVariant>("value"); // invalid: refused
        // Blanks around numbers are trimmed, while text keeps them, as the last row shows.
        QTest::newRow("whole number, blanks") << "PerMoney" << " 12 " << QVariant(12);
        QTest::newRow("zero is the least") << "PerFen" << "0" << QVariant(0);
        QTest::newRow("below the least") << "PerFen" << "-1" << QVariant();
        QTest::newRow("not whole") << "PerMoney" << "1.5" << QVariant();
        // 99999999999 is beyond int's range and is refused.
        QTest::newRow("beyond int") << "PerMoney" << "99999999999" << QVariant();
        QTest::newRow("empty") << "PerMoney" << "" << QVariant();
        QTest::newRow("no limits") << "ListNum" << "-5" << QVariant(-5);
        // Keep takes 1 to 365 inclusive: 0 and 366 are both refused.
        QTest::newRow("most copies") << "Keep" << "365" << QVariant(365);
        QTest::newRow("too many copies") << "Keep" << "366" << QVariant();
        QTest::newRow("no copy") << "Keep" << "0" << QVariant();
        // Amounts take decimals and a minus sign but not an exponent. " 12.50 " gives the same
        // Money as "12.5".
        QTest::newRow("amount") << "cardmoney" << " 12.50 " << QVariant::fromValue(Money::parse("12.5").value());
        QTest::newRow("negative amount") << "cardmoney" << "-3" << QVariant::fromValue(Money::fromYuan(-3));
        QTest::newRow("exponent") << "cardmoney" << "1e3" << QVariant();
        QTest::newRow("text as typed") << "PrintTitle" << " 欢迎 " << QVariant(QString(" 欢迎 "));
    }
    void typedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        const SettingKey *k = nullptr;
        // The match is by exact name only. If two keys shared a name, the last one in the list
        // would be used.
        for (const SettingKey *candidate : SettingKeys::all())
            if (candidate->name == key)
                k = candidate;
        QVERIFY(k);
        const auto parsed = k->parse(typed);
        // parse returns an optional, so the presence of a result must match whether a value was
        // expected.
        QCOMPARE(parsed.has_value(), value.isValid());
        if (parsed) {
            QCOMPARE(*parsed, value);
            // The displayed forms must agree as well, so equal values show alike, for example
            // 12.50 and 12.5.
            QCOMPARE(SettingKey::display(*parsed), SettingKey::display(value));
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingKeys)
#include "tst_settingkeys.moc"
