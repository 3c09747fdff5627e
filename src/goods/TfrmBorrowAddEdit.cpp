/*
 * Add and edit dialog for rental copies. The constructor builds a form of line edits, a date, a
 * description and a series checkbox, then hands it to a GoodsEntryBox, which supplies the picture,
 * the lower grid with its search box and the save and cancel buttons. Each show from code resets
 * the dialog: Add mode starts a blank copy, and Edit mode loads the record with m_id. saveClick
 * reads the form through formCopy, runs the RentalGoods checks, then updates or adds the record
 * and sets m_storedAny. The Enter key moves through the fields by way of pickNext, which opens the
 * pick-lists of the type, area, place and supplier fields.
 */
#include "goods/TfrmBorrowAddEdit.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "goods/GoodsConditions.h"
#include "goods/NameCode.h"
#include "goods/TfrmSelectArea.h"
#include "goods/TfrmSelectProvider.h"
#include "goods/TfrmSelectType.h"
#include "goods/TfrmSelectWhere.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::goods {

namespace {

// Column names grouped as text, numeric and date columns, handed to GoodsEntryBox as its
// FindFields.
const QStringList findText{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"),
                           QStringLiteral("区域类型"), QStringLiteral("存放位置"), QStringLiteral("主演"),
                           QStringLiteral("导演"), QStringLiteral("供货商"), QStringLiteral("状态"),
                           QStringLiteral("操作员")};
const QStringList findNumber{QStringLiteral("商品价格"), QStringLiteral("租出次数")};
const QStringList findDate{QStringLiteral("进货日期")};

} // namespace

TfrmBorrowAddEdit::TfrmBorrowAddEdit(AppContext &ctx, Mode mode, qint64 id, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode), m_id(id)
{
    setObjectName(QStringLiteral("frmBorrowAddEdit"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("租赁商品入库") : QStringLiteral("租赁商品修改"));

    auto *form = new QGroupBox(QStringLiteral("租赁信息"), this);
    Edit1 = ui::lineEdit(form, "Edit1");
    Edit2 = ui::lineEdit(form, "Edit2");
    Edit3 = ui::lineEdit(form, "Edit3");
    Edit4 = ui::lineEdit(form, "Edit4");
    Edit5 = ui::lineEdit(form, "Edit5");
    Edit6 = ui::lineEdit(form, "Edit6");
    Edit7 = ui::lineEdit(form, "Edit7");
    Edit8 = ui::lineEdit(form, "Edit8");
    Edit9 = ui::lineEdit(form, "Edit9");
    DateTimePicker1 = new QDateEdit(form);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    Edit11 = ui::lineEdit(form, "Edit11");
    Memo1 = new QPlainTextEdit(form);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(60);
    CheckBox1 = new QCheckBox(QStringLiteral("该商品为连续剧或批量入库"), form);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit12 = ui::lineEdit(form, "Edit12");
    // The validator accepts at most four digits, so the count never exceeds 9999; an empty box is
    // accepted here, and saveClick refuses it when the checkbox is ticked.
    Edit12->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), Edit12));
    Edit12->setAccessibleName(QStringLiteral("集数或套数"));

    auto *grid = new QGridLayout(form);
    ui::addRow(grid, 0, QStringLiteral("商品编号："), Edit1);
    ui::addRow(grid, 1, QStringLiteral("商品名称："), Edit2);
    ui::addRow(grid, 2, QStringLiteral("名称拼音："), Edit3);
    ui::addRow(grid, 3, QStringLiteral("商品类型："), Edit4);
    ui::addRow(grid, 4, QStringLiteral("区域类型："), Edit5);
    ui::addRow(grid, 5, QStringLiteral("存放位置："), Edit6);
    ui::addRow(grid, 6, QStringLiteral("商品价格："), Edit7, QStringLiteral("元"));
    ui::addRow(grid, 7, QStringLiteral("主演："), Edit8);
    ui::addRow(grid, 8, QStringLiteral("导演："), Edit9);
    ui::addRow(grid, 9, QStringLiteral("登记日期："), DateTimePicker1);
    ui::addRow(grid, 10, QStringLiteral("供货商："), Edit11);
    ui::addRow(grid, 11, QStringLiteral("内容简介："), Memo1);
    grid->addWidget(CheckBox1, 12, 0, 1, 2);
    ui::addRow(grid, 13, QStringLiteral("集数或套数："), Edit12);

    QVector<GridColumn> columns;
    for (const char *f : {"商品编号", "商品名称", "商品类型", "区域类型", "存放位置", "商品价格", "主演", "导演", "供货商"})
        columns << GridColumn(QString::fromUtf8(f), {}, FooterKind::None, {},
                                  QString::fromUtf8(f) == QStringLiteral("商品价格") ? 2 : -1);
    // GoodsEntryBox is built around the form, and its three actions call back into saveClick,
    // copySelectedClick and searchLower on this dialog.
    m_box = std::make_unique<GoodsEntryBox>(
        ctx, this, form, QStringLiteral("租赁商品"), columns, "Edit13", GoodsEntryBox::FindFields{findText, findNumber, findDate},
        GoodsEntryBox::Actions{[this] { saveClick(); }, [this] { copySelectedClick(); }, [this] { searchLower(); }});
    // The box's widgets are copied into the public fields so callers can reach them by their form
    // names.
    Image1 = m_box->image;
    BitBtn3 = m_box->choosePictureButton;
    BitBtn4 = m_box->clearPictureButton;
    Edit13 = m_box->search;
    BitBtn6 = m_box->advancedButton;
    BitBtn5 = m_box->copyButton;
    DBGrid1 = m_box->grid;
    BitBtn1 = m_box->saveButton;
    BitBtn2 = m_box->cancelButton;

    // textEdited fires only on typing, not on setText, so loadCopy filling the name leaves the
    // stored name code in Edit3 as it is.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString &name) { Edit3->setText(NameCode::of(name)); });

    // Enter moves through the fields; the list fields open their pick-lists.
    const QList<QLineEdit *> order{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit11};
    // Each listed field passes itself to pickNext when Enter is pressed in it.
    for (QLineEdit *field : order)
        connect(field, &QLineEdit::returnPressed, this, [this, field] { pickNext(field); });
    // QDateEdit has no returnPressed signal, so an event filter catches Enter and focus-in on the
    // date.
    DateTimePicker1->installEventFilter(this);
}

