/*
 * Builds a modal dialog in which the operator assembles search conditions from three field groups
 * (text, number and date) and a sort list. Each add action passes that group's field, operator,
 * value and connector to m_builder. The builder either records a row or returns a refusal, which
 * is shown and moves focus to the control at fault. showRows then redraws the condition tree and
 * the sort list from the builder. setFields must run before the dialog is shown, and every
 * program-requested show clears the builder and all choices. OK or F3 composes the result into
 * m_condition and sets accepted; cancel clears accepted.
 */
#include "ui/TfrmFindElse.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/NameLists.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::ui {

namespace {

// Not editable, so currentText is one of the listed items, or empty while the index is -1.
QComboBox *dropDown(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    return box;
}

// autoDefault is off so that Enter, which the value boxes use to add a condition, does not also
// click whichever button last had focus.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Unlike the field lists, which start with no selection, operator, connector and sort-method lists
// start on their first item. On an empty list the index stays -1.
void resetChoice(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

} // namespace

TfrmFindElse::TfrmFindElse(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmFindElse"));
    setWindowTitle(QStringLiteral("其他查询"));
    setModal(true);

    // One group per kind of field: field, operator, value, connector and its add button.
    const auto group = [this](const QString &title, QComboBox *&field, const char *fieldName, QComboBox *&op,
                              const char *opName, QWidget *value, QComboBox *&connector, const char *connectorName,
                              QPushButton *&add, const char *addName, const QString &addText) {
        auto *box = new QGroupBox(title, this);
        field = dropDown(box, fieldName);
        op = dropDown(box, opName);
        connector = dropDown(box, connectorName);
        // The value widget was created with the dialog as parent; it is moved into this group box
        // so the grid can lay it out there.
        value->setParent(box);
        add = button(box, addName, addText);
        auto *grid = new QGridLayout(box);
        const QStringList captions{QStringLiteral("查询字段"), QStringLiteral("查询方法"), QStringLiteral("查询内容"), QStringLiteral("并且或者")};
        const QList<QWidget *> controls{field, op, value, connector};
        // Captions go in row 0 and their controls in row 1 of the same column, with the add button
        // at the end of row 1. setBuddy ties each caption to its control.
        for (int i = 0; i < 4; ++i) {
            auto *label = new QLabel(captions[i], box);
            label->setBuddy(controls[i]);
            grid->addWidget(label, 0, i);
            grid->addWidget(controls[i], 1, i);
        }
        grid->addWidget(add, 1, 4);
        return box;
    };

    ComboBox10 = new QComboBox(this);
    ComboBox10->setObjectName(QStringLiteral("ComboBox10"));
    // Editable, so a value that is not in the reference list can still be typed.
    ComboBox10->setEditable(true);
    // NoInsert keeps typed values out of the list, and a null completer stops typing from being
    // auto-filled with a reference name.
    ComboBox10->setInsertPolicy(QComboBox::NoInsert);
    ComboBox10->setCompleter(nullptr);
    ComboBox10->setToolTip(QStringLiteral("单击或敲回车"));
    // The filter on the inner line edit catches Enter (see eventFilter).
    ComboBox10->lineEdit()->installEventFilter(this);
    auto *textBox = group(QStringLiteral("文本字段"), ComboBox1, "ComboBox1", ComboBox2, "ComboBox2", ComboBox10, ComboBox5,
                          "ComboBox5", Button1, "Button1", QStringLiteral("添加条件(&A)"));

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("敲回车"));
    // Only digits and '.' can be typed, in any count and including empty text. addNumber receives
    // the text exactly as typed.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit2));
    auto *numberBox = group(QStringLiteral("数值字段"), ComboBox3, "ComboBox3", ComboBox4, "ComboBox4", Edit2, ComboBox6,
                            "ComboBox6", Button2, "Button2", QStringLiteral("添加条件(&B)"));

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip(QStringLiteral("单击更换日期输入方法"));
    auto *dateBox = group(QStringLiteral("日期字段"), ComboBox7, "ComboBox7", ComboBox8, "ComboBox8", DateTimePicker1, ComboBox9,
                          "ComboBox9", Button3, "Button3", QStringLiteral("添加条件(&C)"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("查询条件"));
    ListView1->setToolTip(QStringLiteral("双击删除选中的行"));
    // Rows are flat, so the tree's top-level index of an item equals its index in
    // m_builder.rows(); deleteClick relies on this.
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("查询字段"), QStringLiteral("查询方法"), QStringLiteral("查询内容"), QStringLiteral("并且或者"), QStringLiteral("sql")});
    // Column 4 holds each row's SQL piece; it is kept in the item but hidden from the operator.
    ListView1->setColumnHidden(4, true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    Button4 = button(this, "Button4", QStringLiteral("删除条件(&D)"));
    Button5 = button(this, "Button5", QStringLiteral("删除全部(&F)"));

    auto *sortBox = new QGroupBox(QStringLiteral("排序"), this);
    ComboBox11 = dropDown(sortBox, "ComboBox11");
    ComboBox12 = dropDown(sortBox, "ComboBox12");
    auto *sortFieldLabel = new QLabel(QStringLiteral("排序字段"), sortBox);
    sortFieldLabel->setBuddy(ComboBox11);
    auto *sortMethodLabel = new QLabel(QStringLiteral("排序方法"), sortBox);
    sortMethodLabel->setBuddy(ComboBox12);
    ListBox1 = new QListWidget(sortBox);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("排序"));
    Button6 = button(sortBox, "Button6", QStringLiteral("添加排序(&P)"));
    Button7 = button(sortBox, "Button7", QStringLiteral("删除排序(&O)"));
    auto *sortGrid = new QGridLayout(sortBox);
    sortGrid->addWidget(sortFieldLabel, 0, 0);
    sortGrid->addWidget(ComboBox11, 0, 1);
    sortGrid->addWidget(sortMethodLabel, 1, 0);
    sortGrid->addWidget(ComboBox12, 1, 1);
    sortGrid->addWidget(Button6, 2, 0);
    sortGrid->addWidget(Button7, 2, 1);
    // The sort list spans all three rows of column 2, beside the field, method and button rows.
    sortGrid->addWidget(ListBox1, 0, 2, 3, 1);

    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定【F3】"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消返回"));

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(Button4);
    listButtons->addWidget(Button5);
    listButtons->addStretch();
    listButtons->addWidget(BitBtn1);
    listButtons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textBox);
    layout->addWidget(numberBox);
    layout->addWidget(dateBox);
    layout->addWidget(ListView1, 1);
    layout->addLayout(listButtons);
    layout->addWidget(sortBox);

    // All four field lists share fieldChosen. activated fires only on a user's choice, so the
    // setCurrentIndex(-1) resets elsewhere never re-enter it.
    for (QComboBox *list : {ComboBox1, ComboBox3, ComboBox7, ComboBox11})
        connect(list, &QComboBox::activated, this, [this, list] { fieldChosen(list); });
    // After an operator is chosen, focus moves on to that group's value control.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox10->setFocus(); });
    connect(ComboBox4, &QComboBox::activated, this, [this] { Edit2->setFocus(); });
    // Picking a value from the list adds the condition; Enter in the box does too (eventFilter).
    connect(ComboBox10, &QComboBox::activated, this, &TfrmFindElse::addTextClick);
    connect(Edit2, &QLineEdit::returnPressed, this, &TfrmFindElse::addNumberClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmFindElse::addTextClick);
    connect(Button2, &QPushButton::clicked, this, &TfrmFindElse::addNumberClick);
    connect(Button3, &QPushButton::clicked, this, &TfrmFindElse::addDateClick);
    connect(Button4, &QPushButton::clicked, this, &TfrmFindElse::deleteClick);
    // The double-clicked item itself is ignored; deleteClick works on the current, selected item.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TfrmFindElse::deleteClick);
    connect(Button5, &QPushButton::clicked, this, &TfrmFindElse::deleteAllClick);
    connect(Button6, &QPushButton::clicked, this, &TfrmFindElse::addSortClick);
    connect(Button7, &QPushButton::clicked, this, &TfrmFindElse::deleteSortClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmFindElse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmFindElse::BitBtn2Click);
    // The F3 shortcut works anywhere in the dialog, not only on the OK button.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &TfrmFindElse::BitBtn1Click);
}

