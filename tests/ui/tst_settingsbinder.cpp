// The settings binder on a window of every kind of field: what fill() shows, what save()
// writes, and that a refused value writes nothing, with its message and the focus on its field.

#include "StrictPrompts.h"
#include "core/Profile.h"
#include "core/SettingKeys.h"
#include "ui/Prompts.h"
#include "ui/SettingsBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include "Namespaces.h"

namespace {

using ui::SettingsBinder;

// Returns the file's raw bytes, or the fixed marker "<missing>" when it cannot be opened, so a
// byte search such as contains("PerMoney=12\r\n") fails on an unreadable file.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One widget of each kind the binder handles. The object names set in the constructor are the
// names the binder chain refers to. The five radio buttons sit in two group boxes, so each group
// is exclusive only among its own buttons.
struct Window : QDialog {
    QLineEdit *Edit1 = new QLineEdit(this);   // PrintTitle, required
    QLineEdit *Edit2 = new QLineEdit(this);   // PerMoney, required
    QLineEdit *Edit3 = new QLineEdit(this);   // PrintEnd1, trimmed
    QLineEdit *Edit4 = new QLineEdit(this);   // UserName, kept when missing
    QComboBox *ComboBox1 = new QComboBox(this); // dk, editable, trimmed
    QComboBox *ComboBox2 = new QComboBox(this); // Reader by item data
    QCheckBox *CheckBox1 = new QCheckBox(this); // IsOpenCard
    QSpinBox *SpinEdit1 = new QSpinBox(this);   // Keep
    QTimeEdit *TimeEdit1 = new QTimeEdit(this); // Time
    QGroupBox *server = new QGroupBox(this);
    QRadioButton *RadioButton1 = new QRadioButton(server); // IsServer yes
    QRadioButton *RadioButton2 = new QRadioButton(server); // IsServer no
    QGroupBox *rule = new QGroupBox(this);
    QRadioButton *RadioButton3 = new QRadioButton(rule); // cusPrice
    QRadioButton *RadioButton4 = new QRadioButton(rule); // cusZhekou, when none is set
    QRadioButton *RadioButton5 = new QRadioButton(rule); // lingZhekou
    // The widget members are declared before the binder and are created first. Their object names
    // are set in the body before the binder chain runs.
    SettingsBinder binder;
    // Counts change signals from the connected widgets, so a test can reset it and require that
    // fill() emits none.
    int signalsSeen = 0;

