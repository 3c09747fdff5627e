/*
 * Runs the dialog that adds sale-stock articles one after another, or edits the one with id m_id,
 * and stores them through SaleStock. The constructor builds the form, hands the picture, search
 * box, lower grid and save/cancel buttons to a GoodsEntryBox with the save, copy and search
 * actions, and wires Enter, double-click and focus-out handling. Each non-spontaneous show clears
 * the search, lists the recent articles and loads either a fresh article or the stored one.
 * saveClick reads the form back through formArticle, checks and writes it, and in Add mode can
 * start the next blank article. m_code and m_supplier carry values that have no edit of their own
 * from loading to saving.
 */
#include "sales/TfrmSellAddEdit.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ShopSettings.h"
#include "goods/NameCode.h"
#include "goods/TfrmSelectArea.h"
#include "goods/TfrmSelectCbs.h"
#include "goods/TfrmSelectType.h"
#include "goods/TfrmSelectWhere.h"
#include "goods/TfrmSetNumWid.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::sales {

namespace {

// Table name shared by the entry box and by the contains condition built in searchLower.
const QString table = QStringLiteral("销售商品");
// Searchable columns handed to GoodsEntryBox as FindFields, grouped as text, number and date
// columns.
const QStringList findText{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"),
                           QStringLiteral("区域类型"), QStringLiteral("存放位置"), QStringLiteral("主演"),
                           QStringLiteral("导演"),     QStringLiteral("供货商"),   QStringLiteral("内容简介"),
                           QStringLiteral("操作员")};
const QStringList findNumber{QStringLiteral("库存总量"), QStringLiteral("采购价格"), QStringLiteral("销售价格"),
                             QStringLiteral("会员售价"), QStringLiteral("销售折扣"), QStringLiteral("批发折扣")};
const QStringList findDate{QStringLiteral("进货日期")};

} // namespace

TfrmSellAddEdit::TfrmSellAddEdit(AppContext &ctx, Mode mode, qint64 id, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode), m_id(id)
{
    setObjectName(QStringLiteral("frmSellAddEdit"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("添加销售商品信息") : QStringLiteral("修改销售商品信息"));

    auto *form = new QGroupBox(QStringLiteral("销售信息"), this);
    // Pointers to the member pointers, so one loop fills Edit1 to Edit15; index i gets the object
    // name "Edit" followed by i + 1.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8,
                           &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15};
    for (int i = 0; i < int(std::size(edits)); ++i)
        *edits[i] = ui::lineEdit(form, QStringLiteral("Edit%1").arg(i + 1).toLatin1().constData());
    SpeedButton1 = new QToolButton(form);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAccessibleName(QStringLiteral("选择出版社"));
    DateTimePicker1 = new QDateEdit(form);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    Memo1 = new QPlainTextEdit(form);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(60);
    BitBtn7 = ui::button(form, "BitBtn7", QStringLiteral("自动获取编号"));
    BitBtn8 = ui::button(form, "BitBtn8", QStringLiteral("设置编号宽度和编号值"));

    auto *grid = new QGridLayout(form);
    ui::addRow(grid, 0, QStringLiteral("商品编号："), Edit1);
    grid->addWidget(BitBtn7, 0, 2);
    grid->addWidget(BitBtn8, 0, 3);
    ui::addRow(grid, 1, QStringLiteral("商品名称："), Edit2);
    ui::addRow(grid, 2, QStringLiteral("商品类型："), Edit3);
    ui::addRow(grid, 3, QStringLiteral("区域类型："), Edit4);
    ui::addRow(grid, 4, QStringLiteral("存放位置："), Edit5);
    ui::addRow(grid, 5, QStringLiteral("库存总量："), Edit6);
    ui::addRow(grid, 6, QStringLiteral("定    价："), Edit7, QStringLiteral("元"));
    ui::addRow(grid, 7, QStringLiteral("会员售价："), Edit8, QStringLiteral("元"));
    ui::addRow(grid, 8, QStringLiteral("进货折扣："), Edit9);
    ui::addRow(grid, 9, QStringLiteral("进货价格："), Edit10, QStringLiteral("元"));
    ui::addRow(grid, 10, QStringLiteral("销售折扣："), Edit11);
    ui::addRow(grid, 11, QStringLiteral("批发折扣："), Edit12);
    ui::addRow(grid, 12, QStringLiteral("导演/作者："), Edit13);
    ui::addRow(grid, 13, QStringLiteral("主要人物："), Edit14);
    ui::addRow(grid, 14, QStringLiteral("出版社："), Edit15);
    grid->addWidget(SpeedButton1, 14, 3);
    ui::addRow(grid, 15, QStringLiteral("登记日期："), DateTimePicker1);
    ui::addRow(grid, 16, QStringLiteral("内容简介："), Memo1);

    // Columns of the lower grid, in display order.
    QVector<GridColumn> columns;
    for (const char *f : {"商品编号", "商品名称", "商品类型", "库存总量", "销售价格", "会员售价", "区域类型", "存放位置", "导演",
                          "主演"})
        columns << GridColumn(QString::fromUtf8(f));
    // The dialog owns the box through m_box. The three lambdas follow the Actions order: save,
    // copy the selected row, search.
    m_box = std::make_unique<goods::GoodsEntryBox>(
        ctx, this, form, table, columns, "Edit16", goods::GoodsEntryBox::FindFields{findText, findNumber, findDate},
        goods::GoodsEntryBox::Actions{[this] { saveClick(); }, [this] { copySelectedClick(); }, [this] { searchLower(); }});
    // The named members only point at widgets the box created, so the rest of the dialog can
    // address them by their field names.
    Image1 = m_box->image;
    BitBtn3 = m_box->choosePictureButton;
    BitBtn4 = m_box->clearPictureButton;
    Edit16 = m_box->search;
    BitBtn6 = m_box->advancedButton;
    BitBtn5 = m_box->copyButton;
    DBGrid2 = m_box->grid;
    BitBtn1 = m_box->saveButton;
    BitBtn2 = m_box->cancelButton;

    connect(BitBtn7, &QPushButton::clicked, this, &TfrmSellAddEdit::autoNumberClick);
    connect(BitBtn8, &QPushButton::clicked, this, &TfrmSellAddEdit::numberSettingsClick);
    // The publisher pick-list writes its choice into Edit15.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        goods::TfrmSelectCbs list(m_ctx.db(), this);
        ui::PickList::pickInto(list, Edit15);
    });
    // m_code follows the trimmed name as typed. loadArticle sets Edit2 first and then overwrites
    // m_code with the stored code, so a loaded or copied article keeps its own code.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &name) { m_code = goods::NameCode::of(name.trimmed()); });
    // Enter is wired on Edit1 to Edit14 only; Enter in Edit15 triggers no handler here.
    for (QLineEdit *field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12,
                             Edit13, Edit14})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { enterPressed(field); });
    // The filter catches the double-click on Edit1 and the focus-out of Edit9.
    Edit1->installEventFilter(this);
    Edit9->installEventFilter(this);
}

