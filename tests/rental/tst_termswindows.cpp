// The rental terms and member parameter windows, driven offscreen: what they show, their
// refusals with box, caption and focus, and what they write.

#include "TestShop.h"
#include "StrictPrompts.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "rental/RentRules.h"
#include "core/Schema.h"
#include "members/TfrmCardmoney.h"
#include "rental/TfrmCusSet.h"
#include "members/TfrmSetCusPass.h"
#include "sales/SalePriceRule.h"
#include "sales/TfrmSetCusSell.h"
#include "rental/TfrmSetGxr.h"
#include "rental/TfrmSetMoney.h"
#include "members/TfrmSetjf.h"
#include "members/Tfrmhysj.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

// Builds a test shop on the given engine and creates the schema at once. addTypes inserts one row
// per name into a type table, quoting the table name with Dialect::quote and binding each value as
// a parameter.
struct Shop : testdb::TestShop {
    explicit Shop(const QString &engine) : TestShop(engine)
    {
        Schema::create(db());
    }
    InitSettings &ini() { return dm.initIni(); }
    void addTypes(const QString &table, const QStringList &names)
    {
        // The table name comes from the test; each name is a bound value.
        for (const QString &n : names)
            db().exec(QString(R"(insert into %1 ("类型名称") values (?))").arg(Dialect::quote(table)), {n});
    }
};

using testdb::show;

// Replaces the box's text in one step. insert() takes any Unicode, so Chinese and full-width input
// reach the window just as typing would.
void type(QLineEdit *box, const QString &text)
{
    // A null box fails the test and returns before it could be dereferenced.
    QVERIFY(box);
    box->clear();
    box->insert(text); // as typed (QTest::keyClicks takes Latin-1 only)
}

// The label whose buddy is the field.
QString captionOf(QWidget &window, QWidget *field)
{
    // The first label whose buddy is the field wins.
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() == field)
            return label->text();
    // With no such label the result is empty, so a caption check fails instead of crashing.
    return {};
}

// The order here, Edit9 first and the combo box last, is the order of every expected list this
// file compares against.
QStringList fieldTexts(const TfrmCusSet &w)
{
    return {w.Edit9->text(), w.Edit2->text(), w.Edit3->text(), w.Edit5->text(), w.Edit6->text(),
            w.Edit7->text(), w.Edit8->text(), w.Edit4->text(), w.Edit1->text(), w.ComboBox1->currentText()};
}

QString fileText(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty string, so a following contains() check fails.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool browsing(const ui::ListEditor &w)
{
    // Browsing means no edit in progress: add, edit and delete are enabled, while save and cancel
    // are disabled.
    return !w.ButtonFlag() && w.actAdd->isEnabled() && w.actEdit->isEnabled() && w.actDelete->isEnabled()
           && !w.actSave->isEnabled() && !w.actCancel->isEnabled();
}

bool editing(const ui::ListEditor &w)
{
    // Editing checks only the flag, add, save and cancel; edit and delete are not looked at.
    return w.ButtonFlag() && !w.actAdd->isEnabled() && w.actSave->isEnabled() && w.actCancel->isEnabled();
}

} // namespace

class TestTermsWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs the test once for each engine row.
    void rentalTermsWindow_data() { testdb::addEngineRows(); }
    void rentalTermsWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // Two types on each side give both lists two rows, so the selected pair can be moved
        // later.
        shop.addTypes("会员类型", {"普通会员", "金卡会员"});
        shop.addTypes("商品类型", {"碟片", "图书"});
        testdb::StrictPrompts prompts;
        TfrmCusSet w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员参数设置"));
        QCOMPARE(captionOf(w, w.Edit9), QString("设置会员销售折扣："));
        QCOMPARE(captionOf(w, w.Edit4), QString("正常租借期限设置："));
        QCOMPARE(captionOf(w, w.ComboBox1), QString("是否允许进行租借："));
        QCOMPARE(captionOf(w, w.ListBox1), QString("会员类型"));
        QCOMPARE(w.ListBox1->count(), 2);
        QCOMPARE(w.ListBox2->count(), 2);
        QCOMPARE(w.ListBox1->currentRow(), 0);
        QCOMPARE(w.ListBox2->currentRow(), 0);
        // The first pair's names are used to build the expected success message and to check the
        // saved row.
        const QString member = w.ListBox1->currentItem()->text();
        const QString goods = w.ListBox2->currentItem()->text();

        // A pair without a row.
        QCOMPARE(fieldTexts(w), QStringList({"1", "0", "0", "0", "0", "0", "0", "0", "0", ""}));
        // A pair without a row starts on RadioButton1, RadioButton3 and RadioButton5.
        QVERIFY(w.RadioButton1->isChecked() && w.RadioButton3->isChecked() && w.RadioButton5->isChecked());

        // Refusals: box, caption and focus; nothing is written.
        struct Refused { QLineEdit *box; const char *text; const char *message; const char *caption; QWidget *focus; };
        // Every other field is given a valid value first, so each refusal below comes from the one
        // box it changes.
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText("是"));
        type(w.Edit2, "1");
        type(w.Edit5, "2");
        type(w.Edit4, "3");
        type(w.Edit1, "7");
        // Each entry breaks one box. The first two are refused with the caption 提示 and the rest
        // with 警告; all of them are warnings.
        const Refused refusals[] = {
            {w.Edit9, "1.01", "会员折扣不能大于１", "提示", w.Edit9},
            {w.Edit9, "abc", "会员折扣输入错误！", "提示", w.Edit9},
            {w.Edit2, "0", "输入正常每日租金！", "警告", w.Edit2},
            {w.Edit5, "两元", "正常每日超期租金必须是不小于0的数字！", "警告", w.Edit5},
            {w.Edit4, "三", "正常租借期限必须是不小于0的整数！", "警告", w.Edit4},
        };
        for (const Refused &r : refusals) {
            // The valid text is restored after the click, so the next entry still fails only on
            // its own box.
            const QString kept = r.box->text();
            type(r.box, QString::fromUtf8(r.text));
            prompts.clear();
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({QString::fromUtf8(r.message)}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QCOMPARE(prompts.asked().first().caption, QString::fromUtf8(r.caption));
            QVERIFY2(r.focus->hasFocus(), r.message);
            QCOMPARE(shop.count("会员设置"), 0);
            type(r.box, kept);
        }
        // Index -1 leaves the combo box with no choice, which is refused on its own.
        w.ComboBox1->setCurrentIndex(-1);
        prompts.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"请选择是否允许租借！"}));
        QCOMPARE(prompts.asked().first().caption, QString("警告"));
        QVERIFY(w.ComboBox1->hasFocus());

        // Saved with the percentage side of the daily rent: one row, the window stays open.
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText("是"));
        type(w.Edit9, "0.8");
        // RadioButton2 selects the percentage side. The saved row then holds an empty daily rent
        // even though Edit2 still reads 1, and a percentage of 5 from Edit3.
        w.RadioButton2->click();
        type(w.Edit3, "5");
        prompts.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"[" + member + "] 的 [" + goods + "] 商品类型参数设置完毕！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Information);
        QVERIFY(w.isVisible());
        QCOMPARE(shop.count("会员设置"), 1);
        auto row = shop.db().row(R"(select * from "会员设置")");
        QCOMPARE(row->value("会员类型").toString(), member);
        QCOMPARE(row->value("商品类型").toString(), goods);
        QVERIFY(!row->value("isZcBai").toBool());
        // Worked values: Edit2=1 is not stored, so the daily rent is Money(). Edit5=2 becomes the
        // overdue rent, Edit4=3 the rental period and Edit1=7 the monthly period.
        QCOMPARE(Money::fromVariant(row->value("每天租金")), Money());
        QCOMPARE(Money::fromVariant(row->value("价格百分比")), Money::fromYuan(5));
        QCOMPARE(Money::fromVariant(row->value("超期租金")), Money::fromYuan(2));
        QCOMPARE(row->value("租借期限").toInt(), 3);
        QCOMPARE(row->value("包月期限").toInt(), 7);

        // Another goods type: no row; the choices stay as they were.
        w.ListBox2->setCurrentRow(1);
        // A pair without a row resets every field to its default, but the radio choice stays on
        // RadioButton2.
        QCOMPARE(fieldTexts(w), QStringList({"1", "0", "0", "0", "0", "0", "0", "0", "0", ""}));
        QVERIFY(w.RadioButton2->isChecked());
        // Back to the saved pair: its own values and choices.
        w.RadioButton1->click();
        w.ListBox2->setCurrentRow(0);
        // The daily rent shows 0, not the 1 typed earlier, because the row stored an empty amount.
        QCOMPARE(fieldTexts(w), QStringList({"0.8", "0", "5", "2", "0", "0", "0", "3", "7", "是"}));
        QVERIFY(w.RadioButton2->isChecked() && w.RadioButton3->isChecked() && w.RadioButton5->isChecked());
        // Another member type for the same goods type is a pair of its own.
        w.ListBox1->setCurrentRow(1);
        // The same goods type under the other member type shows the default discount of 1.
        QCOMPARE(w.Edit9->text(), QString("1"));

        prompts.clear();
        // BitBtn2 shows the help text as a prompt.
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"帮助说明：先选中会员类型，在选中商品类型，在设置每个参数，保存即可。正常每日租金和正常每日超期租金是非包月会员的参数；价格百分比是指按商品的价格比例来收取租金。"}));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Without member or goods types nothing can be saved.
    void rentalTermsWithoutTypes()
    {
        // Only the schema exists and there are no type rows, so both lists are empty.
        Shop shop("sqlite");
        testdb::StrictPrompts prompts;
        TfrmCusSet w(shop.ctx);
        show(w);
        QCOMPARE(w.ListBox1->count(), 0);
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"请先选中会员类型和商品类型！"}));
        QCOMPARE(shop.count("会员设置"), 0);
    }

    void rentModeWindow()
    {
        QTemporaryDir home;
        // The settings file lives in a temporary folder, so each run starts with no keys.
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        {
            // The inner scope destroys this window before the loop builds new ones.
            TfrmSetMoney w(ini);
            show(w);
            QCOMPARE(w.windowTitle(), QString("租金计算方式设置"));
            QCOMPARE(w.RadioButton1->text(), QString("期限之内共收取一天的租金  "));
            QCOMPARE(w.RadioButton4->text(), QString("期限之内每天都收取租金"));
            QVERIFY(w.RadioButton1->isChecked() && w.RadioButton3->isChecked());
            // 关闭 writes nothing.
            w.RadioButton4->click();
            QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
            QVERIFY(!w.isVisible());
            // Closing without saving writes no key.
            QVERIFY(!ini.profile().hasKey("RadioButton4", "Checked"));
        }
        // Each choice writes all four keys, which the counters read back, and shows again.
        for (const auto &[walkInOnce, memberOnce] : {std::pair{true, false}, std::pair{false, true}}) {
            prompts.clear();
            TfrmSetMoney w(ini);
            show(w);
            (walkInOnce ? w.RadioButton1 : w.RadioButton2)->click();
            (memberOnce ? w.RadioButton3 : w.RadioButton4)->click();
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({"设置之后请不要随意修改，否则将影响租金计算的正确性！"}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            const QList<bool> keys = {ini.radioChecked(1), ini.radioChecked(2), ini.radioChecked(3), ini.radioChecked(4)};
            // Worked case: walkInOnce=true and memberOnce=false read back as {true, false, false,
            // true}.
            QCOMPARE(keys, QList<bool>({walkInOnce, !walkInOnce, memberOnce, !memberOnce}));
            QCOMPARE(RentRules::walkInRentOncePerPeriod(ini), walkInOnce);
            QCOMPARE(RentRules::memberRentOncePerPeriod(ini), memberOnce);
            // A fresh window reads the saved keys back into its buttons.
            TfrmSetMoney again(ini);
            show(again);
            QCOMPARE(again.RadioButton1->isChecked(), walkInOnce);
            QCOMPARE(again.RadioButton4->isChecked(), !memberOnce);
        }
        // A pair edited by hand shows what the counters apply: "every day" only when its key is set.
        struct Edited { const char *keys; bool once; }; // RadioButton1, RadioButton2: 1, 0 or - (missing)
        // The cases give once=false exactly where RadioButton2 is set to 1: "11" and "-1" mean
        // every day, while "00", "0-" and "1-" mean once per period.
        for (const Edited &e : {Edited{"11", false}, Edited{"00", true}, Edited{"0-", true}, Edited{"-1", false},
                                Edited{"1-", true}}) {
            QTemporaryDir dir;
            InitSettings edited(dir.filePath("init_ini.ini"));
            // A '-' writes nothing, so that key stays missing from the file.
            for (int i = 0; i < 2; ++i)
                if (e.keys[i] != '-')
                    QVERIFY(edited.setRadioChecked(i + 1, e.keys[i] == '1'));
            TfrmSetMoney w(edited);
            show(w);
            QVERIFY2(w.RadioButton1->isChecked() == e.once && w.RadioButton2->isChecked() == !e.once, e.keys);
            QCOMPARE(RentRules::walkInRentOncePerPeriod(edited), e.once);
        }
    }

    void restDayWindow_data() { testdb::addEngineRows(); }
    void restDayWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // Today is 2024-05-01, which is the date that adding starts with.
        PinnedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        testdb::StrictPrompts prompts;
        TfrmSetGxr w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("公休日设置"));
        QVERIFY(browsing(w));
        QVERIFY(!w.DBDateEdit1->isEnabled() && !w.DBMemo1->isEnabled());
        QCOMPARE(captionOf(w, w.DBDateEdit1), QString("日期："));
        QCOMPARE(captionOf(w, w.DBMemo1), QString("说明："));

        // 修改 and 删除 on an empty list do nothing.
        w.actEdit->trigger();
        w.actDelete->trigger();
        QVERIFY(browsing(w));
        QCOMPARE(prompts.count(), 0);

        // 添加 starts with today.
        w.DBDateEdit1->setDate(QDate(2000, 1, 1));
        w.actAdd->trigger();
        QVERIFY(editing(w));
        QVERIFY(w.DBDateEdit1->isEnabled() && w.DBMemo1->isEnabled());
        QCOMPARE(w.DBDateEdit1->date(), QDate(2024, 5, 1));
        w.DBMemo1->setPlainText("劳动节");
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        QVERIFY(browsing(w));
        QCOMPARE(shop.count("公休日"), 1);

        // The same day again is refused; editing goes on, nothing is stored.
        prompts.clear();
        // A new row starts with today again, which is already a rest day.
        w.actAdd->trigger();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"该日期已经设置为公休日！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(editing(w));
        QVERIFY(w.DBDateEdit1->hasFocus());
        QCOMPARE(shop.count("公休日"), 1);
        // Saving goes on in the same edit once the date is changed.
        w.DBDateEdit1->setDate(QDate(2024, 5, 4));
        w.actSave->trigger();
        QCOMPARE(shop.count("公休日"), 2);
        prompts.clear();
        w.actAdd->trigger();
        w.DBDateEdit1->setDate(QDate(2024, 5, 3));
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        // The rows are 2024-05-01, 2024-05-03 and 2024-05-04. Within 1 to 3 May, both ends
        // included, two rest days fall, so 4 May is outside.
        QCOMPARE(RentRules::restDays(shop.db(), QDate(2024, 5, 1), QDate(2024, 5, 3)), 2);

        // Listed by date; the current row shows in the editors.
        QCOMPARE(w.grid()->model()->rowCount(), 3);
        QCOMPARE(w.grid()->model()->text(0, w.grid()->model()->fieldIndex("日期")), QString("2024-05-01"));
        QCOMPARE(w.grid()->model()->text(1, w.grid()->model()->fieldIndex("日期")), QString("2024-05-03"));
        // locate() makes 1 May the current row, which fills the editors.
        QVERIFY(w.grid()->locate("日期", QDate(2024, 5, 1)));
        QCOMPARE(w.DBMemo1->toPlainText(), QString("劳动节"));
        QCOMPARE(w.DBDateEdit1->date(), QDate(2024, 5, 1));

        // A row changed with its own date keeps it; moving it onto another rest day is refused.
        w.actEdit->trigger();
        w.DBMemo1->setPlainText("五一");
        prompts.clear();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        QCOMPARE(shop.db().scalar(R"(select "说明" from "公休日" where "日期" = ?)", {QDate(2024, 5, 1)}).toString(),
                 QString("五一"));
        // 4 May is moved onto 3 May, which is refused; cancel then restores 4 May.
        QVERIFY(w.grid()->locate("日期", QDate(2024, 5, 4)));
        w.actEdit->trigger();
        w.DBDateEdit1->setDate(QDate(2024, 5, 3));
        prompts.clear();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"该日期已经设置为公休日！"}));
        w.actCancel->trigger();
        QVERIFY(browsing(w));
        QCOMPARE(w.DBDateEdit1->date(), QDate(2024, 5, 4));

        // 删除 asks; No keeps the row, Yes deletes it.
        prompts.clear();
        // Delete acts on the current row, 4 May, so No keeps all three rows.
        prompts.answerNo();
        w.actDelete->trigger();
        QCOMPARE(prompts.texts(), QStringList({"确定要删除当前记录吗？"}));
        QCOMPARE(shop.count("公休日"), 3);
        prompts.answerYes();
        w.actDelete->trigger();
        QCOMPARE(shop.count("公休日"), 2);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "公休日" where "日期" = ?)", {QDate(2024, 5, 4)}).toInt(), 0);
    }

    void upgradeWindow_data() { testdb::addEngineRows(); }
    void upgradeWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // Only member types are needed; both combo boxes list them.
        shop.addTypes("会员类型", {"普通会员", "金卡会员"});
        testdb::StrictPrompts prompts;
        Tfrmhysj w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员升级设置"));
        QVERIFY(browsing(w));
        QVERIFY(!w.DBComboBox1->isEnabled() && !w.DBEdit1->isEnabled());
        QCOMPARE(w.DBComboBox1->count(), 2);
        QCOMPARE(w.DBComboBox2->count(), 2);
        QCOMPARE(captionOf(w, w.DBComboBox1), QString("可从类型："));
        QCOMPARE(captionOf(w, w.DBComboBox2), QString("升级到："));
        QCOMPARE(captionOf(w, w.DBEdit1), QString("会员消费满："));

        w.actAdd->trigger();
        QVERIFY(editing(w));
        QVERIFY(w.DBComboBox1->isEnabled() && w.DBComboBox2->isEnabled());
        QVERIFY(w.DBEdit1->hasFocus());
        // A new row starts with no type chosen, and the focus is on the amount box.
        QCOMPARE(w.DBComboBox1->currentText(), QString());

        struct Refused { const char *before, *after, *amount, *message; QWidget *focus; };
        // Each entry has one fault. Unlike the terms window these are errors, and the focus goes
        // to the field at fault.
        const Refused refusals[] = {
            {"普通会员", "", "500", "所有信息必须填写！", w.DBComboBox2},
            {"普通会员", "金卡会员", " ", "所有信息必须填写！", w.DBEdit1},
            {"金卡会员", "金卡会员", "500", "升级类型不能与原类型相同！", w.DBComboBox2},
            {"普通会员", "金卡会员", "五百", "金额标准必须是不小于0的数字！", w.DBEdit1},
        };
        for (const Refused &r : refusals) {
            w.DBComboBox1->setEditText(QString::fromUtf8(r.before));
            w.DBComboBox2->setEditText(QString::fromUtf8(r.after));
            type(w.DBEdit1, QString::fromUtf8(r.amount));
            prompts.clear();
            w.actSave->trigger();
            QCOMPARE(prompts.texts(), QStringList({QString::fromUtf8(r.message)}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            QVERIFY2(r.focus->hasFocus(), r.message);
            QVERIFY(editing(w));
            QCOMPARE(shop.count("会员升级"), 0);
        }

        // The valid save picks list entries by index rather than setting edit text.
        w.DBComboBox1->setCurrentIndex(w.DBComboBox1->findText("普通会员"));
        w.DBComboBox2->setCurrentIndex(w.DBComboBox2->findText("金卡会员"));
        type(w.DBEdit1, "500.01");
        prompts.clear();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        QVERIFY(browsing(w));
        const auto row = shop.db().row(R"(select * from "会员升级")");
        QVERIFY(row);
        QCOMPARE(row->value("升级前类型").toString(), QString("普通会员"));
        QCOMPARE(row->value("升级后类型").toString(), QString("金卡会员"));
        // 500.01 is stored as 5000100 units, so 1 yuan is 10000 units here.
        QCOMPARE(Money::fromVariant(row->value("金额标准")), Money::fromUnits(5000100));
        QCOMPARE(w.DBEdit1->text(), QString("500.01"));
        QCOMPARE(w.DBComboBox2->currentText(), QString("金卡会员"));
        // An amount one unit above the threshold of 普通会员 leads to 金卡会员.
        QCOMPARE(RentRules::upgradeTarget(shop.db(), "普通会员", Money::fromUnits(5000101)).value_or(""),
                 QString("金卡会员"));

        // Changed, then deleted after Yes.
        w.actEdit->trigger();
        type(w.DBEdit1, "800");
        w.actSave->trigger();
        QCOMPARE(Money::fromVariant(shop.db().scalar(R"(select "金额标准" from "会员升级")")), Money::fromYuan(800));
        QCOMPARE(shop.count("会员升级"), 1);
        prompts.answerYes();
        w.actDelete->trigger();
        QCOMPARE(shop.count("会员升级"), 0);
    }

    void passwordFunctionsWindow_data() { testdb::addEngineRows(); }
    void passwordFunctionsWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The single row from the schema is preset, so the first box starts checked.
        shop.db().exec(R"(update "会员密码功能" set "会员销售" = ?)", {true});
        testdb::StrictPrompts prompts;
        TfrmSetCusPass w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员密码功能设置"));
        QVERIFY(w.CheckBox1->isChecked() && !w.CheckBox2->isChecked() && !w.CheckBox3->isChecked());
        // Clicking unchecks box 1 and checks box 3.
        w.CheckBox1->click();
        w.CheckBox3->click();
        // No: nothing written, the window stays.
        prompts.answerNo();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"确定要进行操作吗？(Y/N)"}));
        QVERIFY(w.isVisible());
        QVERIFY(shop.db().scalar(R"(select "会员销售" from "会员密码功能")").toBool());
        prompts.clear();
        prompts.answerYes();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        // Yes gives the confirmation prompt followed by the success prompt.
        QCOMPARE(prompts.texts(), QStringList({"确定要进行操作吗？(Y/N)", "操作成功！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);
        QVERIFY(!w.isVisible());
        const auto row = shop.db().row(R"(select * from "会员密码功能")");
        // By this check the three boxes map in order to 会员销售, 会员租赁 and 会员归还.
        QVERIFY(!row->value("会员销售").toBool() && !row->value("会员租赁").toBool() && row->value("会员归还").toBool());
        // Saving updates the existing row and adds no second one.
        QCOMPARE(shop.count("会员密码功能"), 1);
    }

    // The window shows the rule the member sale applies; saving writes exactly its key as true.
    void memberSaleWindow_data()
    {
        QTest::addColumn<QString>("keys"); // cusPrice, cusZhekou, lingZhekou: 1, 0 or - (missing)
        QTest::addColumn<int>("shown");    // the radio button checked
        // Reading the rows: the first key set to true picks the button, and missing keys count as
        // false. With none set, RadioButton2 is shown.
        QTest::newRow("none") << "---" << 2;
        QTest::newRow("member price") << "1--" << 1;
        QTest::newRow("first set wins") << "111" << 1;
        QTest::newRow("discount") << "010" << 2;
        QTest::newRow("sale discount") << "001" << 3;
        QTest::newRow("sale discount, others missing") << "--1" << 3;
        QTest::newRow("all false") << "000" << 2;
    }
    void memberSaleWindow()
    {
        QFETCH(QString, keys);
        QFETCH(int, shown);
        QTemporaryDir home;
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        // The key names are in the order of RadioButton1 to RadioButton3.
        const char *names[] = {"cusPrice", "cusZhekou", "lingZhekou"};
        for (int i = 0; i < 3; ++i)
            if (keys[i] != '-')
                QVERIFY(ini.profile().writeBool("cusSell", names[i], keys[i] == '1'));
        testdb::StrictPrompts prompts;
        TfrmSetCusSell w(ini);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员销售设置"));
        QCOMPARE(w.RadioButton3->text(), QString("用销售库存中的定价*销售折扣*会员参数中的会员折扣"));
        const QList<QRadioButton *> radios = {w.RadioButton1, w.RadioButton2, w.RadioButton3};
        for (int r = 0; r < 3; ++r)
            QCOMPARE(radios[r]->isChecked(), r + 1 == shown);

        using R = SalePriceRule::Rule;
        // rules[r] is the rule expected after saving with button r+1.
        const R rules[] = {R::MemberPrice, R::ListTimesDiscount, R::ListTimesSaleAndMemberDiscount};
        for (int r = 0; r < 3; ++r) {
            prompts.clear();
            TfrmSetCusSell again(ini);
            show(again);
            // The button is found by its object name, so the buttons must keep the names
            // RadioButton1 to RadioButton3.
            again.findChild<QRadioButton *>(QString("RadioButton%1").arg(r + 1))->click();
            QTest::mouseClick(again.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({"保存成功！"}));
            QVERIFY(!again.isVisible());
            // Saving sets the chosen key true and writes the other two false, even after starting
            // from "111".
            QCOMPARE(QList<bool>({ini.cusPrice(), ini.cusZhekou(), ini.lingZhekou()}),
                     QList<bool>({r == 0, r == 1, r == 2}));
            QCOMPARE(SalePriceRule::salePriceRule(ini), rules[r]);
        }
    }

    void cardMoneyWindow()
    {
        QTemporaryDir home;
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        TfrmCardmoney w(ini);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员卡内最低金额设置"));
        // Without a key the box shows 0.
        QCOMPARE(w.Edit1->text(), QString("0"));
        struct Refused { const char *typed; const char *message; };
        // Blank text is refused as missing; any text that is not a plain number, "1e3" included,
        // is refused as not a number.
        for (const Refused &r : {Refused{"", "请输入金额!"}, Refused{"  ", "请输入金额!"}, Refused{"十元", "金额必须是数字！"},
                                 Refused{"1e3", "金额必须是数字！"}, Refused{"abc", "金额必须是数字！"}}) {
            type(w.Edit1, QString::fromUtf8(r.typed));
            // The focus is moved to the button first, so the check below proves that the window
            // puts it back on Edit1.
            w.BitBtn1->setFocus();
            prompts.clear();
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({QString::fromUtf8(r.message)}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QVERIFY(w.Edit1->hasFocus());
            QVERIFY(w.isVisible());
        }
        // No refused attempt wrote anything.
        QVERIFY(!ini.profile().hasKey("setcard", "cardmoney"));
        // The surrounding spaces are trimmed, and 12.50 is saved as 12.5 on a CRLF-ended line.
        type(w.Edit1, " 12.50 ");
        prompts.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"保存成功！"}));
        QVERIFY(!w.isVisible());
        QCOMPARE(ini.cardmoney(), Money::parse("12.5").value());
        QVERIFY(fileText(ini.profile().path()).contains("cardmoney=12.5\r\n"));
        TfrmCardmoney again(ini);
        show(again);
        QCOMPARE(again.Edit1->text(), QString("12.5"));
    }

    void pointsWindow()
    {
        QTemporaryDir home;
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        TfrmSetjf w(ini);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员积分点数设置"));
        QCOMPARE(w.Edit1->text(), QString("0"));
        QCOMPARE(captionOf(w, w.Edit1), QString("每消费"));
        QCOMPARE(captionOf(w, w.Edit2), QString("积"));
        // A blank box gives its message first; the focus goes to the first box that is wrong.
        struct Refused { const char *perMoney, *perFen, *message; QLineEdit *focus; };
        // A blank box is reported first, and the focus goes to the first wrong box: with "x" and
        // blank, the blank message is shown but Edit1 gets the focus. A fraction, a minus sign or
        // 99999999999 is refused as not a whole number.
        const Refused refused[] = {
            {"", "1", "信息填写不完整！", w.Edit1},
            {"10", " ", "信息填写不完整！", w.Edit2},
            {"x", "", "信息填写不完整！", w.Edit1},
            {"1.5", "1", "积分点数必须是不小于0的整数！", w.Edit1},
            {"10", "一", "积分点数必须是不小于0的整数！", w.Edit2},
            {"-10", "2", "积分点数必须是不小于0的整数！", w.Edit1},
            {"10", "99999999999", "积分点数必须是不小于0的整数！", w.Edit2},
        };
        for (const Refused &r : refused) {
            type(w.Edit1, QString::fromUtf8(r.perMoney));
            type(w.Edit2, QString::fromUtf8(r.perFen));
            w.BitBtn1->setFocus();
            prompts.clear();
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({QString::fromUtf8(r.message)}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            // focusWidget() is compared, rather than hasFocus(), so the exact widget is checked.
            QCOMPARE(QApplication::focusWidget(), r.focus);
            QVERIFY(w.isVisible());
        }
        QVERIFY(!ini.profile().hasKey("SetMoney", "PerMoney"));
        type(w.Edit1, "10");
        // " 2 " is trimmed and saved as 2.
        type(w.Edit2, " 2 ");
        prompts.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"保存成功！"}));
        QVERIFY(!w.isVisible());
        QCOMPARE(ini.perMoney(), 10);
        QCOMPARE(ini.perFen(), 2);
        QVERIFY(fileText(ini.profile().path()).contains("PerFen=2\r\n"));
    }
};

QTEST_MAIN(TestTermsWindows)
#include "tst_termswindows.moc"