void TfrmFindElse::setFields(const QString &table, const QStringList &textFields, const QStringList &numberFields,
                             const QStringList &dateFields, const QStringList &sortFields)
{
    // The builder keeps only the names it accepts for the table. The combos below are filled from
    // whatever the builder holds after this call.
    ui::guarded(this, [&] { m_builder.setFields(m_ctx.db(), table, textFields, numberFields, dateFields, sortFields); });
    const auto fill = [](QComboBox *box, const QStringList &items) {
        box->clear();
        box->addItems(items);
        // Index -1 leaves no field chosen until the operator picks one.
        box->setCurrentIndex(-1);
    };
    fill(ComboBox1, m_builder.textFields());
    fill(ComboBox3, m_builder.numberFields());
    fill(ComboBox7, m_builder.dateFields());
    fill(ComboBox11, m_builder.sortFields());
}

void TfrmFindElse::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimized. Only a show requested by the program resets the form, so restoring keeps the
    // conditions already built.
    if (!event->spontaneous())
        FormShow();
}

void TfrmFindElse::FormShow()
{
    m_currentField.clear();
    for (QComboBox *list : {ComboBox1, ComboBox3, ComboBox7, ComboBox11})
        list->setCurrentIndex(-1);
    // The previous result is dropped, so a caller never reads the last showing's condition after a
    // cancel.
    accepted = false;
    m_condition = {};
    m_builder.clearConditions();
    m_builder.clearSort();
    // The builder is cleared first, so this empties both the condition tree and the sort list.
    showRows();
    // The text group gets the text operators; the number and date groups share the comparison
    // operators.
    for (QComboBox *op : {ComboBox2, ComboBox4, ComboBox8})
        resetChoice(op, op == ComboBox2 ? query::ConditionBuilder::textOperators()
                                        : query::ConditionBuilder::compareOperators());
    for (QComboBox *connector : {ComboBox5, ComboBox6, ComboBox9})
        resetChoice(connector, query::ConditionBuilder::connectors());
    resetChoice(ComboBox12, {QStringLiteral("升序"), QStringLiteral("降序")});
    ComboBox10->clear();
    ComboBox10->setEditText(QString());
    Edit2->clear();
    // The date picker restarts on today's date from Clock on each showing.
    DateTimePicker1->setDate(Clock::today());
    ComboBox1->setFocus();
}