bool TfrmSellAddEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click fetches the next automatic number and is consumed, so the edit never
    // receives it.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        autoNumberClick();
        return true;
    }
    // Focus-outs while the dialog is hidden are ignored, so closing the dialog does not recompute
    // the price.
    if (watched == Edit9 && event->type() == QEvent::FocusOut && isVisible()) {
        // Leaving the field, not the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            purchaseDiscountLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// Enter on type, area or place opens the matching pick-list and also passes the field that
// follows. Edit10 jumps to Edit11. Every other field moves to the next entry of order; order omits
// Edit10, so Enter in Edit9 skips the price and goes to Edit11. Edit15 is last and has no next
// field.
void TfrmSellAddEdit::enterPressed(QLineEdit *field)
{
    Db &db = m_ctx.db();
    if (field == Edit3) {
        goods::TfrmSelectType list(db, this);
        ui::PickList::pickInto(list, Edit3, Edit4);
    } else if (field == Edit4) {
        goods::TfrmSelectArea list(db, this);
        ui::PickList::pickInto(list, Edit4, Edit5);
    } else if (field == Edit5) {
        goods::TfrmSelectWhere list(db, this);
        ui::PickList::pickInto(list, Edit5, Edit6);
    } else if (field == Edit10) {
        Edit11->setFocus();
    } else {
        const QList<QLineEdit *> order{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                                       Edit8, Edit9, Edit11, Edit12, Edit13, Edit14, Edit15};
        const int i = int(order.indexOf(field));
        if (i >= 0 && i + 1 < order.size())
            order[i + 1]->setFocus();
    }
}

// Spontaneous shows, such as restoring a minimized window, return early so the form is not reset
// under the user.
void TfrmSellAddEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Edit16->clear();
    showRecentTen();
    if (m_mode == Mode::Add) {
        newArticle();
        return;
    }
    std::optional<SaleArticle> article;
    // When guarded reports failure, the dialog returns without loading anything.
    if (!ui::guarded(this, [&] { article = SaleStock::find(m_ctx.db(), m_id); }))
        return;
    // The article was deleted since the catalogue listed it; the form stays unloaded.
    if (!article) {
        ui::Prompts::error(this, QStringLiteral("该商品已不存在！"));
        return;
    }
    loadArticle(*article, true);
}

void TfrmSellAddEdit::showRecentTen()
{
    m_box->showRecentTen();
}

void TfrmSellAddEdit::newArticle()
{
    // withNumber is true, so the number and supplier are also reset to those of the fresh article
    // dated today.
    loadArticle(SaleArticle::fresh(Clock::today()), true);
    Edit1->setFocus();
}

