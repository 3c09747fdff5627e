// Profile files in GBK, every key's default, the receipt flags, and the database choice.

#include "StrictPrompts.h"
#include "shell/Startup.h"
#include "core/InitSettings.h"
#include "core/Db.h"
#include "core/Profile.h"
#include "core/ReceiptOptions.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "ui/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include "Namespaces.h"

// Checks the settings-file reader and writer on GBK files in a temporary folder. Reads match
// section and key names without regard to case and fall back to their defaults. Writes change only
// their own line, leave the file owner-only, and refuse any value that would not read back as
// given. It then checks the defaults InitSettings reports, the receipt flags of ReceiptOptions,
// the database choice made from the settings, and how the data module opens. writeGbk is the
// shared way to put GBK bytes into m_dir, and tests that need a shop folder of their own make a
// fresh QTemporaryDir instead.
class TestProfile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Encodes text as GBK and writes it to name inside m_dir, truncating any earlier file of that
    // name, so data rows that reuse one name each start from the content they give; a file that
    // cannot be opened ends the whole run through qFatal rather than failing one case.
    QString writeGbk(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // The file is opened without QIODevice::Text, so the \r\n line ends in text reach the disk
        // as written and later byte comparisons see exactly these bytes.
        f.write(QStringEncoder("GBK").encode(text));
        return path;
    }

