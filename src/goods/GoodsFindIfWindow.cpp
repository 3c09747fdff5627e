/*
 * Builds and runs the condition dialog of a label window, with one layout for sale goods and
 * another for rental goods, chosen once in the constructor. Sale gets a stock-count edit (Edit5)
 * and rental gets the state and operator lists (ComboBox5 and ComboBox6), so those pointers stay
 * null in the other kind and each use checks them. Every time the dialog is shown it refills the
 * lists and clears the inputs. The search button gathers the inputs, builds the query with
 * GoodsConditions and accepts; the close button and Esc accept with the query of every row, and
 * the label window reads querySql and querySet after the dialog closes.
 */
#include "goods/GoodsFindIfWindow.h"
#include "core/Clock.h"
#include "core/NameLists.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace lanxi::goods {

namespace {

// Makes a combo box findable by object name; only the rental state and operator lists are made
// editable, so the four other lists take listed entries only.
QComboBox *list(QWidget *parent, const char *name, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    return box;
}

} // namespace

GoodsFindIfWindow::GoodsFindIfWindow(AppContext &ctx, LabelStock stock, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_stock(stock)
{
    const bool sale = stock == LabelStock::Sale;
    setObjectName(sale ? QStringLiteral("frmSellFindIf") : QStringLiteral("frmborrowfindif"));
    setWindowTitle(sale ? QStringLiteral("销售商品资料查询") : QStringLiteral("租赁商品资料查询条件"));
    auto *group = new QGroupBox(sale ? QStringLiteral("销售商品查询信息条件") : QStringLiteral("租赁商品查询信息条件"), this);
    auto *grid = new QGridLayout(group);
    Edit1 = ui::lineEdit(group, "Edit1");
    Edit2 = ui::lineEdit(group, "Edit2");
    ComboBox1 = list(group, "ComboBox1", false);
    ComboBox2 = list(group, "ComboBox2", false);
    ComboBox3 = list(group, "ComboBox3", false);
    Edit3 = ui::lineEdit(group, "Edit3");
    Edit4 = ui::lineEdit(group, "Edit4");
    ComboBox4 = list(group, "ComboBox4", false);
    int row = 0;
    ui::addRow(grid, row++, QStringLiteral("商品编号："), Edit1);
    ui::addRow(grid, row++, QStringLiteral("商品名称："), Edit2);
    ui::addRow(grid, row++, QStringLiteral("商品类型："), ComboBox1);
    ui::addRow(grid, row++, QStringLiteral("区域类型："), ComboBox2);
    ui::addRow(grid, row++, QStringLiteral("存放位置："), ComboBox3);
    ui::addRow(grid, row++, QStringLiteral("主    演："), Edit3);
    ui::addRow(grid, row++, QStringLiteral("导 演 ："), Edit4);
    ui::addRow(grid, row++, QStringLiteral("供货商："), ComboBox4);
    if (sale) {
        Edit5 = ui::lineEdit(group, "Edit5");
        ui::addRow(grid, row++, QStringLiteral("库存量："), Edit5);
    } else {
        ComboBox5 = list(group, "ComboBox5", true);
        // The four states are fixed items, but as the box is editable a typed text is also taken,
        // and inputs() passes it on as it stands.
        ComboBox5->addItems({QStringLiteral("待租"), QStringLiteral("租出"), QStringLiteral("预留"), QStringLiteral("注销")});
        ComboBox6 = list(group, "ComboBox6", true);
        ui::addRow(grid, row++, QStringLiteral("状    态："), ComboBox5);
        ui::addRow(grid, row++, QStringLiteral("操作员："), ComboBox6);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("进货日期："), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(group);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(ui::caption(QStringLiteral("从"), DateTimePicker1));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dates->addWidget(DateTimePicker2);
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    grid->addWidget(CheckBox1, row, 0);
    grid->addLayout(dates, row, 1);
    // The pickers follow the check box; clearClick unchecks and disables them again, and inputs()
    // ignores their dates while the box is unchecked.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DateTimePicker1->setEnabled(on);
        DateTimePicker2->setEnabled(on);
    });

    // Button1 is the default button, so Enter runs the search, and Button3 takes the cancel role;
    // only the rental layout binds F6 to clearing, as its caption says.
    QPushButton *find = ui::button(this, "Button1", QStringLiteral("开始查询(&E)"), ui::ButtonRole::Default);
    QPushButton *clear = ui::button(this, "Button2", sale ? QStringLiteral("清空文本") : QStringLiteral("清空文本[F6]"));
    QPushButton *close = ui::button(this, "Button3", QStringLiteral("关闭ESC"), ui::ButtonRole::Cancel);
    connect(find, &QPushButton::clicked, this, [this] { findClick(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearClick(); });
    connect(close, &QPushButton::clicked, this, [this] { closeClick(); });
    if (!sale)
        connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] { clearClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({find, clear, close}));
}