    explicit Window(Profile &profile) : binder(this, profile)
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit4, ComboBox1, ComboBox2, CheckBox1,
                                                           SpinEdit1, TimeEdit1, server, rule})
            layout->addWidget(w);
        // Must stay parallel to widgets below: entry i names widgets[i].
        const char *names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "ComboBox1", "ComboBox2", "CheckBox1", "SpinEdit1",
                               "TimeEdit1", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"};
        QWidget *widgets[] = {Edit1, Edit2, Edit3, Edit4, ComboBox1, ComboBox2, CheckBox1, SpinEdit1,
                              TimeEdit1, RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
        // The bound 14 is the length of both arrays; adding a widget means changing all three.
        for (int i = 0; i < 14; ++i)
            widgets[i]->setObjectName(names[i]);
        auto *radioLayout = new QVBoxLayout(server);
        radioLayout->addWidget(RadioButton1);
        radioLayout->addWidget(RadioButton2);
        auto *ruleLayout = new QVBoxLayout(rule);
        for (QRadioButton *r : {RadioButton3, RadioButton4, RadioButton5})
            ruleLayout->addWidget(r);
        // Editable, so fill() can show a port such as "COM3" that is not one of the two items.
        ComboBox1->setEditable(true);
        ComboBox1->addItems({"COM1", "COM2"});
        // Each item's data equals its text; item() binds by data, and the tests read
        // currentData().
        ComboBox2->addItem("simulated", "simulated");
        ComboBox2->addItem("pcsc", "pcsc");
        ComboBox2->addItem("none", "none");
        TimeEdit1->setDisplayFormat("HH:mm");

        // ComboBox1 and TimeEdit1 are left unconnected, so their changes are not counted.
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
            connect(e, &QLineEdit::textChanged, this, [this] { ++signalsSeen; });
        connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ++signalsSeen; });
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{CheckBox1, RadioButton1, RadioButton2,
                                                                           RadioButton3, RadioButton4, RadioButton5})
            connect(b, &QAbstractButton::toggled, this, [this] { ++signalsSeen; });
        connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { ++signalsSeen; });

        using namespace SettingKeys;
        // Edit2 is bound before Edit1, so the refusal rows expect the focus on Edit2 whenever both
        // are refused. item() falls back to "none" when the stored reader matches no item's data.
        // oneOf() checks RadioButton4 when none of its three keys is set.
        binder.blankMessage("请填写完整！")
            .invalidMessage("数字不对！")
            .messageBox(Refusal::Box::Warning, "提示")
            .writeFailureText("写不进去：")
            .field("Edit2", perMoney, SettingsBinder::Required)
            .field("Edit1", printTitle, SettingsBinder::Required)
            .field("Edit3", printEnd1, SettingsBinder::Trim)
            .field("Edit4", userName, SettingsBinder::KeepWhenMissing)
            .field("ComboBox1", dk, SettingsBinder::Trim)
            .item("ComboBox2", cardReader, "none")
            .field("CheckBox1", isOpenCard)
            .field("SpinEdit1", backupKeep)
            .field("TimeEdit1", backupTime)
            .choice(isServer, {{"RadioButton1", true}, {"RadioButton2", false}})
            .oneOf({{"RadioButton3", &cusPrice}, {"RadioButton4", &cusZhekou}, {"RadioButton5", &lingZhekou}},
                   "RadioButton4");
    }
};

// The window must be shown and active for setFocus() and QApplication::focusWidget() to mean
// anything in refusedWritesNothing.
void show(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TestSettingsBinder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes content GBK-encoded to a new file in m_dir. The static counter gives every call in
    // the run its own name (init1.ini, init2.ini, ...), so no test reuses another's profile. An
    // unwritable file stops the whole run.
    QString file(const QString &content)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QString("init%1.ini").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(QStringEncoder("GBK").encode(content));
        return path;
    }

