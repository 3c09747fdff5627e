/*
 * Dialog that books a customer return against one earlier sale line. 选择退货商品 runs the TfrmCusBackIf
 * search dialog and loads the matches into the grid of the chosen return type: DBGrid1 for walk-in
 * sales, DBGrid2 for member sales. Only that grid is shown. 确定退货, or activating a row, takes the
 * current line and has CustomerReturns check the typed quantity. It then asks the user to confirm
 * the refund worked out for that quantity, books the return and closes the dialog.
 */
#include "stock/TfrmCusBack.h"
#include "core/AppContext.h"
#include "stock/TfrmCusBackIf.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::stock {

using stock::ReturnType;

namespace {

// Money columns share one shape: the field name converted from a UTF-8 literal, an optional title,
// no footer and the trailing setting 2.
GridColumn amount(const char *field, const QString &title = {})
{
    return {QString::fromUtf8(field), title, FooterKind::None, {}, 2};
}

QVector<GridColumn> walkInColumns()
{
    // Walk-in lines have no card, member name, member discount or member price columns;
    // memberColumns adds those.
    return {{QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, amount("定价"),
            {QStringLiteral("折扣")},     {QStringLiteral("数量")},     amount("合计"),
            {QStringLiteral("销售日期")}, {QStringLiteral("操作员")}};
}

QVector<GridColumn> memberColumns()
{
    // This 折扣 is titled 零售折扣, to tell it apart from 会员折扣 in the same grid.
    return {{QStringLiteral("会员卡号")}, {QStringLiteral("会员姓名")}, {QStringLiteral("商品编号")},
            {QStringLiteral("商品名称")}, amount("定价"),                {QStringLiteral("会员折扣")},
            {QStringLiteral("折扣"), QStringLiteral("零售折扣")},        amount("会员价"),
            {QStringLiteral("数量")},     amount("合计"),                {QStringLiteral("销售日期")},
            {QStringLiteral("操作员")}};
}

} // namespace

TfrmCusBack::TfrmCusBack(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx.db(), ctx.session)
{
    setObjectName(QStringLiteral("frmCusBack"));
    setWindowTitle(QStringLiteral("顾客退货"));

    // Both radio buttons have the group box as parent, so Qt's auto-exclusivity unchecks one when
    // the other is checked.
    auto *types = new QGroupBox(QStringLiteral("退货类型"), this);
    types->setObjectName(QStringLiteral("GroupBox1"));
    RadioButton1 = new QRadioButton(QStringLiteral("零售退货"), types);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("会员退货"), types);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto *typeRow = new QHBoxLayout(types);
    typeRow->addWidget(RadioButton1);
    typeRow->addWidget(RadioButton2);
    typeRow->addStretch();

    // Both grids are built and laid out here; typeChanged hides the one not in use.
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setAccessibleName(QStringLiteral("零售退货"));
    DBGrid1->setColumns(walkInColumns());
    DBGrid2 = new ui::DataGrid(ctx.db(), this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->view()->setAccessibleName(QStringLiteral("会员退货"));
    DBGrid2->setColumns(memberColumns());

    Edit1 = ui::lineEdit(this, "Edit1");
    // The return quantity starts at 1.
    Edit1->setText(QStringLiteral("1"));
    Button1 = ui::button(this, "Button1", QStringLiteral("选择退货商品"));
    Button2 = ui::button(this, "Button2", QStringLiteral("确定退货"));
    Button3 = ui::button(this, "Button3", QStringLiteral("关闭返回"), ui::ButtonRole::Cancel);
    // The search dialog is made once as a child and reused for every search.
    frmCusBackIf = new TfrmCusBackIf(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ui::caption(QStringLiteral("退货数量："), Edit1));
    bottom->addWidget(Edit1);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(types);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);