bool TfrmBorrowAddEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DateTimePicker1) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A null field stands for the date in pickNext; returning true stops this Enter
                // from being handled anywhere else.
                pickNext(nullptr);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && m_mode == Mode::Add) {
            // Entering the date in add mode starts it at today.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus coming back when the window is reactivated or when the calendar popup closes
            // is skipped, so a date just chosen in the calendar is not reset to today.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                DateTimePicker1->setDate(Clock::today());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBorrowAddEdit::pickNext(QLineEdit *field)
{
    Db &db = m_ctx.db();
    if (field == Edit4) {
        TfrmSelectType list(db, this);
        // Each list field opens its pick-list with the widget after it, so Enter runs type, area,
        // place, price, and supplier then description in form order.
        ui::PickList::pickInto(list, Edit4, Edit5);
    } else if (field == Edit5) {
        TfrmSelectArea list(db, this);
        ui::PickList::pickInto(list, Edit5, Edit6);
    } else if (field == Edit6) {
        TfrmSelectWhere list(db, this);
        ui::PickList::pickInto(list, Edit6, Edit7);
    } else if (field == Edit11) {
        TfrmSelectProvider list(db, this);
        ui::PickList::pickInto(list, Edit11, Memo1);
    } else if (!field) { // the date
        // Enter in the date moves on to the supplier.
        Edit11->setFocus();
    } else {
        // The name code is filled from the name, so Enter in the name goes on to the type.
        const QList<QWidget *> order{Edit1, Edit2, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, DateTimePicker1, Edit11};
        // Edit3 is not in the list and counts as Edit2's index 1, so Enter there goes to Edit4;
        // for example Edit7 is index 5 and moves to Edit8; a field not in the list gets -1 and
        // focus stays put.
        const int i = field == Edit3 ? 1 : int(order.indexOf(field));
        if (i >= 0 && i + 1 < order.size())
            order[i + 1]->setFocus();
    }
}

void TfrmBorrowAddEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring from minimized, keeps whatever is being typed; only a
    // show from code resets the form.
    if (event->spontaneous())
        return;
    Edit12->clear();
    Edit13->clear();
    showRecentTen();
    CheckBox1->setChecked(false);
    // Series entry is offered only when adding.
    CheckBox1->setEnabled(m_mode == Mode::Add);
    Edit12->setEnabled(m_mode == Mode::Add);
    if (m_mode == Mode::Add) {
        newCopy();
        return;
    }
    std::optional<RentalCopy> copy;
    // When the lookup fails, guarded returns false and the form is not filled.
    if (!ui::guarded(this, [&] { copy = RentalGoods::find(m_ctx.db(), m_id); }))
        return;
    // The record can be gone since the catalogue listed it; the form is then left unfilled.
    if (!copy) {
        ui::Prompts::error(this, QStringLiteral("该商品已不存在！"));
        return;
    }
    loadCopy(*copy, true);
}

void TfrmBorrowAddEdit::showRecentTen()
{
    m_box->showRecentTen();
}

void TfrmBorrowAddEdit::newCopy()
{
    loadCopy(RentalCopy{}, true);
    DateTimePicker1->setDate(Clock::today());
    Edit1->setFocus();
}

// With withNumber false, Edit1 keeps the number being entered, as when copying a grid row.
void TfrmBorrowAddEdit::loadCopy(const RentalCopy &copy, bool withNumber)
{
    if (withNumber)
        Edit1->setText(copy.number);
    Edit2->setText(copy.name);
    Edit3->setText(copy.code);
    Edit4->setText(copy.type);
    Edit5->setText(copy.area);
    Edit6->setText(copy.place);
    // An absent price shows as an empty box; any other price shows with two decimals.
    Edit7->setText(copy.price ? copy.price->toString(2) : QString());
    Edit8->setText(copy.actor);
    Edit9->setText(copy.director);
    // An invalid entry date falls back to today, as it does for a new blank copy.
    DateTimePicker1->setDate(copy.entered.isValid() ? copy.entered : Clock::today());
    Edit11->setText(copy.supplier);
    Memo1->setPlainText(copy.description);
    m_box->setPicture(copy.picture);
}

