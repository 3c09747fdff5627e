// Member registration and correction: the checks of the record, the rows and log rows stored,
// the photo under a name of the member's own, and the window with "写卡", the type pick-list
// and the opening receipt, on both engines.

#include "StrictPrompts.h"
#include "MemberShop.h"
#include "core/Refusal.h"
#include "core/Clock.h"
#include "devices/CardReader.h"
#include "members/MemberAccounts.h"
#include "members/MemberRegistration.h"
#include "members/TfrmCustomerAddEdit.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/PickList.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include "Namespaces.h"

using members::MemberForm;
using members::MemberRegistration;

namespace {

// The pinned time used by several tests. Its date equals validForm's issued date and appears in
// the receipt's 办卡日期 line.
const QDateTime moment(QDate(2024, 3, 15), QTime(14, 30, 5));

// A shop with the types 普通 and 金卡. The refusal cases use 银卡 and 铜卡 because they are absent.
struct Shop : MemberShop {
    explicit Shop(const QString &engine) : MemberShop(engine)
    {
        addType("普通");
        addType("金卡");
    }
    // Each call builds a new MemberRegistration over the shop's database, session and photo
    // folder.
    MemberRegistration registration() { return MemberRegistration(db(), session, folder.photoDir()); }
};

// A form that registration accepts. The refusal rows each change one field of it. The card " 123 "
// has blanks around it to show trimming, and the blank debt is stored as zero money.
MemberForm validForm()
{
    MemberForm f;
    f.card = " 123 ";
    f.name = "王五";
    f.type = "普通";
    f.gender = "女";
    f.birth = QDate(1990, 5, 6);
    f.issued = QDate(2024, 3, 15);
    f.openingAmount = "10";
    f.balance = "50.5";
    f.points = "7";
    f.debt = "";
    f.hasExpiry = "有";
    f.expiry = QDate(2025, 3, 15);
    f.idNumber = "110101";
    f.phone = "5551234";
    f.work = "城东";
    f.remark = "备注";
    return f;
}

using testdb::show;

// Focuses the box, selects all and inserts, so the text replaces the old contents the way typing
// into a focused box does. A null box fails the test.
void type(QLineEdit *box, const QString &text)
{
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    box->insert(text);
}

// Writes a one-colour 4×4 PNG and returns its path. Different colours give different bytes, so
// tests can tell which source was copied.
QString writePicture(const QString &path, Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMemberRegistration : public QObject {
    Q_OBJECT

private slots:
    void registerMember_data() { testdb::addEngineRows(); }
    // The password " pw1 " matches the confirmation "pw1" once trimmed, and is stored as "pw1".
    // The returned and stored card is "123", without the blanks.
    void registerMember()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(moment);
        MemberForm f = validForm();
        f.withPassword = true;
        f.password = " pw1 ";
        f.confirmation = "pw1";

        QCOMPARE(shop.registration().registerMember(f), QString("123"));
        // The card number is stored trimmed, so that the counters find it.
        const QVariantMap m = shop.member("123");
        QVERIFY(!m.isEmpty());
        QCOMPARE(m.value("会员姓名").toString(), QString("王五"));
        QCOMPARE(m.value("会员类型").toString(), QString("普通"));
        QCOMPARE(m.value("会员性别").toString(), QString("女"));
        QCOMPARE(m.value("出生日期").toDate(), QDate(1990, 5, 6));
        QCOMPARE(m.value("办卡日期").toDate(), QDate(2024, 3, 15));
        QCOMPARE(Money::fromVariant(m.value("开户金额")), Money::fromYuan(10));
        QCOMPARE(Money::fromVariant(m.value("卡内金额")), *Money::parse("50.5"));
        QCOMPARE(Money::fromVariant(m.value("欠帐金额")), Money());
        QCOMPARE(m.value("会员积分").toInt(), 7);
        QCOMPARE(m.value("有无期限").toString(), QString("有"));
        QCOMPARE(m.value("截止日期").toDate(), QDate(2025, 3, 15));
        QCOMPARE(m.value("工作单位").toString(), QString("城东"));
        QCOMPARE(m.value("密码").toString(), QString("pw1"));
        QCOMPARE(m.value("状态").toString(), QString("正常"));
        QCOMPARE(m.value("操作员").toString(), QString("张三"));

        // One registration stores exactly one opening row, copying the card, name, type, opening
        // amount, date and operator.
        const auto openings = shop.rows("会员开户");
        QCOMPARE(openings.size(), 1);
        QCOMPARE(openings[0].value("会员卡号").toString(), QString("123"));
        QCOMPARE(openings[0].value("会员姓名").toString(), QString("王五"));
        QCOMPARE(openings[0].value("会员类型").toString(), QString("普通"));
        QCOMPARE(Money::fromVariant(openings[0].value("开户金额")), Money::fromYuan(10));
        QCOMPARE(openings[0].value("办卡日期").toDate(), QDate(2024, 3, 15));
        QCOMPARE(openings[0].value("操作员").toString(), QString("张三"));
        QCOMPARE(shop.log(), QStringList{"添加会员"});

        // The same card again, typed with other blanks: refused, nothing more stored.
        f.name = "另一人";
        // "123 " trims to the stored card, so this is a duplicate. It is refused as a Warning on
        // 会员卡号, and the counts and log stay as they were.
        f.card = "123 ";
        try {
            shop.registration().registerMember(f);
            QFAIL("duplicate registered");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QString("会员卡号重复！请重新输入！"));
            QCOMPARE(e.box(), Refusal::Box::Warning);
            QCOMPARE(e.field(), QString("会员卡号"));
        }
        QCOMPARE(shop.count("会员管理"), 1);
        QCOMPARE(shop.count("会员开户"), 1);
        QCOMPARE(shop.log(), QStringList{"添加会员"});
    }

