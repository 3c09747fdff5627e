// The rental terms of a (member type, goods type) pair with their save checks, rest days, member
// password functions, the member sale price rule and the upgrade rules.

#include "TestDb.h"
#include "core/InitSettings.h"
#include "rental/RentRules.h"
#include "rental/RentalTerms.h"
#include "members/MemberSettings.h"
#include "sales/SalePriceRule.h"
#include "core/Schema.h"
#include "core/ListTable.h"

#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

using RentalTerms::TermsInput;

namespace {

// Parses a literal into Money and takes the value directly, so it is used only with literals that
// parse.
Money m(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value();
}

// A complete, valid input for the pair 普通会员 / 碟片.
TermsInput validInput()
{
    // Chooses the fixed side in all three groups, leaving the percentage fields unset. The checks
    // skip the side not chosen, so the input passes every check.
    TermsInput in;
    in.memberType = "普通会员";
    in.goodsType = "碟片";
    in.discount = "0.8";
    in.fixedRent = true;
    in.dailyRent = "1.5";
    in.fixedOverdue = true;
    in.overdueRent = "2";
    in.fixedMonthlyOverdue = true;
    // A monthly overdue rate of 0 is accepted, unlike the regular daily rent where 0 is refused.
    in.monthlyOverdueRent = "0";
    in.loanDays = "3";
    in.monthlyDays = "5";
    in.allowed = "是";
    return in;
}

int count(Db &db, const QString &table)
{
    // The table name is quoted by Dialect so the Chinese names work on both engines.
    return db.scalar(QString("select count(*) from %1").arg(Dialect::quote(table))).toInt();
}

} // namespace