// Every text except the description is trimmed. The price is set only when Edit7 is not blank, and
// it stays unset when Money::parse yields nothing, which saveClick reports as not a number.
RentalCopy TfrmBorrowAddEdit::formCopy() const
{
    RentalCopy copy;
    copy.number = Edit1->text().trimmed();
    copy.name = Edit2->text().trimmed();
    copy.code = Edit3->text().trimmed();
    copy.type = Edit4->text().trimmed();
    copy.area = Edit5->text().trimmed();
    copy.place = Edit6->text().trimmed();
    if (!Edit7->text().trimmed().isEmpty())
        copy.price = Money::parse(Edit7->text());
    copy.actor = Edit8->text().trimmed();
    copy.director = Edit9->text().trimmed();
    copy.entered = DateTimePicker1->date();
    copy.supplier = Edit11->text().trimmed();
    copy.description = Memo1->toPlainText();
    copy.picture = m_box->picture();
    return copy;
}

// Checks run in order: required fields, a numeric price, then a known type. Edit mode then updates
// the record; Add mode asks about a duplicate name, reads the series count and adds.
void TfrmBorrowAddEdit::saveClick()
{
    RentalCopy copy = formCopy();
    if (!ui::guarded(this, [&] { RentalGoods::checkRequired(copy); }))
        return;
    // Text such as "12.5a" is not blank but leaves the price unset, so the price box is selected
    // for correction.
    if (!Edit7->text().trimmed().isEmpty() && !copy.price) {
        ui::Prompts::warning(this, QStringLiteral("商品价格必须是数字！"));
        Edit7->selectAll();
        Edit7->setFocus();
        return;
    }
    Db &db = m_ctx.db();
    if (!ui::guardedFocus(this, [&] { RentalGoods::checkType(db, copy.type); }))
        return;
    if (m_mode == Mode::Edit) {
        if (!ui::guarded(this, [&] { RentalGoods::update(db, m_ctx.operatorName(), m_id, copy); }))
            return;
        m_storedAny = true;
        ui::Prompts::warning(this, QStringLiteral("商品资料修改成功！"));
        accept();
        return;
    }
    // A duplicate name only asks; answering no returns to the name without saving.
    bool sameName = false;
    if (!ui::guarded(this, [&] { sameName = RentalGoods::nameExists(db, copy.name); }))
        return;
    if (sameName && !ui::Prompts::question(this, QStringLiteral("已经存在相同的书名！是否继续录入？"), QStringLiteral("提示"))) {
        Edit2->setFocus();
        return;
    }
    // A count of 0 means a single copy. With the box ticked, an empty box or "0" gives 0 and is
    // refused, so the count is 1 to 9999.
    int series = 0;
    if (CheckBox1->isChecked()) {
        series = Edit12->text().trimmed().toInt();
        if (series < 1) {
            ui::Prompts::warning(this, QStringLiteral("您选择了连续剧或批量入库，请输入集数或套数！"));
            Edit12->setFocus();
            return;
        }
    }
    if (!ui::guarded(this, [&] { RentalGoods::add(db, m_ctx.operatorName(), copy, series); }))
        return;
    m_storedAny = true;
    // Continuing refreshes the recent-ten grid and starts a blank copy with the series entry
    // cleared; otherwise the dialog closes accepted.
    if (ui::Prompts::question(this, QStringLiteral("商品入库成功！是否继续添加？"))) {
        showRecentTen();
        newCopy();
        CheckBox1->setChecked(false);
        Edit12->clear();
    } else {
        accept();
    }
}

void TfrmBorrowAddEdit::choosePictureClick()
{
    m_box->choosePicture();
}

void TfrmBorrowAddEdit::clearPictureClick()
{
    m_box->clearPicture();
}

void TfrmBorrowAddEdit::copySelectedClick()
{
    // An empty grid has no current row to copy.
    if (DBGrid1->isEmpty())
        return;
    // Everything except the number is taken from the selected row.
    loadCopy(RentalCopy::fromRow(DBGrid1->currentValues()), false);
}

void TfrmBorrowAddEdit::searchLower()
{
    const Dialect &dialect = m_ctx.db().dialect();
    // The lower grid is filtered on number, name code and name, each condition built by
    // GoodsConditions::like for the database's dialect.
    m_box->searchLower({QStringLiteral("商品编号"), QStringLiteral("名称拼音"), QStringLiteral("商品名称")},
                       [&](const QString &column, const QString &text) {
                           return goods::GoodsConditions::like(dialect, column, text);
                       });
}

void TfrmBorrowAddEdit::advancedSearch()
{
    m_box->advancedSearch();
}

} // namespace lanxi::goods