    // Each change is "key=value", split at the first '='. "balance=5;drop" keeps "5;drop" as the
    // value. An empty field means the refusal names no box; the three blank cases share one
    // message. "password= " is refused as empty once trimmed.
    void refusedRecords_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        for (const QString &e : testdb::engines()) {
            const auto row = [&e](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + " " + name)) << e; };
            row("blank card") << "card= " << "会员卡号、名称和类型必须填写！" << "";
            row("blank name") << "name=  " << "会员卡号、名称和类型必须填写！" << "";
            row("blank type") << "type=" << "会员卡号、名称和类型必须填写！" << "";
            row("unknown type") << "type=银卡" << "会员类型不存在！请重新选择会员类型！" << "会员类型";
            row("empty password") << "password= " << "会员密码不能为空！" << "密码";
            row("password differs") << "confirmation=pw2" << "会员确认密码不符！" << "密码确认";
            row("opening amount") << "openingAmount=十元" << "办卡金额输入错误！" << "开户金额";
            row("balance") << "balance=5;drop" << "可用金额输入错误！" << "卡内金额";
            row("points") << "points=1.5" << "会员积分输入错误！" << "会员积分";
            row("debt") << "debt=x" << "欠账金额输入错误！" << "欠帐金额";
        }
    }
    void refusedRecords()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Shop shop(engine);
        MemberForm f = validForm();
        f.withPassword = true;
        f.password = "pw1";
        f.confirmation = " pw1 "; // blanks around do not count
        const QString key = change.section('=', 0, 0);
        const QString value = change.section('=', 1);
        // Any key not matched earlier lands on f.debt, which is how the "debt" row reaches its
        // field.
        QString *target = key == "card" ? &f.card : key == "name" ? &f.name : key == "type" ? &f.type
                        : key == "password" ? &f.password : key == "confirmation" ? &f.confirmation
                        : key == "openingAmount" ? &f.openingAmount : key == "balance" ? &f.balance
                        : key == "points" ? &f.points : &f.debt;
        *target = value;

        // check only reports the refusal. registerMember throws the same refusal and stores no
        // member, opening row or log row.
        const auto refusal = shop.registration().check(f);
        QVERIFY(refusal);
        QCOMPARE(refusal->message(), message);
        QCOMPARE(refusal->field(), field);
        QVERIFY_THROWS_EXCEPTION(Refusal, shop.registration().registerMember(f));
        QCOMPARE(shop.count("会员管理"), 0);
        QCOMPARE(shop.count("会员开户"), 0);
        QCOMPARE(shop.log(), QStringList());
    }

    // Correcting a record: balance, debt and points change by what the operator changed, so a
    // top-up booked meanwhile still counts; the card number and the password stay.
    void updateMember_data() { testdb::addEngineRows(); }
    // The record is read with balance 30, 5 points and no debt, then topped up by 100 to 130. The
    // form's 35 is +5 on 30, giving 135; points go 5 → 6 and debt 0 → 2. The form has no password,
    // so "secret" stays.
    void updateMember()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.addMember("M1", "旧名", "普通", "30", 5, "正常", "secret");
        const members::Member original = *members::findByCard(shop.db(), "M1");
        members::MemberAccounts(shop.db(), shop.session).topUp(original, {Money::fromYuan(100), Money(), 0});

        MemberForm f = validForm();
        f.card = "M1";
        f.name = "新名";
        f.type = "金卡";
        f.balance = "35";  // +5 on what was read
        f.points = "6";    // +1
        f.debt = "2";      // +2
        shop.registration().updateMember(original, f);
        const QVariantMap m = shop.member("M1");
        QCOMPARE(m.value("会员姓名").toString(), QString("新名"));
        QCOMPARE(m.value("会员类型").toString(), QString("金卡"));
        QCOMPARE(Money::fromVariant(m.value("卡内金额")), Money::fromYuan(135));
        QCOMPARE(m.value("会员积分").toInt(), 6);
        QCOMPARE(Money::fromVariant(m.value("欠帐金额")), Money::fromYuan(2));
        QCOMPARE(m.value("密码").toString(), QString("secret"));
        QCOMPARE(m.value("操作员").toString(), QString("李四"));
        // The log keeps the top-up row before the correction row.
        QCOMPARE(shop.log(), (QStringList{"会员充值", "修改会员资料"}));

        // A type that no longer exists may stay as it is; a new type must exist.
        shop.db().exec(R"(delete from "会员类型" where "类型名称" = '金卡')");
        const members::Member now = *members::findByCard(shop.db(), "M1");
        f.balance = "135";
        // Passing the current record lets its own type 金卡 pass even though that type was deleted.
        // The new type 铜卡 is refused.
        QVERIFY(!shop.registration().check(f, &now));
        f.type = "铜卡";
        QCOMPARE(shop.registration().check(f, &now)->message(), QString("会员类型不存在！请重新选择会员类型！"));
    }

    // storePhoto copies a picture into the folder as member-<card> with the picture's extension,
    // and returns the stored file name.
    void photoNames()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath("photo");
        QDir().mkpath(photo);
        QDir().mkpath(dir.filePath("a"));
        QDir().mkpath(dir.filePath("b"));
        const QString red = writePicture(dir.filePath("a/face.png"), Qt::red);
        const QString blue = writePicture(dir.filePath("b/face.png"), Qt::blue);

        // Two members choosing pictures of the same file name get files of their own.
        const QString first = MemberRegistration::storePhoto(photo, "001", red);
        const QString second = MemberRegistration::storePhoto(photo, "002", blue);
        QCOMPARE(first, QString("member-001.png"));
        QCOMPARE(second, QString("member-002.png"));
        QCOMPARE(fileBytes(photo + "/" + first), fileBytes(red));
        QCOMPARE(fileBytes(photo + "/" + second), fileBytes(blue));

        // A file of that name that is not the member's photo is left alone.
        writePicture(photo + "/member-003.png", Qt::green);
        const QByteArray green = fileBytes(photo + "/member-003.png");
        // member-003.png exists but is not passed as the member's current photo, so the copy goes
        // to member-003-2.png and the other file is left unchanged.
        QCOMPARE(MemberRegistration::storePhoto(photo, "003", red), QString("member-003-2.png"));
        QCOMPARE(fileBytes(photo + "/member-003.png"), green);

        // The member's own photo is replaced; choosing it again copies nothing.
        QCOMPARE(MemberRegistration::storePhoto(photo, "001", blue, first), first);
        QCOMPARE(fileBytes(photo + "/" + first), fileBytes(blue));
        QCOMPARE(MemberRegistration::storePhoto(photo, "001", photo + "/" + first, first), first);

        // Characters a file name cannot hold are replaced.
        QCOMPARE(MemberRegistration::storePhoto(photo, "../x/y", red), QString("member-___x_y.png"));
        QVERIFY(!QFile::exists(dir.filePath("x")));
        QVERIFY_THROWS_EXCEPTION(Refusal, MemberRegistration::storePhoto(photo, "004", dir.filePath("missing.png")));
    }

    // A refused registration leaves no photo behind.
    void refusedRegistrationKeepsNoPhoto()
    {
        // validForm's " 123 " trims to the existing 123, so the refusal comes before any photo is
        // copied. Card 124 then stores member-124.png both on disk and in 图片.
        Shop shop("sqlite");
        shop.addMember("123", "先到", "普通", "0");
        QTemporaryDir dir;
        MemberForm f = validForm();
        f.photoSource = writePicture(dir.filePath("p.png"), Qt::red);
        QVERIFY_THROWS_EXCEPTION(Refusal, shop.registration().registerMember(f));
        QCOMPARE(QDir(shop.folder.photoDir()).entryList(QDir::Files), QStringList());
        f.card = "124";
        shop.registration().registerMember(f);
        QCOMPARE(shop.member("124").value("图片").toString(), QString("member-124.png"));
        QVERIFY(QFile::exists(shop.folder.photoDir() + "/member-124.png"));
    }

    // The registration window: Enter order, the type pick-list, password box, "写卡", saving
    // with the opening receipt.
    void registrationWindow_data() { testdb::addEngineRows(); }
    // The printer file captures the opening receipt, and the simulated reader writes card numbers
    // to card.txt. Each modal dialog runs the handler queued by modals.then.
    void registrationWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(moment);
        const QString printer = shop.usePrinterFile(ReceiptOperation::会员开户);
        devices::SimulatedCardReader reader(shop.home.filePath("card.txt"));
        reader.open(1);
        shop.ctx.cardReader = &reader;
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;

        TfrmCustomerAddEdit w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员登记"));
        // A new record starts with zero amounts, the birth date 1900-01-01, today's card date, no
        // expiry and the password boxes off.
        QVERIFY(!w.isEditing());
        QCOMPARE(w.field("开户金额")->text(), QString("0"));
        QCOMPARE(w.field("卡内金额")->text(), QString("0"));
        QCOMPARE(w.field("会员积分")->text(), QString("0"));
        QCOMPARE(w.出生日期->date(), QDate(1900, 1, 1));
        QCOMPARE(w.办卡日期->date(), QDate(2024, 3, 15));
        QVERIFY(w.RadioButton1->isChecked());
        QCOMPARE(w.有无期限->currentText(), QString("无"));
        QVERIFY(!w.截止日期->isEnabled());
        QVERIFY(w.CheckBox1->isEnabled() && !w.CheckBox1->isChecked());
        QVERIFY(!w.Edit1->isEnabled() && !w.Edit2->isEnabled());
        // Every field's caption finds it.
        for (QLabel *label : w.findChildren<QLabel *>())
            if (label->text().endsWith("：") && label->text() != "会员性别：")
                QVERIFY2(label->buddy(), qPrintable(label->text()));

        // "写卡" with no number; then with a number: the card holds it, the name is next.
        w.Button1->click();
        QVERIFY(prompts.saw(ui::PromptKind::Warning, "请先输入会员卡号，在写卡！"));
        type(w.field("会员卡号"), " 8801 ");
        w.Button1->click();
        QVERIFY(prompts.saw(ui::PromptKind::Information, "写卡成功！请继续输入其它信息！"));
        QCOMPARE(fileBytes(shop.home.filePath("card.txt")), QByteArray("8801"));
        QCOMPARE(QApplication::focusWidget(), w.field("会员姓名"));

        // Enter moves on; on the type it opens "选择会员类型" and then goes to 办卡金额.
        type(w.field("会员姓名"), "李雷");
        QTest::keyClick(w.field("会员姓名"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.field("会员类型"));
        // The queued handler selects 金卡 in the pick-list and presses BitBtn1. shown() records each
        // dialog's title.
        modals.then([](QDialog &d) {
            auto &list = dynamic_cast<ui::PickList &>(d);
            QVERIFY(list.grid()->locate("类型名称", "金卡"));
            list.BitBtn1->click();
        });
        QTest::keyClick(w.field("会员类型"), Qt::Key_Return);
        QCOMPARE(modals.shown(), QStringList{"选择会员类型"});
        QCOMPARE(w.field("会员类型")->text(), QString("金卡"));
        QCOMPARE(QApplication::focusWidget(), w.field("开户金额"));
        type(w.field("开户金额"), "20");
        QTest::keyClick(w.field("开户金额"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.field("卡内金额"));
        type(w.field("卡内金额"), "100");
        // Enter on 欠帐金额 moves focus on to 证件号码.
        QTest::keyClick(w.field("欠帐金额"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.field("证件号码"));
        // RadioButton2 is the 女 gender that is stored later. The expiry date is enabled only while
        // 有无期限 is 有.
        w.RadioButton2->click();
        w.有无期限->setCurrentText("有");
        QVERIFY(w.截止日期->isEnabled());
        w.有无期限->setCurrentText("无");
        QVERIFY(!w.截止日期->isEnabled());

        // The password: ticking opens both boxes; a confirmation that differs is refused.
        w.CheckBox1->click();
        QVERIFY(w.Edit1->isEnabled() && w.Edit2->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.Edit1);
        w.Edit1->setText("abc");
        w.Edit2->setText("abd");
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"会员确认密码不符！"});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QCOMPARE(QApplication::focusWidget(), w.Edit2);
        QCOMPARE(w.Edit2->selectedText(), QString("abd"));
        QCOMPARE(shop.count("会员管理"), 0);
        // "abc " matches "abc" once trimmed, and "abc" is the stored password.
        w.Edit2->setText("abc ");

        prompts.clear();
        // F3 saves like BitBtn1: the window reports success, closes as Accepted and exposes the
        // trimmed card.
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(prompts.texts(), QStringList{"会员登记成功！"});
        QVERIFY(w.saved);
        QCOMPARE(w.savedCard(), QString("8801"));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QVariantMap m = shop.member("8801");
        QCOMPARE(m.value("会员姓名").toString(), QString("李雷"));
        QCOMPARE(m.value("会员类型").toString(), QString("金卡"));
        QCOMPARE(m.value("会员性别").toString(), QString("女"));
        QCOMPARE(m.value("密码").toString(), QString("abc"));
        QCOMPARE(m.value("出生日期").toDate(), QDate(1900, 1, 1));
        QCOMPARE(Money::fromVariant(m.value("卡内金额")), Money::fromYuan(100));
        QCOMPARE(shop.count("会员开户"), 1);
        QCOMPARE(shop.log(), QStringList{"添加会员"});
        // "开户金额: " carries the 可用金额 box.
        QCOMPARE(fileBytes(printer), receiptBytes({"     岚溪书屋", "================================", "操作类型: 会员开户",
                                                   "--------------------------------", "会员卡号: 8801", "会员姓名: 李雷",
                                                   "会员类型: 金卡", "开户金额: 100", "办卡日期: 2024-03-15 14:30:05",
                                                   "操作员:   张三", "\n", "\n", "\n"}));
    }

    // A duplicate card keeps the window open with the record; blank fields are refused first.
    void registrationWindowRefusals_data() { testdb::addEngineRows(); }
    // Blank fields are refused before a bad number, and a bad number before the duplicate card. On
    // the duplicate the window stays open with the typed values, and the existing member is
    // untouched.
    void registrationWindowRefusals()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.addMember("8801", "先到", "普通", "0");
        testdb::StrictPrompts prompts;
        TfrmCustomerAddEdit w(shop.ctx);
        show(w);
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"会员卡号、名称和类型必须填写！"});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);

        type(w.field("会员卡号"), "8801");
        type(w.field("会员姓名"), "后到");
        type(w.field("会员类型"), "普通");
        type(w.field("卡内金额"), "abc");
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"可用金额输入错误！"});
        QCOMPARE(QApplication::focusWidget(), w.field("卡内金额"));
        type(w.field("卡内金额"), "5");
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"会员卡号重复！请重新输入！"});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(w.isVisible());
        QVERIFY(!w.saved);
        QCOMPARE(w.field("会员姓名")->text(), QString("后到"));
        QCOMPARE(shop.member("8801").value("会员姓名").toString(), QString("先到"));
        QCOMPARE(shop.count("会员开户"), 0);
        QCOMPARE(shop.log(), QStringList());

        // 取消【F5】 discards and closes.
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    // Once the rows are stored, a drawer or printer failure is reported and the registration is
    // finished as done: the window closes, so it cannot be booked twice.
    void registrationWithDeviceFailure_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<QStringList>("prompts");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + " printer")) << e << false
                                                      << QStringList{"小票打印设置未准备好！", "会员登记成功！"};
            QTest::newRow(qPrintable(e + " drawer")) << e << true
                                                     << QStringList{"找不到钱箱设置,是否您没有打开电源或是端口设置错误",
                                                                    "会员登记成功！"};
        }
    }
    // Whichever device fails, the member, opening row and log row are each stored once.
    void registrationWithDeviceFailure()
    {
        QFETCH(QString, engine);
        QFETCH(bool, drawer);
        QFETCH(QStringList, prompts);
        Shop shop(engine);
        shop.dm.receiptOptions[ReceiptOperation::会员开户] = ReceiptFlags{true, drawer};
        shop.session.PrintPost = drawer ? shop.home.path() /* a folder */ : QString();
        testdb::StrictPrompts scripted;
        TfrmCustomerAddEdit w(shop.ctx);
        show(w);
        type(w.field("会员卡号"), "9");
        type(w.field("会员姓名"), "韩梅梅");
        type(w.field("会员类型"), "普通");
        w.BitBtn1->click();
        QCOMPARE(scripted.texts(), prompts);
        QVERIFY(w.saved);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.count("会员管理"), 1);
        QCOMPARE(shop.count("会员开户"), 1);
        QCOMPARE(shop.log(), QStringList{"添加会员"});
    }

    // answerText scripts the open-file result. A file that is not a picture leaves Image1 hidden.
    // A real picture is shown, and the dialog starts in the photo folder.
    void photoInWindow()
    {
        Shop shop("sqlite");
        QTemporaryDir dir;
        const QString picture = writePicture(dir.filePath("face.png"), Qt::red);
        QFile bad(dir.filePath("bad.png"));
        bad.open(QIODevice::WriteOnly);
        bad.write("not a picture");
        bad.close();
        testdb::StrictPrompts prompts;
        TfrmCustomerAddEdit w(shop.ctx);
        show(w);
        QVERIFY(w.Image1->isHidden());
        prompts.answerText(bad.fileName());
        w.Button2->click();
        QVERIFY(w.Image1->isHidden());
        prompts.answerText(picture);
        w.Button2->click();
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::OpenFile);
        QCOMPARE(prompts.asked().last().initial, shop.folder.photoDir());
        QVERIFY(!w.Image1->isHidden());
        type(w.field("会员卡号"), "77");
        type(w.field("会员姓名"), "甲");
        type(w.field("会员类型"), "普通");
        w.BitBtn1->click();
        QCOMPARE(shop.member("77").value("图片").toString(), QString("member-77.png"));
        QCOMPARE(fileBytes(shop.folder.photoDir() + "/member-77.png"), fileBytes(picture));

        // Editing shows it; "取消图片" empties 图片.
        TfrmCustomerAddEdit e(shop.ctx);
        QVERIFY(e.startEdit("77"));
        show(e);
        QVERIFY(!e.Image1->isHidden());
        e.Button3->click();
        QVERIFY(e.Image1->isHidden());
        e.BitBtn1->click();
        QCOMPARE(shop.member("77").value("图片").toString(), QString());
    }

    // Leaving a date with Tab and entering it again resets the date to its usual value, whatever
    // was set before.
    void registrationDatesOnEntering()
    {
        Shop shop("sqlite");
        PinnedClock clock(moment);
        testdb::StrictPrompts prompts;
        TfrmCustomerAddEdit w(shop.ctx);
        show(w);
        // Entering a date fills its usual value: the card date today, the birth date 1900-01-01.
        const QList<std::pair<QDateEdit *, QDate>> usual{{w.办卡日期, QDate(2024, 3, 15)}, {w.出生日期, QDate(1900, 1, 1)}};
        for (const auto &[field, value] : usual) {
            field->setDate(QDate(2000, 2, 2));
            w.field("会员姓名")->setFocus(Qt::TabFocusReason);
            field->setFocus(Qt::TabFocusReason);
            QCOMPARE(field->date(), value);
        }
        // A date the operator changed stays when the field is entered again.
        w.出生日期->setDate(QDate(1990, 5, 6)); // typed while it has the focus
        w.field("会员姓名")->setFocus(Qt::TabFocusReason);
        // Re-entering with Backtab keeps the date that was changed while the field had focus.
        w.出生日期->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(w.出生日期->date(), QDate(1990, 5, 6));

        // Editing a member fills nothing.
        shop.addMember("M1", "旧名", "普通", "30", 5, "正常", "");
        TfrmCustomerAddEdit edit(shop.ctx);
        QVERIFY(edit.startEdit("M1"));
        show(edit);
        const QDate birth = edit.出生日期->date();
        edit.field("会员姓名")->setFocus(Qt::TabFocusReason);
        edit.出生日期->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit.出生日期->date(), birth);
    }

    void editWindow_data() { testdb::addEngineRows(); }
    // startEdit returns false for an unknown card and accepts " M1 " after trimming. The card box
    // is read-only and the password controls are disabled. Saving changes the name and balance
    // only, adds no opening row and writes one log row.
    void editWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.addMember("M1", "旧名", "普通", "30", 5, "正常", "secret");
        shop.db().exec(R"(update "会员管理" set "会员性别" = '女', "有无期限" = '有', "截止日期" = '2025-01-01' where "会员卡号" = 'M1')");
        testdb::StrictPrompts prompts;
        TfrmCustomerAddEdit w(shop.ctx);
        QVERIFY(!w.startEdit("M9"));
        QVERIFY(w.startEdit(" M1 "));
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员资料修改"));
        QVERIFY(w.isEditing());
        QCOMPARE(w.field("会员卡号")->text(), QString("M1"));
        QVERIFY(w.field("会员卡号")->isReadOnly());
        QCOMPARE(w.field("会员姓名")->text(), QString("旧名"));
        QCOMPARE(w.field("卡内金额")->text(), QString("30"));
        QCOMPARE(w.field("会员积分")->text(), QString("5"));
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(w.截止日期->isEnabled());
        QCOMPARE(w.截止日期->date(), QDate(2025, 1, 1));
        QVERIFY(!w.CheckBox1->isEnabled() && !w.CheckBox1->isChecked());
        QVERIFY(!w.Edit1->isEnabled());

        type(w.field("会员姓名"), "新名");
        type(w.field("卡内金额"), "31");
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"会员资料修改成功！"});
        QVERIFY(w.saved);
        QCOMPARE(w.savedCard(), QString("M1"));
        QVERIFY(!w.isVisible());
        const QVariantMap m = shop.member("M1");
        QCOMPARE(m.value("会员姓名").toString(), QString("新名"));
        QCOMPARE(Money::fromVariant(m.value("卡内金额")), Money::fromYuan(31));
        QCOMPARE(m.value("密码").toString(), QString("secret"));
        QCOMPARE(m.value("会员性别").toString(), QString("女"));
        QCOMPARE(shop.log(), QStringList{"修改会员资料"});
        QCOMPARE(shop.count("会员开户"), 0);
    }
};

QTEST_MAIN(TestMemberRegistration)
#include "tst_memberregistration.moc"