private slots:
    void fillShowsTheFile()
    {
        // Reader is stored as " PCSC " and must still select the item whose data is "pcsc".
        // Keep=999 is above the spin box range.
        Profile profile(file("[SetPrint]\r\nPrintTitle=岚溪\r\nPrintEnd1=多谢\r\n[SetMoney]\r\nPerMoney=10\r\n"
                             "[OpenCard]\r\ndk=COM3\r\nReader= PCSC \r\nIsOpenCard=1\r\n"
                             "[AutoBackup]\r\nKeep=999\r\nTime=06:30\r\n[SetServer]\r\nIsServer=1\r\n"
                             "[cusSell]\r\ncusZhekou=0\r\nlingZhekou=1\r\n"));
        Window w(profile);
        // The range is checked before fill(), so it comes from the binder's setup and not from the
        // stored value.
        QCOMPARE(w.SpinEdit1->minimum(), 1);
        QCOMPARE(w.SpinEdit1->maximum(), 365);
        // The text is set and the counter reset before fill(). UserName is absent from the file,
        // so KeepWhenMissing must leave "原有" in place, and the setText signal is not counted.
        w.Edit4->setText("原有");
        w.signalsSeen = 0;
        w.binder.fill();
        QCOMPARE(w.Edit1->text(), QString("岚溪"));
        QCOMPARE(w.Edit2->text(), QString("10"));
        QCOMPARE(w.Edit3->text(), QString("多谢"));
        QCOMPARE(w.Edit4->text(), QString("原有")); // UserName missing
        QCOMPARE(w.ComboBox1->currentText(), QString("COM3"));
        QCOMPARE(w.ComboBox2->currentData().toString(), QString("pcsc"));
        QVERIFY(w.CheckBox1->isChecked());
        // 999 is shown as the spin box maximum of 365.
        QCOMPARE(w.SpinEdit1->value(), 365);
        QCOMPARE(w.TimeEdit1->time(), QTime(6, 30));
        QVERIFY(w.RadioButton1->isChecked() && !w.RadioButton2->isChecked());
        // cusZhekou=0 and lingZhekou=1 select RadioButton5.
        QVERIFY(w.RadioButton5->isChecked() && !w.RadioButton3->isChecked() && !w.RadioButton4->isChecked());
        QCOMPARE(w.signalsSeen, 0);

        // Nothing stored: the keys' defaults; a reader value of no item and a wrong time give
        // the fallback item and the default time; no key set chooses the named radio.
        Profile empty(file("[OpenCard]\r\nReader=serial\r\n[AutoBackup]\r\nTime=25:00\r\n"));
        Window d(empty);
        d.binder.fill();
        QCOMPARE(d.Edit2->text(), QString("0"));
        QCOMPARE(d.ComboBox1->currentText(), QString("COM1"));
        QCOMPARE(d.ComboBox2->currentData().toString(), QString("none"));
        QCOMPARE(d.SpinEdit1->value(), 7);
        QCOMPARE(d.TimeEdit1->time(), QTime(22, 0));
        QVERIFY(d.RadioButton2->isChecked());
        QVERIFY(d.RadioButton4->isChecked());
        // Edit4 starts empty, and KeepWhenMissing leaves it so.
        QCOMPARE(d.Edit4->text(), QString());
    }

    // Starts from an empty file. fill() runs first so every widget holds the keys' defaults before
    // the test changes each one.
    void saveWritesEveryField()
    {
        Profile profile(file(""));
        Window w(profile);
        w.binder.fill();
        w.Edit1->setText("欢迎");
        w.Edit2->setText(" 12 ");
        w.Edit3->setText(" 多谢 ");
        w.Edit4->setText("岚溪书屋");
        w.ComboBox1->setCurrentText(" COM2 ");
        // Index 1 is the "pcsc" item, read back as its data.
        w.ComboBox2->setCurrentIndex(1);
        w.CheckBox1->setChecked(true);
        w.SpinEdit1->setValue(30);
        w.TimeEdit1->setTime(QTime(9, 5));
        w.RadioButton1->setChecked(true);
        // Each key of oneOf is written: the checked button's key true, the other two false.
        w.RadioButton3->setChecked(true);
        // Created after the setup, so only prompts from save() are recorded; a successful save
        // must show none.
        testdb::StrictPrompts prompts;
        QVERIFY(w.binder.save());
        QCOMPARE(prompts.count(), 0);
        // Reads each value back through its key, not from the widgets.
        const auto text = [&](const SettingKey &k) { return k.read(profile).toString(); };
        using namespace SettingKeys;
        QCOMPARE(text(printTitle), QString("欢迎"));
        QVERIFY(bytes(profile.path()).contains("PerMoney=12\r\n"));
        QCOMPARE(text(printEnd1), QString("多谢"));
        QCOMPARE(text(userName), QString("岚溪书屋"));
        QCOMPARE(text(dk), QString("COM2"));
        QCOMPARE(text(cardReader), QString("pcsc"));
        QVERIFY(isOpenCard.read(profile).toBool());
        QCOMPARE(backupKeep.read(profile).toInt(), 30);
        QCOMPARE(text(backupTime), QString("09:05"));
        QVERIFY(isServer.read(profile).toBool());
        QCOMPARE(QList<bool>({cusPrice.read(profile).toBool(), cusZhekou.read(profile).toBool(),
                              lingZhekou.read(profile).toBool()}),
                 QList<bool>({true, false, false}));
    }

    // Every value is checked before any is written: a blank required field first (the focus on
    // the first field refused, Edit2 before Edit1), then numbers, then texts the file cannot hold.
    void refusedWritesNothing_data()
    {
        // Each row sets Edit1, Edit2, Edit3 and ComboBox1. The kind is stored as an int.
        QTest::addColumn<QString>("edit1");
        QTest::addColumn<QString>("edit2");
        QTest::addColumn<QString>("edit3");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("focus");
        const int warning = int(ui::PromptKind::Warning);
        const int error = int(ui::PromptKind::Error);
        // Edit1 is only blanks, so it counts as blank; Edit2 "5" passes.
        QTest::newRow("blank") << "  " << "5" << "" << "COM1" << "请填写完整！" << warning << "Edit1";
        QTest::newRow("blank after a wrong number") << "" << "y" << "" << "" << "请填写完整！" << warning << "Edit2";
        // "1.5" is refused, so PerMoney takes whole numbers only.
        QTest::newRow("not a number") << "x" << "1.5" << "" << "" << "数字不对！" << warning << "Edit2";
        QTest::newRow("below the limit") << "x" << "-1" << "" << "" << "数字不对！" << warning << "Edit2";
        // Text errors come as Error prompts with Profile's own messages, not the binder's warning
        // texts.
        QTest::newRow("line break") << "a\nb" << "5" << "" << "" << Profile::controlCharacterMessage() << error << "Edit1";
        // Edit1 and Edit2 pass, so the refusal and focus fall on the later field Edit3.
        QTest::newRow("later text not in GBK") << "x" << "5" << "欢迎😀" << "" << Profile::notInGbkMessage("😀") << error
                                               << "Edit3";
        // The value is refused for what remains after trimming the blanks, the quoted "COM1".
        QTest::newRow("quotes after trimming") << "x" << "5" << "" << " \"COM1\" " << Profile::blanksOrQuotesMessage()
                                               << error << "ComboBox1";
    }
    // check() and save() each refuse once, hence the same message twice. The focus is first moved
    // to CheckBox1, so the focus check proves the binder moved it. Warning prompts carry the
    // configured caption "提示"; Error prompts are expected to carry "错误". The file must match its
    // earlier bytes exactly.
    void refusedWritesNothing()
    {
        QFETCH(QString, edit1);
        QFETCH(QString, edit2);
        QFETCH(QString, edit3);
        QFETCH(QString, combo);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(QString, focus);
        Profile profile(file("[SetPrint]\r\nPrintTitle=旧\r\n"));
        const QByteArray before = bytes(profile.path());
        Window w(profile);
        show(w);
        w.binder.fill();
        w.Edit1->setText(edit1);
        w.Edit2->setText(edit2);
        w.Edit3->setText(edit3);
        w.ComboBox1->setCurrentText(combo);
        w.CheckBox1->setFocus();
        testdb::StrictPrompts prompts;
        QVERIFY(!w.binder.check());
        QVERIFY(!w.binder.save());
        QCOMPARE(prompts.texts(), QStringList({message, message}));
        QCOMPARE(int(prompts.asked().first().kind), kind);
        QCOMPARE(prompts.asked().first().caption, kind == int(ui::PromptKind::Warning) ? QString("提示") : QString("错误"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(bytes(profile.path()), before);
    }

    // The profile path is a folder, so the write itself fails. Edit1 gets "x" and Edit2 keeps "0"
    // from fill(), so every check passes first. The single Error prompt must begin with the
    // writeFailureText prefix.
    void failedWriteNamesTheFile()
    {
        QTemporaryDir folder;
        Profile blocked(folder.path()); // a folder: nothing can be written there
        Window w(blocked);
        w.binder.fill();
        w.Edit1->setText("x");
        testdb::StrictPrompts prompts;
        QVERIFY(!w.binder.save());
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QVERIFY(prompts.texts().first().startsWith("写不进去："));
    }
};

// Creates the application and runs every private slot of the test class.
QTEST_MAIN(TestSettingsBinder)
#include "tst_settingsbinder.moc"