class TestRentalTerms : public QObject {
    Q_OBJECT

private slots:
    // A pair without a row shows the defaults; saving creates exactly one row, saving again
    // changes it; the percentage side stores 0 in the fixed column and false in the flag.
    void saveAndShowPair_data() { testdb::addEngineRows(); }
    void saveAndShowPair()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);

        // With no row for the pair, show reports found false. It fills the defaults: 0 for the
        // eight numbers, 1 for the discount and a blank permission.
        auto shown = RentalTerms::show(db, "普通会员", "碟片");
        QVERIFY(!shown.found);
        const TermsInput &d = shown.input;
        QCOMPARE(QStringList({d.dailyRent, d.rentPercent, d.overdueRent, d.overduePercent, d.monthlyOverdueRent,
                              d.monthlyPercent, d.loanDays, d.monthlyDays}),
                 QStringList(8, "0"));
        QCOMPARE(d.discount, QString("1"));
        QCOMPARE(d.allowed, QString());
        QVERIFY(!RentalTerms::find(db, "普通会员", "碟片"));
        // Without a row, the member discount falls back to 1, meaning full price.
        QCOMPARE(RentalTerms::memberDiscount(db, "普通会员", "碟片"), m("1"));

        TermsInput in = validInput();
        in.rentPercent = "7"; // the side not chosen is stored as 0
        RentalTerms::save(db, in);
        QCOMPARE(count(db, "会员设置"), 1);
        auto row = db.row(R"(select * from "会员设置")");
        QCOMPARE(Money::fromVariant(row->value("每天租金")), m("1.5"));
        // The fixed rent side was chosen, so the percentage column holds 0 despite the 7 in the
        // input, and isZcBai is true.
        QCOMPARE(Money::fromVariant(row->value("价格百分比")), Money());
        QVERIFY(row->value("isZcBai").toBool());
        QCOMPARE(row->value("租借期限").toInt(), 3);
        QCOMPARE(row->value("包月期限").toInt(), 5);
        QCOMPARE(row->value("允许租借").toString(), QString("是"));
        QCOMPARE(Money::fromVariant(row->value("会员折扣")), m("0.8"));
        QCOMPARE(RentalTerms::savedMessage(in), QString("[普通会员] 的 [碟片] 商品类型参数设置完毕！"));

        // Switched to the percentage side in all three groups.
        in.fixedRent = false;
        in.rentPercent = "5.555";
        in.fixedOverdue = false;
        in.overduePercent = "10";
        in.fixedMonthlyOverdue = false;
        in.monthlyPercent = "0";
        in.allowed = "否";
        // The padded discount is stored trimmed; show later returns "1".
        in.discount = " 1 ";
        RentalTerms::save(db, in);
        QCOMPARE(count(db, "会员设置"), 1);
        row = db.row(R"(select * from "会员设置")");
        for (const char *fixedColumn : {"每天租金", "超期租金", "包月超期租金"})
            QCOMPARE(Money::fromVariant(row->value(fixedColumn)), Money());
        for (const char *flag : {"isZcBai", "isZcChaoBai", "isBaoChaoBai"})
            QVERIFY2(!row->value(flag).toBool(), flag);
        QCOMPARE(Money::fromVariant(row->value("价格百分比")), m("5.555"));

        shown = RentalTerms::show(db, "普通会员", "碟片");
        QVERIFY(shown.found);
        QVERIFY(!shown.input.fixedRent && !shown.input.fixedOverdue && !shown.input.fixedMonthlyOverdue);
        QCOMPARE(shown.input.rentPercent, QString("5.555"));
        QCOMPARE(shown.input.dailyRent, QString("0"));
        QCOMPARE(shown.input.overduePercent, QString("10"));
        QCOMPARE(shown.input.discount, QString("1"));
        QCOMPARE(shown.input.allowed, QString("否"));
        QCOMPARE(shown.input.loanDays, QString("3"));

        // The counters' view: rates by the rate rule (5.555% of 30 uses 0.06).
        const auto terms = RentalTerms::find(db, "普通会员", "碟片");
        QVERIFY(terms);
        // The permission 否 turns mayRent false.
        QVERIFY(!terms->mayRent());
        QCOMPARE(terms->loanDays, 3);
        QCOMPARE(terms->monthlyDays, 5);
        // 5.555% of 30 uses 0.06, so 30 × 0.06 = 1.8. The overdue rate is 10% of 30 = 3, and a
        // monthly percentage of 0 gives 0.
        QCOMPARE(terms->dailyRate(m("30")), m("1.8"));
        QCOMPARE(terms->overdueRate(m("30")), m("3"));
        QCOMPARE(terms->monthlyOverdueRate(m("30")), Money());
        QCOMPARE(RentalTerms::memberDiscount(db, "普通会员", "碟片"), m("1"));

        // Another pair is a row of its own; the first is untouched.
        TermsInput other = validInput();
        other.goodsType = "图书";
        other.dailyRent = "0.5";
        RentalTerms::save(db, other);
        QCOMPARE(count(db, "会员设置"), 2);
        const auto book = RentalTerms::find(db, "普通会员", "图书");
        QVERIFY(book && book->mayRent() && book->fixedRent);
        // A fixed rent ignores the price: 0.5 for a copy priced 99.
        QCOMPARE(book->dailyRate(m("99")), m("0.5"));
        QCOMPARE(RentalTerms::find(db, "普通会员", "碟片")->rentPercent, m("5.555"));
    }

    // Stored values that cannot be shown show "0", the discount "1" and the permission blank;
    // the counters read them as 0 and 1.
    void unreadableStoredValues_data() { testdb::addEngineRows(); }
    void unreadableStoredValues()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // The row has only the pair and the permission "可以", which is neither 是 nor 否. The
        // permission therefore shows blank and mayRent is false.
        db.exec(R"(insert into "会员设置" ("会员类型", "商品类型", "允许租借") values (?, ?, ?))",
                {"普通会员", "碟片", "可以"});
        const auto shown = RentalTerms::show(db, "普通会员", "碟片");
        QVERIFY(shown.found);
        QCOMPARE(shown.input.dailyRent, QString("0"));
        QCOMPARE(shown.input.monthlyPercent, QString("0"));
        QCOMPARE(shown.input.loanDays, QString("0"));
        QCOMPARE(shown.input.discount, QString("1"));
        QCOMPARE(shown.input.allowed, QString());
        const auto terms = RentalTerms::find(db, "普通会员", "碟片");
        QVERIFY(terms && !terms->mayRent());
        QCOMPARE(terms->discount, m("1"));
        // Missing amounts read as 0, so the daily rate of a 10 copy is 0.
        QCOMPARE(terms->dailyRate(m("10")), Money());
    }

    // The save checks in their order: message, field and box caption.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("field");    // which input is changed
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("caption");
        // The caption defaults to empty, which is what most refusals carry. Only the discount rows
        // (提示) and the permission row (警告) name one.
        const auto row = [](const char *name, const char *field, const char *value, const char *message,
                            const char *focus, const char *caption = "") {
            QTest::newRow(name) << field << QString::fromUtf8(value) << QString::fromUtf8(message) << focus
                                << QString::fromUtf8(caption);
        };
        row("valid", "", "", "", "");
        row("no member type", "memberType", "", "请先选中会员类型和商品类型！", "ListBox1");
        row("no goods type", "goodsType", "", "请先选中会员类型和商品类型！", "ListBox2");
        // A discount of only spaces counts as blank after trimming.
        row("discount blank", "discount", "  ", "请输入会员折扣！", "Edit9", "提示");
        row("discount text", "discount", "abc", "会员折扣输入错误！", "Edit9", "提示");
        row("discount negative", "discount", "-0.5", "会员折扣输入错误！", "Edit9", "提示");
        // A discount just above 1 is refused with its own message, while 1 and 0 are accepted.
        row("discount above 1", "discount", "1.01", "会员折扣不能大于１", "Edit9", "提示");
        row("discount 1", "discount", "1", "", "");
        row("discount 0", "discount", "0", "", "");
        row("rent empty", "dailyRent", "", "输入正常每日租金！", "Edit2");
        // 0 and 0.00 are refused as a daily rent just as an empty field is.
        row("rent 0", "dailyRent", "0", "输入正常每日租金！", "Edit2");
        row("rent 0.00", "dailyRent", "0.00", "输入正常每日租金！", "Edit2");
        row("rent text", "dailyRent", "1元", "正常每日租金必须是不小于0的数字！", "Edit2");
        row("rent negative", "dailyRent", "-1", "正常每日租金必须是不小于0的数字！", "Edit2");
        row("rent percent empty", "rentPercent*", "", "输入正常每日租金价格百分比！", "Edit3");
        row("rent percent 0", "rentPercent*", "0", "输入正常每日租金价格百分比！", "Edit3");
        row("rent percent text", "rentPercent*", "5%", "正常每日租金价格百分比必须是不小于0的数字！", "Edit3");
        row("rent percent 4", "rentPercent*", "4", "", "");
        row("overdue 0", "overdueRent", "0", "输入正常每日超期租金！", "Edit5");
        row("overdue text", "overdueRent", "x", "正常每日超期租金必须是不小于0的数字！", "Edit5");
        row("overdue percent empty", "overduePercent*", "", "输入正常每日超期租金价格百分比！", "Edit6");
        row("overdue percent text", "overduePercent*", "1.2.3", "正常每日超期租金价格百分比必须是不小于0的数字！", "Edit6");
        row("monthly empty", "monthlyOverdueRent", " ", "输入包月每日超期租金！", "Edit7");
        row("monthly 0 accepted", "monthlyOverdueRent", "0", "", "");
        row("monthly text", "monthlyOverdueRent", "免费", "包月每日超期租金必须是不小于0的数字！", "Edit7");
        row("monthly percent empty", "monthlyPercent*", "", "输入包月每日超期租金价格百分比！", "Edit8");
        row("monthly percent 0 accepted", "monthlyPercent*", "0", "", "");
        row("monthly percent negative", "monthlyPercent*", "-2", "包月每日超期租金价格百分比必须是不小于0的数字！", "Edit8");
        row("permission blank", "allowed", "", "请选择是否允许租借！", "ComboBox1", "警告");
        // The loan period must be a whole number of at least 0. Text, a fraction, empty and
        // negative input are all refused with one message; 0 passes.
        row("period text", "loanDays", "三天", "正常租借期限必须是不小于0的整数！", "Edit4");
        row("period fraction", "loanDays", "2.5", "正常租借期限必须是不小于0的整数！", "Edit4");
        row("period empty", "loanDays", "", "正常租借期限必须是不小于0的整数！", "Edit4");
        row("period negative", "loanDays", "-1", "正常租借期限必须是不小于0的整数！", "Edit4");
        row("period 0", "loanDays", "0", "", "");
        row("monthly period text", "monthlyDays", "7天", "包月租借期限必须是不小于0的整数！", "Edit1");
        // The checks keep their order: the discount is refused before a wrong period.
        row("first failure wins", "discount+period", "abc", "会员折扣输入错误！", "Edit9", "提示");
        // The side not chosen is not checked.
        row("unchosen side ignored", "rentPercent", "abc", "", "");
    }
    void saveChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, caption);
        TermsInput in = validInput();
        // "name*" chooses the percentage side of that group first.
        const bool percentSide = field.endsWith('*');
        field.remove('*');
        if (field == "memberType") in.memberType = value;
        if (field == "goodsType") in.goodsType = value;
        if (field == "discount") in.discount = value;
        // Two fields are broken at once to show which check comes first.
        if (field == "discount+period") { in.discount = value; in.loanDays = "x"; }
        if (field == "dailyRent") in.dailyRent = value;
        // Without the star, the fixed side stays chosen and the percentage value is ignored, which
        // the "unchosen side ignored" row relies on.
        if (field == "rentPercent") { in.fixedRent = !percentSide; in.rentPercent = value; }
        if (field == "overdueRent") in.overdueRent = value;
        if (field == "overduePercent") { in.fixedOverdue = !percentSide; in.overduePercent = value; }
        if (field == "monthlyOverdueRent") in.monthlyOverdueRent = value;
        if (field == "monthlyPercent") { in.fixedMonthlyOverdue = !percentSide; in.monthlyPercent = value; }
        if (field == "allowed") in.allowed = value;
        if (field == "loanDays") in.loanDays = value;
        if (field == "monthlyDays") in.monthlyDays = value;

        // check returns no refusal for a valid input. Otherwise it gives the message, the field to
        // focus, the caption and the box kind.
        const auto refusal = RentalTerms::check(in);
        if (message.isEmpty()) {
            QVERIFY2(!refusal, refusal ? qPrintable(refusal->message()) : "");
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->message(), message);
        QCOMPARE(refusal->field(), focus);
        QCOMPARE(refusal->caption(), caption);
        // Every refusal of the terms form uses the warning box.
        QCOMPARE(refusal->box(), Refusal::Box::Warning);
    }

    // A refused save writes nothing, on a new pair and on an existing one.
    void refusedSaveWritesNothing_data() { testdb::addEngineRows(); }
    void refusedSaveWritesNothing()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        TermsInput bad = validInput();
        bad.loanDays = "abc";
        // A refused save throws Refusal and leaves the table without rows.
        QVERIFY_THROWS_EXCEPTION(Refusal, RentalTerms::save(db, bad));
        QCOMPARE(count(db, "会员设置"), 0);
        RentalTerms::save(db, validInput());
        bad.dailyRent = "9";
        // A refused save on an existing pair keeps the stored rent of 1.5 and the single row.
        QVERIFY_THROWS_EXCEPTION(Refusal, RentalTerms::save(db, bad));
        QCOMPARE(RentalTerms::find(db, "普通会员", "碟片")->dailyRent, m("1.5"));
        QCOMPARE(count(db, "会员设置"), 1);
    }

    // Rest days: a date is a rest day once; a row being changed may keep its own date.
    void restDays_data() { testdb::addEngineRows(); }
    void restDays()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        ListTable table(db, "公休日");
        // With no rest days stored, no date is refused.
        QVERIFY(!RentalTerms::checkRestDay(db, QDate(2024, 5, 1), std::nullopt));
        table.insert(RentalTerms::restDayRow(QDate(2024, 5, 1), "劳动节"));
        table.insert(RentalTerms::restDayRow(QDate(2024, 5, 3), ""));
        auto refusal = RentalTerms::checkRestDay(db, QDate(2024, 5, 1), std::nullopt);
        QVERIFY(refusal);
        QCOMPARE(refusal->message(), QString("该日期已经设置为公休日！"));
        QCOMPARE(refusal->field(), QString("日期"));
        // Changing 05-03: keeping its date is fine, moving it onto 05-01 is not.
        QVERIFY(!RentalTerms::checkRestDay(db, QDate(2024, 5, 3), QDate(2024, 5, 3)));
        QVERIFY(RentalTerms::checkRestDay(db, QDate(2024, 5, 1), QDate(2024, 5, 3)));
        // A row being changed may also move to a free date such as 05-04.
        QVERIFY(!RentalTerms::checkRestDay(db, QDate(2024, 5, 4), QDate(2024, 5, 3)));
        // An invalid QDate is refused with 日期输入错误！ before any lookup.
        QCOMPARE(RentalTerms::checkRestDay(db, QDate(), std::nullopt)->message(), QString("日期输入错误！"));

        const auto rows = db.rows(QString("select * from \"公休日\" order by %1").arg(RentalTerms::restDayOrder()));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("说明").toString(), QString("劳动节"));
        // An empty explanation is stored as NULL, not as an empty string.
        QVERIFY(rows[1].value("说明").isNull());
        // Between 05-01 and 05-03 the stored rest days 05-01 and 05-03 count, giving 2.
        QCOMPARE(RentRules::restDays(db, QDate(2024, 5, 1), QDate(2024, 5, 3)), 2);
    }

    void passwordFlags_data() { testdb::addEngineRows(); }
    void passwordFlags()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // With no saved flags, all three read false.
        auto flags = MemberSettings::passwordFlags(db);
        QVERIFY(!flags.sale && !flags.rental && !flags.giveBack);
        // The flags are given in the order sale, rental, return, matching the fields checked
        // below.
        MemberSettings::savePasswordFlags(db, {true, false, true});
        flags = MemberSettings::passwordFlags(db);
        QVERIFY(flags.sale && !flags.rental && flags.giveBack);
        QCOMPARE(count(db, "会员密码功能"), 1);
        // A shop that lost its row gets it back.
        db.exec(R"(delete from "会员密码功能")");
        MemberSettings::savePasswordFlags(db, {false, true, false});
        QCOMPARE(count(db, "会员密码功能"), 1);
        flags = MemberSettings::passwordFlags(db);
        QVERIFY(!flags.sale && flags.rental && !flags.giveBack);
    }

    // The sale price rule from its keys.
    void salePriceRule_data()
    {
        QTest::addColumn<QString>("keys"); // cusPrice,cusZhekou,lingZhekou: 1, 0 or - (missing)
        QTest::addColumn<int>("rule");
        using R = SalePriceRule::Rule;
        // With no keys at all the rule is the list price times the discount.
        QTest::newRow("none") << "---" << int(R::ListTimesDiscount);
        // A true cusPrice chooses the member price whatever the other keys hold.
        QTest::newRow("member price") << "1--" << int(R::MemberPrice);
        QTest::newRow("list times discount") << "010" << int(R::ListTimesDiscount);
        QTest::newRow("with sale discount") << "001" << int(R::ListTimesSaleAndMemberDiscount);
        // A true lingZhekou adds the sale discount even when the other keys are missing.
        QTest::newRow("with sale discount, others missing") << "--1" << int(R::ListTimesSaleAndMemberDiscount);
        QTest::newRow("all false") << "000" << int(R::ListTimesDiscount);
    }
    void salePriceRule()
    {
        QFETCH(QString, keys);
        QFETCH(int, rule);
        // A temporary directory gives each row a fresh ini file, so keys written by earlier rows
        // never leak in.
        QTemporaryDir dir;
        InitSettings init(dir.filePath("init_ini.ini"));
        const char *names[] = {"cusPrice", "cusZhekou", "lingZhekou"};
        // A '-' leaves that key unwritten; '1' writes true and '0' writes false under the cusSell
        // section.
        for (int i = 0; i < 3; ++i)
            if (keys[i] != '-')
                init.profile().writeBool("cusSell", names[i], keys[i] == '1');
        QCOMPARE(int(SalePriceRule::salePriceRule(init)), rule);
    }

    void upgradeRuleChecks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("valid") << "普通会员" << "金卡会员" << "500" << "" << "";
        // Amounts are trimmed and may carry cents.
        QTest::newRow("valid cents") << "普通会员" << "金卡会员" << " 500.01 " << "" << "";
        QTest::newRow("before blank") << " " << "金卡会员" << "500" << "所有信息必须填写！" << "升级前类型";
        QTest::newRow("after blank") << "普通会员" << "" << "500" << "所有信息必须填写！" << "升级后类型";
        QTest::newRow("amount blank") << "普通会员" << "金卡会员" << "  " << "所有信息必须填写！" << "金额标准";
        QTest::newRow("same types") << "金卡会员" << "金卡会员" << "500" << "升级类型不能与原类型相同！" << "升级后类型";
        // Names are compared after trimming, so a trailing space does not make the types differ.
        QTest::newRow("same after trimming") << "金卡会员 " << "金卡会员" << "500" << "升级类型不能与原类型相同！"
                                             << "升级后类型";
        QTest::newRow("amount text") << "普通会员" << "金卡会员" << "五百" << "金额标准必须是不小于0的数字！" << "金额标准";
        QTest::newRow("amount negative") << "普通会员" << "金卡会员" << "-1" << "金额标准必须是不小于0的数字！"
                                         << "金额标准";
    }
    void upgradeRuleChecks()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The texts are keyed by field name, and each refusal names the key to focus.
        const MemberSettings::Texts texts{{"升级前类型", before}, {"升级后类型", after}, {"金额标准", amount}};
        const auto refusal = MemberSettings::checkUpgradeRule(texts);
        if (message.isEmpty()) {
            QVERIFY(!refusal);
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->message(), message);
        QCOMPARE(refusal->field(), focus);
        // Upgrade refusals use the error box, unlike the warning box of the terms checks.
        QCOMPARE(refusal->box(), Refusal::Box::Error);
    }

    // A stored rule's amount compares exactly: 500 moves a member only above 500.
    void upgradeRuleStored_data() { testdb::addEngineRows(); }
    void upgradeRuleStored()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        ListTable table(db, "会员升级");
        // The leading space in " 普通会员" is trimmed on storing, which the lookup by "普通会员" below
        // depends on.
        table.insert(MemberSettings::upgradeRuleRow({{"升级前类型", " 普通会员"}, {"升级后类型", "金卡会员"}, {"金额标准", "500"}}));
        table.insert(MemberSettings::upgradeRuleRow({{"升级前类型", "金卡会员"}, {"升级后类型", "钻石会员"}, {"金额标准", "0.1"}}));
        // The amount must exceed the standard: 500 does not move a member, while 500.01 moves them
        // to 金卡会员.
        QVERIFY(!RentRules::upgradeTarget(db, "普通会员", m("500")));
        QCOMPARE(RentRules::upgradeTarget(db, "普通会员", m("500.01")).value_or(""), QString("金卡会员"));
        // The comparison is exact to four places: 0.1 stays, 0.1001 moves to 钻石会员.
        QVERIFY(!RentRules::upgradeTarget(db, "金卡会员", m("0.1")));
        QCOMPARE(RentRules::upgradeTarget(db, "金卡会员", m("0.1001")).value_or(""), QString("钻石会员"));
        // Names are stored trimmed.
        const auto rule = db.row(R"(select * from "会员升级" where "升级前类型" = ?)", {"普通会员"});
        QVERIFY(rule);
        QCOMPARE(Money::fromVariant(rule->value("金额标准")), m("500"));
    }
};

// No widgets are created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRentalTerms)
#include "tst_rentalterms.moc"
