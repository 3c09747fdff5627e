// Keyboard work shared by every window: text selected when a field gets the focus by key or by
// the program, a zero amount replaced by typing, Enter moving along the fields and confirming,
// the first field focused, keys for choices; Qt's own texts in Chinese.

#include "TestShop.h"
#include "ui/FormKit.h"
#include "ui/QtTranslations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include "Namespaces.h"

using testdb::show;

namespace {

// A window with fields a, b, c (b can be disabled), a read-only field, a drop-down and 确定.
struct Form {
    // Creates the widgets in this order, so the default Tab chain runs from the read-only field
    // through a, b, c and the drop-down to 确定; all are children of w, which deletes them.
    Form()
    {
        auto *layout = new QVBoxLayout(&w);
        shown = ui::displayEdit(&w, "shown");
        a = ui::lineEdit(&w, "a");
        b = ui::lineEdit(&w, "b");
        c = ui::lineEdit(&w, "c");
        box = new QComboBox(&w);
        // Editable, so the drop-down has a line edit of its own that the selection and zero tests
        // type into.
        box->setEditable(true);
        ok = ui::button(&w, "ok", "确定");
        for (QWidget *f : std::initializer_list<QWidget *>{shown, a, b, c, box, ok})
            layout->addWidget(f);
        // Each click on 确定 adds one to confirmed, which lets the Enter test tell a single press
        // from a double one.
        QObject::connect(ok, &QPushButton::clicked, &w, [this] { ++confirmed; });
    }
    QWidget w;
    QLineEdit *shown, *a, *b, *c;
    QComboBox *box;
    QPushButton *ok;
    int confirmed = 0;
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Every focus reason except a mouse click and a closed popup menu is expected to select the
    // whole text.
    void textSelectedWhenTheFocusComesByKey_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selected");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("function key") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("program (Enter, refusal)") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("back from a message") << int(Qt::ActiveWindowFocusReason) << true;
        QTest::newRow("click") << int(Qt::MouseFocusReason) << false;
        QTest::newRow("context menu closed") << int(Qt::PopupFocusReason) << false;
    }
    void textSelectedWhenTheFocusComesByKey()
    {
        QFETCH(int, reason);
        QFETCH(bool, selected);
        Form f;
        show(f.w);
        f.a->setFocus();
        f.b->setText("D100-3");
        f.box->setEditText("D200-1");
        // The same check runs on the plain field and on the drop-down, whose text lives in its
        // line edit.
        for (QWidget *field : std::initializer_list<QWidget *>{f.b, f.box}) {
            QLineEdit *edit = field == f.b ? f.b : f.box->lineEdit();
            // Clearing the selection and first moving the focus to a makes the focus really arrive
            // at the field with the given reason, instead of finding it already there.
            edit->deselect();
            f.a->setFocus();
            field->setFocus(Qt::FocusReason(reason));
            QCOMPARE(QApplication::focusWidget(), field);
            QCOMPARE(edit->selectedText(), selected ? edit->text() : QString());
            // A scan replaces the old code instead of gluing onto it.
            const QString old = edit->text();
            QTest::keyClicks(field, "D100-4");
            // With "D100-3" selected, typing replaces it with "D100-4"; after a click nothing is
            // selected and the cursor is at the end, which gives "D100-3D100-4".
            QCOMPARE(edit->text(), selected ? QString("D100-4") : old + "D100-4");
            // Restores the text so the drop-down pass starts from the same state.
            edit->setText(old);
        }
    }