    // Only RadioButton1's toggled signal is connected; because the two buttons are exclusive, it
    // fires whichever one the user picks.
    connect(RadioButton1, &QRadioButton::toggled, this, &TfrmCusBack::typeChanged);
    connect(Button1, &QPushButton::clicked, this, &TfrmCusBack::chooseLines);
    connect(Button2, &QPushButton::clicked, this, &TfrmCusBack::returnLine);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row in either grid does the same as 确定退货.
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, &TfrmCusBack::returnLine);
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, &TfrmCusBack::returnLine);
    resize(900, 560);
}

void TfrmCusBack::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for resets the form. A spontaneous show, such as a restore from
    // minimized, keeps the lines already found.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCusBack::FormShow()
{
    // setChecked does not emit toggled when the button is already checked, so typeChanged is
    // called directly to set which grid is visible.
    RadioButton1->setChecked(true);
    typeChanged();
    DBGrid1->clear();
    DBGrid2->clear();
}

ReturnType TfrmCusBack::returnType() const
{
    // Anything other than a checked 会员退货 counts as a walk-in return.
    return RadioButton2->isChecked() ? ReturnType::Member : ReturnType::WalkIn;
}

ui::DataGrid *TfrmCusBack::gridOf(ReturnType type) const
{
    return type == ReturnType::Member ? DBGrid2 : DBGrid1;
}

void TfrmCusBack::typeChanged()
{
    const bool member = returnType() == ReturnType::Member;
    DBGrid1->setVisible(!member);
    DBGrid2->setVisible(member);
}

void TfrmCusBack::chooseLines()
{
    ui::ModalRunner::exec(*frmCusBackIf);
    // Both grids are emptied before searching, so lines of the other type never remain behind.
    DBGrid1->clear();
    DBGrid2->clear();
    const ReturnType type = returnType();
    std::optional<GridQuery> query;
    // A search rejected through guarded, or one that yields no query, leaves both grids empty.
    if (!ui::guarded(this, [&] { query = m_logic.search(type, frmCusBackIf->field(), frmCusBackIf->value(),
                                                        frmCusBackIf->date()); })
        || !query)
        return;
    // A search that fails leaves the grids empty without a message.
    try {
        gridOf(type)->setQuery(*query);
    } catch (const DbError &) {
        gridOf(type)->clear();
    }
}

void TfrmCusBack::returnLine()
{
    const ReturnType type = returnType();
    ui::DataGrid *grid = gridOf(type);
    // An inactive model means no search has loaded this grid yet. An empty grid, or one with no
    // current row, has nothing to return.
    if (!grid->model()->isActive()) {
        ui::Prompts::warning(this, QStringLiteral("请选择退货商品！"), QStringLiteral("提示"));
        return;
    }
    if (grid->isEmpty() || grid->currentRow() < 0) {
        ui::Prompts::warning(this, QStringLiteral("没有可退货商品！"), QStringLiteral("提示"));
        return;
    }
    const QVariantMap line = grid->currentValues();
    std::optional<qint64> quantity;
    // The return goes no further unless checkQuantity turns Edit1's text into a quantity for this
    // line.
    if (!ui::guardedFocus(this, [&] { quantity = m_logic.checkQuantity(type, line, Edit1->text()); }) || !quantity)
        return;
    // The refund is worked out before the question, so the prompt shows the amount for this line
    // and quantity.
    const Money refund = stock::CustomerReturns::amount(type, line, *quantity);
    if (!ui::Prompts::question(this, stock::CustomerReturns::question(*quantity, refund), QStringLiteral("提示")))
        return;
    // book runs only after the user agrees; if it fails, the dialog stays open.
    if (!ui::guardedFocus(this, [&] { m_logic.book(type, line, *quantity); }))
        return;
    ui::Prompts::information(this, QStringLiteral("顾客退货成功！"), QStringLiteral("提示"));
    // The dialog closes after one booked return. A further return starts over, because FormShow
    // resets the form on the next show.
    accept();
}

} // namespace lanxi::stock