// With withNumber false, Edit1 and m_supplier keep their values. copySelectedClick relies on this
// so a copied row does not take over another article's number. An invalid stored date shows as
// today.
void TfrmSellAddEdit::loadArticle(const SaleArticle &a, bool withNumber)
{
    if (withNumber) {
        Edit1->setText(a.number);
        m_supplier = a.supplier;
    }
    Edit2->setText(a.name);
    m_code = a.code;
    Edit3->setText(a.type);
    Edit4->setText(a.area);
    Edit5->setText(a.place);
    Edit6->setText(a.stock);
    Edit7->setText(a.listPrice);
    Edit8->setText(a.memberPrice);
    Edit9->setText(a.purchaseDiscount);
    Edit10->setText(a.purchasePrice);
    Edit11->setText(a.saleDiscount);
    Edit12->setText(a.wholesaleDiscount);
    Edit13->setText(a.director);
    Edit14->setText(a.actor);
    Edit15->setText(a.publisher);
    DateTimePicker1->setDate(a.entered.isValid() ? a.entered : Clock::today());
    Memo1->setPlainText(a.description);
    m_box->setPicture(a.picture);
}

// This is the reverse of loadArticle. Figures stay as text, and SaleStock::checkForSave in
// saveClick validates them.
SaleArticle TfrmSellAddEdit::formArticle() const
{
    SaleArticle a;
    a.number = Edit1->text();
    a.name = Edit2->text();
    a.code = m_code;
    a.type = Edit3->text();
    a.area = Edit4->text();
    a.place = Edit5->text();
    a.stock = Edit6->text();
    a.listPrice = Edit7->text();
    a.memberPrice = Edit8->text();
    a.purchaseDiscount = Edit9->text();
    a.purchasePrice = Edit10->text();
    a.saleDiscount = Edit11->text();
    a.wholesaleDiscount = Edit12->text();
    a.director = Edit13->text();
    a.actor = Edit14->text();
    a.publisher = Edit15->text();
    a.supplier = m_supplier;
    a.entered = DateTimePicker1->date();
    a.description = Memo1->toPlainText();
    a.picture = m_box->picture();
    return a;
}

// m_checkingDiscount makes a call that arrives while a check is running return at once. Edit10
// changes only when purchasePrice returns a value; otherwise the typed price stays.
void TfrmSellAddEdit::purchaseDiscountLeft()
{
    if (m_checkingDiscount)
        return;
    m_checkingDiscount = true;
    ui::guardedFocus(this, [this] {
        if (const std::optional<QString> price = SaleStock::purchasePrice(Edit7->text(), Edit9->text()))
            Edit10->setText(*price);
    });
    m_checkingDiscount = false;
}

// When nextNumber returns nothing, Edit1 keeps its text.
void TfrmSellAddEdit::autoNumberClick()
{
    ui::guarded(this, [this] {
        if (const std::optional<QString> number = GoodsNumbering::nextNumber(m_ctx.db()))
            Edit1->setText(*number);
    });
}

void TfrmSellAddEdit::numberSettingsClick()
{
    goods::TfrmSetNumWid window(m_ctx.db(), this);
    ui::ModalRunner::exec(window);
}

// The check runs before any database write; if it fails, the dialog stays open. m_storedAny is set
// right after a successful write, so the catalogue reloads even if the user later cancels. In Add
// mode, answering yes refreshes the recent list and starts a blank article. m_supplier is cleared,
// and newArticle then sets it from the fresh article.
void TfrmSellAddEdit::saveClick()
{
    const SaleArticle article = formArticle();
    if (!ui::guardedFocus(this, [&] { SaleStock::checkForSave(article); }))
        return;
    Db &db = m_ctx.db();
    if (m_mode == Mode::Edit) {
        if (!ui::guarded(this, [&] { SaleStock::update(db, m_ctx.operatorName(), m_id, article); }))
            return;
        m_storedAny = true;
        ui::Prompts::information(this, QStringLiteral("商品信息修改完成！"));
        accept();
        return;
    }
    if (!ui::guarded(this, [&] { SaleStock::add(db, m_ctx.operatorName(), article); }))
        return;
    m_storedAny = true;
    if (!ui::Prompts::question(this, QStringLiteral("新商品添加完成！是否继续添加？"))) {
        accept();
        return;
    }
    showRecentTen();
    m_supplier.clear();
    newArticle();
}

void TfrmSellAddEdit::choosePictureClick()
{
    m_box->choosePicture();
}

void TfrmSellAddEdit::clearPictureClick()
{
    m_box->clearPicture();
}

// With an empty grid nothing happens. Otherwise the current row fills every field except the
// number and the supplier.
void TfrmSellAddEdit::copySelectedClick()
{
    if (DBGrid2->isEmpty())
        return;
    loadArticle(SaleArticle::fromRow(DBGrid2->currentValues()), false);
}

// Searches the goods number, the name and the name initials. For each column, the dialect builds a
// contains condition on the table, with the column name quoted.
void TfrmSellAddEdit::searchLower()
{
    const Dialect &dialect = m_ctx.db().dialect();
    m_box->searchLower({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("名称拼音")},
                       [&](const QString &column, const QString &text) {
                           return dialect.contains(table, QStringLiteral("rowid"), column, Dialect::quote(column), text);
                       });
}

void TfrmSellAddEdit::advancedSearch()
{
    m_box->advancedSearch();
}

} // namespace lanxi::sales
