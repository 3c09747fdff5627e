/*
 * Builds a condition dialog from a QueryIfSetup. Each input becomes a line edit or an editable
 * combo box in a two-column grid, and a date range guarded by a check box sits below them.
 * m_fields holds the controls in the same order as m_setup.inputs, and terms(), showEvent and
 * clearText all rely on that shared index. On a show the application triggers, reference lists are
 * reloaded and the texts cleared. startQuery turns terms() into a GridQuery, passes it to the
 * subclass's showResult, then accepts the dialog.
 */
#include "reports/QueryIfWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/TDataModule1.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::reports {

// Eight inputs in grid order, two per row, so they fill rows 0 to 3 and the date row lands on row
// 4. The line edits match by Contains and the four reference drop-downs by Equals.
QList<QueryIfInput> goodsInputs()
{
    using NameLists::NameList;
    return {
        QueryIfInput::edit("Edit1", QStringLiteral("商品编号："), QStringLiteral("商品编号")),
        QueryIfInput::edit("Edit2", QStringLiteral("商品名称："), QStringLiteral("商品名称")),
        QueryIfInput::names("ComboBox1", QStringLiteral("商品类型："), QStringLiteral("商品类型"), NameList::GoodsTypes),
        QueryIfInput::names("ComboBox3", QStringLiteral("区域类型："), QStringLiteral("区域类型"), NameList::AreaTypes),
        QueryIfInput::names("ComboBox4", QStringLiteral("存放位置："), QStringLiteral("存放位置"), NameList::Places),
        QueryIfInput::names("ComboBox5", QStringLiteral("供货商："), QStringLiteral("供货商"), NameList::Suppliers),
        QueryIfInput::edit("Edit3", QStringLiteral("主    演："), QStringLiteral("主演")),
        QueryIfInput::edit("Edit4", QStringLiteral("导 演 ："), QStringLiteral("导演")),
    };
}

QueryIfWindow::QueryIfWindow(AppContext &ctx, QueryIfSetup setup, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setModal(true);

    GroupBox1 = new QGroupBox(m_setup.groupTitle, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    int n = 0;
    // Input n goes to row n/2, with its caption in column 0 or 2 and its field in column 1 or 3.
    // For example, the fifth input (n = 4) sits at row 2, columns 0 and 1.
    for (const QueryIfInput &input : std::as_const(m_setup.inputs)) {
        QWidget *field = nullptr;
        if (input.kind == QueryIfInput::Kind::Edit) {
            field = ui::lineEdit(GroupBox1, input.objectName);
        } else {
            // Every kind other than Edit becomes an editable combo box. Only Items inputs carry a
            // fixed list here. NameList and Operators inputs have empty items and are filled later
            // by showEvent or clearText.
            auto *box = new QComboBox(GroupBox1);
            box->setObjectName(QString::fromLatin1(input.objectName));
            box->setEditable(true);
            box->addItems(input.items);
            // Index -1 selects nothing, so an unused drop-down starts blank and gives an empty
            // term text.
            box->setCurrentIndex(-1);
            field = box;
        }
        grid->addWidget(ui::caption(input.caption, field), n / 2, (n % 2) * 2);
        grid->addWidget(field, n / 2, (n % 2) * 2 + 1);
        m_fields << field;
        ++n;
    }
    CheckBox1 = new QCheckBox(m_setup.dateCaption, GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(GroupBox1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(GroupBox1);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(CheckBox1);
    dates->addWidget(ui::caption(QStringLiteral("从"), DateTimePicker1));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dates->addWidget(DateTimePicker2);
    dates->addStretch();
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // Both pickers follow the check box. Until it is ticked, the Dates term is built with on =
    // false.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DateTimePicker1->setEnabled(on);
        DateTimePicker2->setEnabled(on);
    });
    // (n+1)/2 is the first row after the inputs. With 8 inputs it is row 4, and with 7 inputs
    // (last row half filled) it is also row 4. The date row spans all four grid columns.
    grid->addLayout(dates, (n + 1) / 2, 0, 1, 4);

    Button1 = ui::button(this, "Button1", QStringLiteral("开始查询(&E)"), ui::ButtonRole::Default);
    Button2 = ui::button(this, "Button2", QStringLiteral("清空文本[F6]"));
    Button3 = ui::button(this, "Button3", QStringLiteral("关闭ESC"), ui::ButtonRole::Cancel);
    connect(Button1, &QPushButton::clicked, this, &QueryIfWindow::startQuery);
    connect(Button2, &QPushButton::clicked, this, &QueryIfWindow::clearText);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &QueryIfWindow::startQuery);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, &QueryIfWindow::clearText);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({Button1, Button2, Button3}));
}