    // Only a whole zero amount is replaced: "0." already holds a point, so typing 7 gives "0.7"; a
    // point typed after "0" keeps the zero; "10" and the code "A0" are not zero amounts, so typing
    // appends.
    void zeroAmountReplacedByTyping_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("0") << "0" << "50" << "50";
        QTest::newRow("0.00") << "0.00" << "5" << "5";
        QTest::newRow("0 and a point typed") << "0." << "7" << "0.7";
        QTest::newRow("other amount") << "10" << "5" << "105";
        QTest::newRow("point after zero") << "0" << ".5" << "0.5";
        QTest::newRow("code") << "A0" << "1" << "A01";
    }
    void zeroAmountReplacedByTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        Form f;
        show(f.w);
        // Focus by a click leaves the cursor where it was; the field still takes the amount.
        f.b->setText(before);
        // A mouse focus with no selection and the cursor at the end rules out selection as the
        // reason for any replacement; only the zero rule can replace the text.
        f.b->setFocus(Qt::MouseFocusReason);
        f.b->deselect();
        f.b->end(false);
        QTest::keyClicks(f.b, typed);
        QCOMPARE(f.b->text(), after);
        f.box->setEditText(before);
        f.box->setFocus(Qt::MouseFocusReason);
        f.box->lineEdit()->deselect();
        f.box->lineEdit()->end(false);
        QTest::keyClicks(f.box, typed);
        QCOMPARE(f.box->currentText(), after);
        // A read-only zero stays.
        f.shown->setText("0");
        // The read-only field ignores typing, so it still shows its zero.
        QTest::keyClicks(f.shown, "5");
        QCOMPARE(f.shown->text(), QString("0"));
    }

    void enterMovesOnAndConfirms()
    {
        Form f;
        // Enter moves along a, b, c and the drop-down; Enter on the last of them clicks ok.
        ui::enterMovesOn(&f.w, {f.a, f.b, f.c, f.box}, f.ok);
        show(f.w);
        f.b->setText("old");
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.b);
        // Focus that arrives by Enter selects the text, like the program row of the first test.
        QCOMPARE(f.b->selectedText(), QString("old"));
        // Enter on the keypad moves on just as Return does.
        QTest::keyClick(f.b, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), f.c);
        QTest::keyClick(f.c, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.box);
        // Nothing is confirmed until Enter is pressed on the last field.
        QCOMPARE(f.confirmed, 0);
        QTest::keyClick(f.box, Qt::Key_Return);
        QCOMPARE(f.confirmed, 1);

        // A disabled field is passed by; Enter on a focused button presses it once.
        f.b->setEnabled(false);
        // With b disabled, Enter from a goes straight to c.
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.c);
        f.ok->setFocus();
        // Enter on the focused button clicks it exactly once, which takes confirmed from 1 to 2.
        QTest::keyClick(f.ok, Qt::Key_Return);
        QCOMPARE(f.confirmed, 2);
        // A second chain on the same window does not press the button twice.
        ui::enterMovesOn(&f.w, {}, nullptr);
        // After a second chain is installed with no fields and no button, Enter still gives one
        // click, taking confirmed from 2 to 3.
        QTest::keyClick(f.ok, Qt::Key_Return);
        QCOMPARE(f.confirmed, 3);
    }

    void firstFieldAndTabPassReadOnlyFields()
    {
        Form f;
        show(f.w);
        f.c->setFocus();
        // The read-only field comes before a in the chain but is skipped, so a gets the focus;
        // once a is disabled, b gets it.
        QVERIFY(ui::focusFirstField(&f.w));
        QCOMPARE(QApplication::focusWidget(), f.a); // not the read-only field before it
        f.a->setEnabled(false);
        QVERIFY(ui::focusFirstField(&f.w));
        QCOMPARE(QApplication::focusWidget(), f.b);
        // With a disabled, Shift+Tab from b would land on the read-only field if it took part in
        // the Tab chain.
        QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != f.shown);
    }

    void choicesHaveKeys()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *edit = new QLineEdit(&w);
        auto *one = new QRadioButton("卡内扣除", &w);
        auto *two = new QRadioButton("现金支付", &w);
        auto *three = new QRadioButton("欠帐", &w);
        for (QWidget *x : std::initializer_list<QWidget *>{edit, one, two, three})
            layout->addWidget(x);
        one->setChecked(true);
        // The choices get Alt+1, Alt+2 and Alt+3 in the order they are listed.
        ui::choiceKeys(&w, {one, two, three});
        show(w);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_3, Qt::AltModifier);
        QVERIFY(three->isChecked());
        // The key is sent to whatever widget has the focus now, because a choice key may have
        // moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
        QVERIFY(two->isChecked());
        three->setEnabled(false);
        // A disabled choice ignores its key, so two stays checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
        QVERIFY(two->isChecked());
        // The tool tip shows the choice's key in the platform's own notation.
        QCOMPARE(one->toolTip(), QKeySequence(Qt::ALT | Qt::Key_1).toString(QKeySequence::NativeText));
    }

    void qtDialogsSpeakChinese()
    {
        QVERIFY2(ui::loadQtTranslations(), "qt6-translations-l10n is not installed");
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
        QLineEdit edit;
        // The caller owns the menu returned by createStandardContextMenu, so unique_ptr deletes
        // it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        QVERIFY2(texts.join('|').contains("复制"), qPrintable(texts.join('|')));
        QFileDialog dialog(nullptr, "选择文件");
        // Qt's own file dialog is requested, so its buttons are QPushButtons that findChildren can
        // list.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            labels << b->text();
        QVERIFY2(labels.join('|').contains("取消"), qPrintable(labels.join('|')));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