private slots:
    void readsGbkCaseInsensitively()
    {
        // The content mixes section case ([setMoney] read as SetMoney), blanks around a value, a
        // comment line and a quoted number, so these reads check that names match whatever their
        // case, that surrounding blanks are trimmed, and that the quotes around "7" are taken off
        // before it is parsed.
        const QString path = writeGbk("a.ini",
                                      "; comment\r\n[SetUserInfo]\r\nUserName = 岚溪书屋 \r\n"
                                      "[setMoney]\r\nPerMoney=10\r\nPerFen=abc\r\n"
                                      "[SetListNum]\r\nCheckYes=2\r\nListNum=\"7\"\r\n");
        const Profile p(path);
        QCOMPARE(p.readString("setuserinfo", "USERNAME"), QStringLiteral("岚溪书屋"));
        QCOMPARE(p.readInteger("SetMoney", "PerMoney", 0), 10);
        QCOMPARE(p.readInteger("SetMoney", "PerFen", 3), 3);     // not a number: the default
        QCOMPARE(p.readBool("SetListNum", "CheckYes", false), true); // any non-zero number
        QCOMPARE(p.readInteger("SetListNum", "ListNum", 1), 7);
        QCOMPARE(p.readString("SetListNum", "Missing", "x"), QStringLiteral("x"));
        // A file that does not exist reads as empty: every lookup gives its default rather than
        // failing.
        QCOMPARE(Profile(m_dir.filePath("none.ini")).readInteger("a", "b", 5), 5);
    }

    void writesInPlaceAndInGbk()
    {
        // The blank line between the two sections matters: a key new to [SetPrint] must go after
        // PrintPost and before that blank line, not after it.
        const QString path = writeGbk("b.ini", "[SetPrint]\r\nPrintTitle=旧\r\nPrintPost=COM1\r\n\r\n[oem]\r\nname=x\r\n");
        Profile p(path);
        // The section and key are given in lower case, but the file keeps its own spelling
        // PrintTitle and the value replaces that line in place.
        QVERIFY(p.writeString("setprint", "printtitle", "欢迎光临"));
        QVERIFY(p.writeString("SetPrint", "PrintEnd1", "谢谢"));
        QVERIFY(p.writeBool("OpenCard", "IsOpenCard", true));
        QVERIFY(p.writeMoney("setcard", "cardmoney", Money::parse("12.50").value()));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QStringDecoder("GBK").decode(f.readAll());
        // Appended sections keep the caller's spelling ([setcard] stays lower case) and each gets
        // one blank line before it; the bool is written as 1 and the money 12.50 as 12.5.
        QCOMPARE(text, QStringLiteral("[SetPrint]\r\nPrintTitle=欢迎光临\r\nPrintPost=COM1\r\nPrintEnd1=谢谢\r\n\r\n"
                                      "[oem]\r\nname=x\r\n\r\n[OpenCard]\r\nIsOpenCard=1\r\n\r\n"
                                      "[setcard]\r\ncardmoney=12.5\r\n"));
        // The upper-case section name still finds [setcard], and 12.5 reads back as the same Money
        // value that was written.
        QCOMPARE(p.readMoney("SETCARD", "cardmoney", Money()), Money::parse("12.5").value());

        // Neither new nor new/setini exists yet, so the write that succeeds here has to create the
        // folders as well as the file.
        Profile fresh(m_dir.filePath("new/setini/c.ini"));
        QVERIFY(fresh.writeInteger("SetListNum", "ListNum", 3));
        QCOMPARE(fresh.readInteger("SetListNum", "ListNum", 0), 3);
    }

    // The settings file may hold the server password ([setnet] pw): every write leaves it
    // readable by its owner only, whether the write creates it or finds it wider.
    void writesOwnerOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("modeBefore"); // -1: no file yet
        // The created row puts the file under folders that do not exist yet, so the mode is
        // checked on a file the write itself made.
        QTest::newRow("created") << "new/setini/init_ini.ini" << -1;
        QTest::newRow("readable by all") << "wide.ini" << 0644;
        QTest::newRow("owner only") << "narrow.ini" << 0600;
    }
    void writesOwnerOnly()
    {
        QFETCH(QString, name);
        QFETCH(int, modeBefore);
        const mode_t saved = ::umask(022); // the usual mask: a plain create would be 0644
        const QString path = m_dir.filePath(name);
        if (modeBefore >= 0) {
            writeGbk(name, "[setnet]\r\nnet=1\r\n");
            // The mode is widened or narrowed before the write, and chmod's 0 result is checked so
            // a failed setup shows here rather than as a wrong mode later.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(modeBefore)), 0);
        }
        // The same InitSettings writes through profile() and reads through pw(), so the test also
        // checks that its reader returns what was just written.
        InitSettings settings(path);
        const bool written = settings.profile().writeString("setnet", "pw", "secret");
        ::umask(saved);
        // The umask was put back before this first check, because a failing QVERIFY returns from
        // the function and would otherwise leave 022 in force for the tests that follow.
        QVERIFY(written);
        const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser; // the owner's again, on Unix
        // After the User bits are masked out, exactly owner read and write must remain, with no
        // execute, group or other bits, whether the file was created, widened to 0644 or already
        // 0600.
        QCOMPARE(QFileInfo(path).permissions() & ~user, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(settings.pw(), QStringLiteral("secret"));
    }

    // A write that would add lines (and so sections and keys) to the file is refused and leaves
    // the file as it was.
    void refusesWhatWouldChangeTheLines_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // controlCharacter marks the rows whose refusal must be the control-character message; the
        // other rows are refused for the shape of the section or key, and their message is not
        // compared.
        QTest::addColumn<bool>("controlCharacter");
        const QString title = QStringLiteral("PrintTitle");
        QTest::newRow("line feed adds a section") << "SetPrint" << title << "欢迎\n[setnet]\nnet=1" << true;
        QTest::newRow("carriage return and line feed") << "SetPrint" << title << "欢迎\r\nnet=1" << true;
        QTest::newRow("carriage return alone") << "SetPrint" << title << "a\rb" << true;
        QTest::newRow("trailing line feed") << "SetPrint" << title << "欢迎\n" << true;
        QTest::newRow("tab") << "SetPrint" << title << "a\tb" << true;
        // The NUL is built with QChar(0), because a string literal would end at that character.
        QTest::newRow("nul") << "SetPrint" << title << QString(QChar(0)) + "x" << true;
        QTest::newRow("delete") << "SetPrint" << title << "a\x7f" << true;
        // U+0085 is a C1 control character, so it is refused like the ASCII controls even though
        // it is not ASCII.
        QTest::newRow("next line (C1)") << "SetPrint" << title << QString(QChar(0x85)) << true;
        QTest::newRow("line feed in the key") << "SetPrint" << "Print\nTitle" << "x" << true;
        QTest::newRow("line feed in the section") << "Set\nPrint" << title << "x" << true;
        // These names would read back as something else: an = splits the key early, a leading [ or
        // ; turns the line into a section header or a comment, a ] ends the header early, and a
        // blank or empty name gives no name at all.
        QTest::newRow("key with =") << "SetPrint" << "a=b" << "x" << false;
        QTest::newRow("key like a section") << "SetPrint" << "[setnet]" << "x" << false;
        QTest::newRow("key like a comment") << "SetPrint" << ";x" << "x" << false;
        QTest::newRow("empty key") << "SetPrint" << " " << "x" << false;
        QTest::newRow("section with ]") << "a]b" << title << "x" << false;
        QTest::newRow("empty section") << "" << title << "x" << false;
    }
    void refusesWhatWouldChangeTheLines()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, controlCharacter);
        // [setnet] follows [SetPrint] with net=0, so a refused value that added lines would show
        // up as a change to the file or to net().
        const QString before = QStringLiteral("[SetPrint]\r\nPrintTitle=旧\r\n\r\n[setnet]\r\nnet=0\r\n");
        const QString path = writeGbk("refused.ini", before);
        QFile f(path);
        InitSettings init(path);
        Profile &p = init.profile();
        QVERIFY(!p.writeString(section, key, value));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QStringDecoder("GBK").decode(f.readAll()), before);
        // net() and printTitle() are read after the refusal, so they show that what InitSettings
        // reports from the file is unchanged as well.
        QCOMPARE(init.net(), 0);
        QCOMPARE(init.printTitle(), QStringLiteral("旧"));
        // For a refused value, writeFailure returns only the reason and drops its prefix; the
        // prefix appears only when the file itself cannot be written, as the folder case below
        // shows.
        if (controlCharacter)
            QCOMPARE(p.writeFailure("设置文件无法写入："), QStringLiteral("设置内容不能含有换行符或其他控制字符！"));

        // The next write that succeeds clears the reason; one the file refuses names the file.
        QVERIFY(p.writeString("SetPrint", "PrintTitle", "新"));
        // The successful write also clears the earlier refusal, and the new title is what
        // InitSettings now reads.
        QCOMPARE(init.printTitle(), QStringLiteral("新"));
        // A Profile opened on the folder path cannot write there as a file, so its failure message
        // is the prefix followed by that path.
        Profile folder(m_dir.path());
        QVERIFY(!folder.writeString("SetPrint", "PrintTitle", "x"));
        QCOMPARE(folder.writeFailure("设置文件无法写入："), "设置文件无法写入：" + m_dir.path());
    }

    // A value is written only when it reads back as it was given; any other is refused with its
    // reason and the file keeps its bytes.
    void valuesReadBackOrAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal"); // empty: written
        // The expected messages come from Profile's own static functions, so the rows follow
        // whatever wording Profile uses.
        const QString blanks = Profile::blanksOrQuotesMessage();
        const auto row = [](const char *name, const QString &value, const QString &refusal) {
            QTest::newRow(name) << value << refusal;
        };
        row("Chinese", "欢迎光临", {});
        row("GBK punctuation and full-width letters", "·《ＡＢ》—", {});
        row("blanks and quotes inside", "欢迎 \"光临\" 'x'", {});
        // A quote at one end only, or a single quote character, is written: only a matching pair
        // around the whole value is refused.
        row("a quote at one end only", "\"欢迎", {});
        row("one quote", "\"", {});
        row("equals, semicolon, bracket", "a=b;c[d]", {});
        // An empty value is written and reads back as empty, not as the default passed to
        // readString.
        row("empty", "", {});
        // A character outside GBK is named in the refusal; the one here lies outside the basic
        // plane, so it takes two UTF-16 units in QString.
        row("CJK extension B", "书𠀀屋", Profile::notInGbkMessage("𠀀"));
        row("emoji", "欢迎😀", Profile::notInGbkMessage("😀"));
        row("leading blank", " 欢迎", blanks);
        row("trailing blank", "欢迎 ", blanks);
        // U+3000 counts as a blank here as well as the ASCII space.
        row("trailing ideographic space", QStringLiteral("欢迎\u3000"), blanks);
        row("blanks only", "  ", blanks);
        row("double quotes around", "\"欢迎\"", blanks);
        row("single quotes around", "'欢迎'", blanks);
        row("line break", "欢迎\n光临", Profile::controlCharacterMessage());
    }
    void valuesReadBackOrAreRefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        const QString path = writeGbk("values.ini", "[SetPrint]\r\nPrintTitle=旧\r\n");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw bytes are kept so that a refused write can be checked byte for byte, not only
        // after decoding.
        const QByteArray before = f.readAll();
        f.close();

        Profile p(path);
        // refusalFor is checked on its own first, and writeString must agree with it: true exactly
        // when there is no refusal.
        QCOMPARE(Profile::refusalFor(value), refusal);
        QCOMPARE(p.writeString("SetPrint", "PrintTitle", value), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(p.readString("SetPrint", "PrintTitle", "default"), value);
            // A key that is new to the file reads back the same.
            QVERIFY(p.writeString("SetPrint", "PrintEnd1", value));
            QCOMPARE(p.readString("SetPrint", "PrintEnd1", "default"), value);
            return;
        }
        QCOMPARE(p.writeFailure("设置文件无法写入："), refusal);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The old title still reads back after the refusal.
        QCOMPARE(p.readString("SetPrint", "PrintTitle"), QStringLiteral("旧"));
    }

    // A write changes its own line only: a line that GBK does not decode keeps its bytes.
    void otherLinesKeepTheirBytes()
    {
        const QString path = m_dir.filePath("bytes.ini");
        const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("[oem]\r\nname=岚溪"));
        // The two lines after name=岚溪 hold bytes that do not decode as GBK, one on a plain line
        // and one on a comment line, both ahead of the section being written.
        const QByteArray before = gbk + "\xFF\x80\r\n; \xFE\r\n[SetPrint]\r\nPrintTitle=x\r\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        Profile p(path);
        QVERIFY(p.writeString("SetPrint", "PrintTitle", "欢迎"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray title = QStringEncoder("GBK").encode(QStringLiteral("PrintTitle=欢迎"));
        // The expected file is the original bytes with only the PrintTitle line swapped for its
        // GBK encoding, so decoding and re-encoding any other line would show up as a mismatch.
        QCOMPARE(f.readAll(), QByteArray(before).replace("PrintTitle=x", title));
    }

    void defaultsOfEveryReader()
    {
        // No file exists at this path, so every reader below returns its built-in default.
        const InitSettings s(m_dir.filePath("missing.ini"));
        QCOMPARE(s.net(), 0);
        QCOMPARE(s.sa(), QStringLiteral("sa"));
        QCOMPARE(s.dn(), QStringLiteral("lxvcd"));
        QVERIFY(s.sn().isEmpty() && s.pw().isEmpty());
        QVERIFY(s.oemName().startsWith("程序设计："));
        QVERIFY(s.oemNet().startsWith("公司网站："));
        QVERIFY(s.oemPhone().startsWith("电话："));
        QVERIFY(s.sell() && s.lend());
        // Readers named for different screens give different defaults: false for checkYesAtLogin,
        // true for checkYesInSettings, and list numbers of 1, 5 and 0.
        QVERIFY(!s.checkYesAtLogin() && s.checkYesInSettings() && !s.checkNo());
        QCOMPARE(s.listNumAtLogin(), 1);
        QCOMPARE(s.listNumInSettings(), 5);
        QCOMPARE(s.listNumInLowStockList(), 0);
        QVERIFY(!s.isOpenCard());
        QCOMPARE(s.dk(), QStringLiteral("COM1"));
        QCOMPARE(s.btl(), QStringLiteral("2400"));
        QCOMPARE(s.cardmoney(), Money());
        QVERIFY(!s.cusPrice() && s.cusZhekou() && !s.lingZhekou());
        // radioChecked returns its second argument when the file lacks the key, and false when
        // that argument is left out.
        QVERIFY(!s.radioChecked(1) && s.radioChecked(1, true) && !s.radioChecked(4));
        QVERIFY(!s.isServer());
    }

    void receiptFlags()
    {
        // Only two of the operations have sections here, and only some of their flags are set, so
        // the absent ones show what a missing key reads as.
        const QString path = writeGbk("print_ini.ini",
                                      "[会员租赁]\r\n打印小票=1\r\n弹出钱箱=0\r\n[会员扣费]\r\n弹出钱箱=1\r\n");
        Profile print(path);
        ReceiptOptions o = ReceiptOptions::read(print);
        // Thirteen operation sections are expected; 会员销售 is absent from the file, so its
        // printReceipt reads as false.
        QCOMPARE(ReceiptOptions::sections().size(), 13);
        QVERIFY(o[ReceiptOperation::会员租赁].printReceipt);
        QVERIFY(!o[ReceiptOperation::会员租赁].openDrawer);
        QVERIFY(o[ReceiptOperation::会员扣费].openDrawer);
        QVERIFY(!o[ReceiptOperation::会员销售].printReceipt);

        o[ReceiptOperation::顾客零售].openDrawer = true;
        // write saves the flags to the same file; the second read checks both the changed flag and
        // one that was only read before.
        QVERIFY(o.write(print));
        const ReceiptOptions again = ReceiptOptions::read(print);
        QVERIFY(again[ReceiptOperation::顾客零售].openDrawer);
        QVERIFY(again[ReceiptOperation::会员租赁].printReceipt);
    }

    void databaseChoice_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        using K = DatabaseChoice::Kind;
        // A null ini means no settings file is written at all, which is different from an empty
        // one.
        QTest::newRow("no file") << QString() << int(K::Embedded) << "" << 0 << "" << "";
        QTest::newRow("net 0") << "[setnet]\r\nnet=0\r\nsn=srv\r\n" << int(K::Embedded) << "" << 0 << "" << "";
        // With sa and dn absent, user and database fall back to sa and lxvcd, the same defaults
        // defaultsOfEveryReader checks; with no port in sn, the port is 0.
        QTest::newRow("net 1, sa missing") << "[setnet]\r\nnet=1\r\nsn=shop-server\r\n" << int(K::Server)
                                           << "shop-server" << 0 << "sa" << "lxvcd";
        QTest::newRow("net 1, port") << "[SETNET]\r\nNET=1\r\nsn=10.0.0.5:5433\r\nsa=shop\r\ndn=lanxi\r\n"
                                     << int(K::Server) << "10.0.0.5" << 5433 << "shop" << "lanxi";
        // With net 2, neither engine is chosen.
        QTest::newRow("net 2") << "[setnet]\r\nnet=2\r\n" << int(K::None) << "" << 0 << "" << "";
        // A net that is not a number reads as the default 0, so the embedded database is chosen.
        QTest::newRow("net not a number") << "[setnet]\r\nnet=x\r\n" << int(K::Embedded) << "" << 0 << "" << "";
    }
    void databaseChoice()
    {
        QFETCH(QString, ini);
        QFETCH(int, kind);
        // Each row gets its own home, so a settings file from one row cannot reach the next.
        QTemporaryDir home;
        const ShopFolder folder(home.path());
        folder.ensure();
        // isNull, not isEmpty, decides here, so only the no-file row skips writing the file.
        if (!ini.isNull()) {
            QFile f(folder.initIni());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringEncoder("GBK").encode(ini));
        }
        const DatabaseChoice c = DatabaseChoice::fromSettings(InitSettings(folder.initIni()), folder);
        QCOMPARE(int(c.kind), kind);
        if (c.kind == DatabaseChoice::Kind::Embedded)
            QCOMPARE(c.sqlitePath, home.path() + "/database/database.db");
        if (c.kind == DatabaseChoice::Kind::Server) {
            // The server fields are fetched and compared only for Server rows; the values the
            // other rows carry for them are never read.
            QFETCH(QString, host);
            QFETCH(int, port);
            QFETCH(QString, user);
            QFETCH(QString, database);
            QCOMPARE(c.server.host, host);
            QCOMPARE(c.server.port, port);
            QCOMPARE(c.server.user, user);
            QCOMPARE(c.server.database, database);
        }
    }

    // The shop folder's own folders: the database, the backups and the exports hold member
    // data and are the owner's only.
    void shopFolderModes()
    {
        QTemporaryDir home;
        const ShopFolder folder(home.path() + "/shop");
        QVERIFY(folder.ensure());
        // Keeps only the group and other bits of a subfolder's permissions, so an empty result
        // means the folder is the owner's alone.
        const auto modeOf = [&](const char *sub) {
            return QFileInfo(folder.path(QString::fromLatin1(sub))).permissions()
                   & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                      | QFile::ExeOther);
        };
        for (const char *sub : {"database", "Backup", "Excel"})
            QVERIFY2(modeOf(sub) == QFileDevice::Permissions(), sub);
        // The database file a new shop gets, and its log.
        {
            // The block ends the connection before the file modes are checked.
            const auto db = Db::openSqlite(folder.databaseFile());
            db->exec("create table t (x integer)");
        }
        // The -wal file exists only when SQLite keeps a write-ahead log, so each file is checked
        // only if present, and any that is must have owner read and write only.
        for (const QString &file : {folder.databaseFile(), folder.databaseFile() + "-wal"})
            if (QFileInfo::exists(file))
                QCOMPARE(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                         QFile::ReadOwner | QFile::WriteOwner);
    }

    void dataModuleOpensOrReports()
    {
        // Embedded: the file is created in the shop folder.
        {
            QTemporaryDir home;
            const ShopFolder folder(home.path());
            folder.ensure();
            // Each block makes its own StrictPrompts, so count() and saw() cover only that block's
            // opening.
            testdb::StrictPrompts prompts;
            TDataModule1 dm(folder);
            Startup::openDataModule(dm, nullptr);
            QVERIFY(dm.db());
            QVERIFY(dm.isEmbeddedDb);
            QCOMPARE(prompts.count(), 0);
            QCOMPARE(dm.rowStripeColor, QColor(250, 254, 254));
            // Opening the embedded database creates its file in the shop folder.
            QVERIFY(QFile::exists(folder.databaseFile()));
        }
        // A server that cannot be reached: one error box, no connection, no crash.
        {
            QTemporaryDir home;
            const ShopFolder folder(home.path());
            folder.ensure();
            Profile(folder.initIni()).writeString("setnet", "net", "1");
            // sn takes the same host:port form that databaseChoice splits, here a local port that
            // the test relies on having no server.
            Profile(folder.initIni()).writeString("setnet", "sn", "127.0.0.1:1");
            testdb::StrictPrompts prompts;
            TDataModule1 dm(folder);
            Startup::openDataModule(dm, nullptr);
            QVERIFY(!dm.db());
            QVERIFY(!dm.isEmbeddedDb);
            QCOMPARE(prompts.count(), 1);
            QVERIFY(prompts.saw(ui::PromptKind::Error, "数据库连接错误！"));
        }
        // Another value of net: nothing opened and nothing said.
        {
            QTemporaryDir home;
            const ShopFolder folder(home.path());
            folder.ensure();
            // net 7 is neither 0, 1 nor 2: like 2 it opens nothing and shows no prompt, and the
            // databaseFile check shows no embedded file was made either.
            Profile(folder.initIni()).writeInteger("setnet", "net", 7);
            testdb::StrictPrompts prompts;
            TDataModule1 dm(folder);
            Startup::openDataModule(dm, nullptr);
            QVERIFY(!dm.db());
            QCOMPARE(prompts.count(), 0);
            QVERIFY(!QFile::exists(folder.databaseFile()));
        }
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