// Searches only the direct children of GroupBox1. It returns null when no input has that name or
// when the control is the other type.
QLineEdit *QueryIfWindow::edit(const char *objectName) const
{
    return GroupBox1->findChild<QLineEdit *>(QString::fromLatin1(objectName), Qt::FindDirectChildrenOnly);
}

QComboBox *QueryIfWindow::choice(const char *objectName) const
{
    return GroupBox1->findChild<QComboBox *>(QString::fromLatin1(objectName), Qt::FindDirectChildrenOnly);
}

// Builds one term per input, reading m_fields at the same index, then appends a Dates term in
// every case. That term's `on` flag carries whether the range applies.
QList<QueryTerm> QueryIfWindow::terms() const
{
    QList<QueryTerm> result;
    for (int i = 0; i < m_setup.inputs.size(); ++i) {
        const QueryIfInput &input = m_setup.inputs[i];
        QueryTerm t;
        t.match = input.match;
        t.column = input.column;
        t.field = QString::fromLatin1(input.objectName);
        // The control's type decides which text is read: a line edit's text, or a combo box's
        // current text, which may be typed rather than chosen.
        if (auto *e = qobject_cast<QLineEdit *>(m_fields[i]))
            t.text = e->text();
        else if (auto *c = qobject_cast<QComboBox *>(m_fields[i]))
            t.text = c->currentText();
        result << t;
    }
    QueryTerm dates;
    dates.match = QueryTerm::Match::Dates;
    dates.column = m_setup.dateColumn;
    dates.on = CheckBox1->isChecked();
    dates.from = DateTimePicker1->date();
    dates.to = DateTimePicker2->date();
    result << dates;
    return result;
}

void QueryIfWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Returning here keeps the conditions the user already typed.
    if (event->spontaneous())
        return;
    for (int i = 0; i < m_setup.inputs.size(); ++i) {
        const QueryIfInput &input = m_setup.inputs[i];
        if (input.kind != QueryIfInput::Kind::NameList)
            continue;
        // The static_cast holds because the constructor creates a QComboBox for every input that
        // is not an Edit.
        auto *box = static_cast<QComboBox *>(m_fields[i]);
        box->clear();
        // The load goes through ui::guarded. The box is cleared before the load and set to no
        // selection after it, so it never keeps a stale choice.
        ui::guarded(this, [&] { box->addItems(NameLists::names(m_ctx.db(), input.list)); });
        box->setCurrentIndex(-1);
    }
    clearText();
}

// Empties the line edits and reloads the operator list. NameList and Items drop-downs keep their
// choice. The date range goes back to today and unchecked, and focus moves to the first input.
void QueryIfWindow::clearText()
{
    for (int i = 0; i < m_setup.inputs.size(); ++i) {
        const QueryIfInput &input = m_setup.inputs[i];
        if (input.kind == QueryIfInput::Kind::Edit) {
            static_cast<QLineEdit *>(m_fields[i])->clear();
        } else if (input.kind == QueryIfInput::Kind::Operators) {
            auto *box = static_cast<QComboBox *>(m_fields[i]);
            box->clear();
            ui::guarded(this, [&] { box->addItems(NameLists::names(m_ctx.db(), NameLists::NameList::Operators)); });
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    }
    CheckBox1->setChecked(false);
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    // setChecked(false) emits toggled only when the box was checked. On the first show the pickers
    // are still enabled, so they are disabled here directly.
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(false);
    if (!m_fields.isEmpty())
        m_fields.first()->setFocus();
}

// When ui::guardedFocus reports failure, nothing is shown and the dialog stays open. Subclasses
// using openResult block in showResult until the result window closes, and accept then closes this
// dialog too.
void QueryIfWindow::startQuery()
{
    GridQuery query;
    if (!ui::guardedFocus(this, [&] { query = conditionQuery(m_ctx.db().dialect(), m_setup.table, terms()); }))
        return;
    showResult(query);
    accept();
}

} // namespace lanxi::reports