void TfrmFindElse::fieldChosen(QComboBox *list)
{
    // Only one of the four field lists holds a selection at a time. For example, picking a number
    // field clears the text list, so Button1 would then send an empty field to addText and be
    // refused.
    for (QComboBox *other : {ComboBox1, ComboBox3, ComboBox7, ComboBox11})
        if (other != list)
            other->setCurrentIndex(-1);
    m_currentField = list->currentText();
    if (list == ComboBox1) {
        // Only text fields offer a list of values to pick from; the other groups move straight to
        // their value or operator control.
        fillValues(m_currentField);
        ComboBox10->setFocus();
    } else if (list == ComboBox3) {
        Edit2->setFocus();
    } else if (list == ComboBox7) {
        ComboBox8->setFocus();
    } else {
        ComboBox12->setFocus();
    }
}

// The value list offers the names of the reference list that belongs to the field.
void TfrmFindElse::fillValues(const QString &field)
{
    using NameLists::NameList;
    static const QList<QPair<QString, NameList>> lists{
        {QStringLiteral("商品类型"), NameList::GoodsTypes}, {QStringLiteral("区域类型"), NameList::AreaTypes},
        {QStringLiteral("存放位置"), NameList::Places},     {QStringLiteral("供货商"), NameList::Suppliers},
        {QStringLiteral("操作员"), NameList::Operators},    {QStringLiteral("会员类型"), NameList::MemberTypes},
    };
    QStringList values;
    // Gender gets a fixed pair of values. A field matching no entry in the table gets an empty
    // list, so its value can only be typed.
    if (field == QStringLiteral("会员性别")) {
        values = {QStringLiteral("男"), QStringLiteral("女")};
    } else {
        for (const auto &entry : lists) {
            // Field names in the table are distinct, so at most one lookup runs.
            if (entry.first != field)
                continue;
            ui::guarded(this, [&] { values = NameLists::names(m_ctx.db(), entry.second); });
        }
    }
    // The box is cleared before filling so no value or typed text from a previous field carries
    // over.
    ComboBox10->clear();
    ComboBox10->addItems(values);
    ComboBox10->setCurrentIndex(-1);
    ComboBox10->setEditText(QString());
}