void GoodsFindIfWindow::reloadLists()
{
    ui::guarded(this, [this] {
        using NameLists::NameList;
        // Each list starts with an empty item, so index 0 stands for no condition; clearClick
        // relies on this when it sets index 0.
        const auto fill = [this](QComboBox *box, NameList list) {
            box->clear();
            box->addItem(QString());
            box->addItems(NameLists::names(m_ctx.db(), list));
        };
        fill(ComboBox1, NameList::GoodsTypes);
        fill(ComboBox2, NameList::AreaTypes);
        fill(ComboBox3, NameList::Places);
        fill(ComboBox4, NameList::Suppliers);
    });
}

void GoodsFindIfWindow::clearClick()
{
    // Edit5 is null in the rental layout, hence the check; the four fixed lists go back to their
    // empty first item.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        if (e)
            e->clear();
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        box->setCurrentIndex(0);
    // A non-null ComboBox5 marks the rental layout, where ComboBox6 exists too; index −1 with an
    // empty edit text leaves both boxes blank without needing an empty item.
    if (ComboBox5) {
        ComboBox5->setCurrentIndex(-1);
        ComboBox5->setEditText(QString());
        // The operator list is read again at every clear.
        ComboBox6->clear();
        ui::guarded(this, [this] { ComboBox6->addItems(NameLists::names(m_ctx.db(), NameLists::NameList::Operators)); });
        ComboBox6->setCurrentIndex(-1);
        ComboBox6->setEditText(QString());
    }
    CheckBox1->setChecked(false);
    // Both ends reset to today, so checking the box without touching the pickers gives a range
    // from today to today.
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(false);
    Edit1->setFocus();
}

GoodsConditionInputs GoodsFindIfWindow::inputs() const
{
    GoodsConditionInputs in;
    // Texts are taken as typed; inputs absent from this layout stay empty, and an empty input adds
    // no piece to the query.
    in.number = Edit1->text();
    in.name = Edit2->text();
    in.type = ComboBox1->currentText();
    in.area = ComboBox2->currentText();
    in.place = ComboBox3->currentText();
    in.supplier = ComboBox4->currentText();
    in.actors = Edit3->text();
    in.director = Edit4->text();
    if (Edit5)
        in.stock = Edit5->text();
    if (ComboBox5) {
        in.state = ComboBox5->currentText();
        in.operatorName = ComboBox6->currentText();
    }
    // The dates are taken only while the box is checked, and in the order of the pickers even when
    // the first is after the second.
    if (CheckBox1->isChecked())
        in.dates = std::make_pair(DateTimePicker1->date(), DateTimePicker2->date());
    return in;
}

void GoodsFindIfWindow::findClick()
{
    // Should query throw, as it does for a stock count that is not a whole number, querySet and
    // accept are skipped, so the dialog stays open and querySql keeps its previous value.
    ui::guardedFocus(this, [this] {
        querySql = GoodsConditions::query(m_ctx.db(), m_stock, inputs());
        querySet = true;
        accept();
    });
}

void GoodsFindIfWindow::closeClick()
{
    // Closing counts as a result too: the label window then loads every row of the stock's table.
    querySql = GoodsConditions::all(m_stock);
    querySet = true;
    accept();
}

void GoodsFindIfWindow::showEvent(QShowEvent *event)
{
    // The lists are refilled before clearing, so clearClick's index 0 lands on the fresh empty
    // item.
    QDialog::showEvent(event);
    reloadLists();
    clearClick();
}

void GoodsFindIfWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc is caught before QDialog's own handling would reject without a query; it goes through
    // closeClick instead. Only a bare Esc is caught, so Shift+Esc falls through to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lanxi::goods