bool TfrmFindElse::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter and Return in the value box's line edit are handled here; every other key and
    // object goes to the base class.
    if (watched == ComboBox10->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addTextClick();
            // Returning true consumes the key, so the combo box and the dialog do not also act on
            // this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFindElse::refuse(const Refusal &refusal, QWidget *field, QWidget *op, QWidget *value)
{
    ui::showRefusal(this, refusal);
    // The refusal names the control at fault: "operator" focuses op, "value" focuses value, and
    // any other name focuses the field list. For sort, op and value are both ComboBox12.
    const QString control = refusal.field();
    (control == QStringLiteral("operator") ? op : control == QStringLiteral("value") ? value : field)->setFocus();
}

void TfrmFindElse::showRows()
{
    // Both views are rebuilt from the builder each time, which keeps their order equal to the
    // builder's. Any selection in them is lost.
    ListView1->clear();
    for (const query::ConditionRow &row : m_builder.rows())
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{row.field, row.op, row.value, row.connector, row.piece}));
    ListBox1->clear();
    ListBox1->addItems(m_builder.sortPieces());
}

void TfrmFindElse::addTextClick()
{
    // Both picked and typed values arrive through currentText.
    const QString value = ComboBox10->currentText();
    if (const auto r = m_builder.addText(ComboBox1->currentText(), ComboBox2->currentText(), value,
                                         ComboBox5->currentText())) {
        // On a refusal every control keeps what the operator entered, so it can be corrected.
        refuse(*r, ComboBox1, ComboBox2, ComboBox10);
        return;
    }
    showRows();
    // On success only the value is cleared. Field, operator and connector stay chosen, and focus
    // returns to the field list for the next condition.
    ComboBox10->setCurrentIndex(-1);
    ComboBox10->setEditText(QString());
    ComboBox1->setFocus();
}

void TfrmFindElse::addNumberClick()
{
    if (const auto r = m_builder.addNumber(ComboBox3->currentText(), ComboBox4->currentText(), Edit2->text(),
                                           ComboBox6->currentText())) {
        refuse(*r, ComboBox3, ComboBox4, Edit2);
        return;
    }
    showRows();
    Edit2->clear();
    ComboBox3->setFocus();
}

void TfrmFindElse::addDateClick()
{
    if (const auto r = m_builder.addDate(ComboBox7->currentText(), ComboBox8->currentText(), DateTimePicker1->date(),
                                         ComboBox9->currentText())) {
        refuse(*r, ComboBox7, ComboBox8, DateTimePicker1);
        return;
    }
    // The picker keeps its date after a date condition is added.
    showRows();
}

void TfrmFindElse::deleteClick()
{
    if (!m_builder.rows().isEmpty()) {
        // Removal needs a current item that is also selected. The tree row index is used as the
        // builder index because showRows keeps the two aligned.
        if (QTreeWidgetItem *item = ListView1->currentItem(); item && item->isSelected()) {
            m_builder.removeAt(ListView1->indexOfTopLevelItem(item));
            showRows();
        }
    }
    // The field lists are cleared whether or not a row was removed.
    for (QComboBox *list : {ComboBox1, ComboBox3, ComboBox7})
        list->setCurrentIndex(-1);
}

void TfrmFindElse::deleteAllClick()
{
    for (QComboBox *list : {ComboBox1, ComboBox3, ComboBox7})
        list->setCurrentIndex(-1);
    // Only conditions are cleared; the sort pieces stay.
    m_builder.clearConditions();
    showRows();
}

void TfrmFindElse::addSortClick()
{
    // Descending is requested only when the method list shows "降序", the second of the two choices
    // set in FormShow.
    if (const auto r = m_builder.addSort(ComboBox11->currentText(), ComboBox12->currentText() == QStringLiteral("降序"))) {
        refuse(*r, ComboBox11, ComboBox12, ComboBox12);
        return;
    }
    showRows();
}

void TfrmFindElse::deleteSortClick()
{
    // Every sort piece is removed, not just a selected one.
    m_builder.clearSort();
    ComboBox11->setCurrentIndex(-1);
    showRows();
}

void TfrmFindElse::BitBtn1Click()
{
    // compose gives no value when there is nothing to use. The dialog then stays open and warns,
    // and focus returns to the text field list.
    const auto composed = m_builder.compose();
    if (!composed) {
        ui::Prompts::warning(this, query::ConditionBuilder::emptyMessage(), QStringLiteral("提示"));
        ComboBox1->setFocus();
        return;
    }
    m_condition = *composed;
    accepted = true;
    accept();
}

void TfrmFindElse::BitBtn2Click()
{
    accepted = false;
    reject();
}

} // namespace lanxi::ui
