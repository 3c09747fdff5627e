/*
 * Shows the member catalogue through the shared catalogue window and places three tabs of the
 * selected member's sale, rental and return history under its grid. customerSetup decides the
 * table, columns, category tree, quick find and search fields, and historyTabs pairs each tab
 * caption with a history kind and its columns. Tab i of PageControl1 is always grid m_history[i].
 * Changing the current row or the current tab reloads only the visible history grid. The toolbar
 * commands open the add/edit dialog, delete through MemberAccounts after its check and a
 * confirmation, filter by birthday or by one exact field value, print, export, and clear one
 * amount for every member.
 */
#include "members/TfrmCustomer.h"
#include "core/AppContext.h"
#include "members/BirthdayPrompt.h"
#include "members/BirthdayReminder.h"
#include "members/MemberAccounts.h"
#include "members/MemberLookup.h"
#include "members/TfrmCustomerAddEdit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportColumns.h"
#include "ui/ShowError.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::members {

namespace {

// The setup is rebuilt on each call. keyField names the card-number column, and every command
// below treats currentKey() as a card number.
ui::CatalogueSetup customerSetup()
{
    ui::CatalogueSetup s;
    s.objectName = QStringLiteral("frmCustomer");
    s.caption = QStringLiteral("会员资料管理");
    s.table = QStringLiteral("会员管理");
    s.selectList = members::shownColumns();
    s.keyField = QStringLiteral("会员卡号");
    s.defaultOrder = QStringLiteral("会员卡号");
    // The money columns carry a trailing 2 and the count and points columns don't. The 状态 footer
    // shows the fixed text 合计, and the 会员卡号 footer counts the rows.
    s.columns = {
        {QStringLiteral("状态"), {}, FooterKind::Text, QStringLiteral("合计")},
        {QStringLiteral("会员卡号"), {}, FooterKind::Count},
        {QStringLiteral("会员姓名")},
        {QStringLiteral("会员类型")},
        {QStringLiteral("会员性别")},
        {QStringLiteral("出生日期")},
        {QStringLiteral("卡内金额"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("欠帐金额"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("会员积分"), {}, FooterKind::Sum},
        {QStringLiteral("开户金额"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("有无期限")},
        {QStringLiteral("截止日期")},
        {QStringLiteral("办卡日期")},
        {QStringLiteral("联系电话")},
        {QStringLiteral("证件号码")},
        {QStringLiteral("工作单位"), QStringLiteral("住址/单位")},
        {QStringLiteral("操作员")},
    };
    s.treeRootTitle = QStringLiteral("会员类型");
    s.categoryField = QStringLiteral("会员类型");
    s.categories = NameLists::NameList::MemberTypes;
    s.quickFindCaption = QStringLiteral("输入会员卡号或姓名快速查找：");
    s.quickFindFields = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名")};
    s.notFoundMessage = QStringLiteral("未找到符合条件的会员！");
    s.pictureField = QStringLiteral("图片");
    s.findText = {"会员卡号", "会员姓名", "会员类型", "会员性别", "联系电话", "证件号码", "工作单位", "操作员", "状态"};
    s.findNumber = {"卡内金额", "欠帐金额", "会员积分", "开户金额"};
    s.findDate = {"办卡日期"};
    // findSort joins the three lists in order: nine text fields, four number fields and one date
    // field, fourteen in all.
    s.findSort = s.findText + s.findNumber + s.findDate;
    s.excelTitle = QStringLiteral("会员资料管理");
    return s;
}

// The three history tabs: caption, rows, columns.
struct HistoryTab {
    QString caption;
    // Selects which history historyQuery builds for this tab.
    members::MemberHistory rows;
    QVector<GridColumn> columns;
};

// The order matters because the constructor and loadHistory index this vector by tab number, so
// entry i must stay the tab at index i.
QVector<HistoryTab> historyTabs()
{
    return {
        {QStringLiteral("会员销售记录"), members::MemberHistory::Sales,
         {{"会员卡号"}, {"会员姓名", {}, FooterKind::Count}, {"商品编号"}, {"商品名称"}, {"定价", {}, FooterKind::None, {}, 2},
          {"会员折扣"}, {"折扣", QStringLiteral("零售折扣")}, {"会员价", {}, FooterKind::None, {}, 2},
          {"数量", {}, FooterKind::Sum}, {"合计", {}, FooterKind::Sum, {}, 2}, {"付款方式"}, {"销售日期"}, {"时间"},
          {"操作员"}}},
        {QStringLiteral("会员租赁记录"), members::MemberHistory::Rentals,
         {{"会员卡号"}, {"会员姓名", {}, FooterKind::Count}, {"商品编号"}, {"商品名称"}, {"租出日期"}, {"时间"}, {"应还日期"},
          {"押金", {}, FooterKind::Sum, {}, 2}, {"租金", {}, FooterKind::None, {}, 2}, {"付款方式"}, {"操作员"}}},
        {QStringLiteral("会员归还记录"), members::MemberHistory::Returns,
         {{"会员卡号"}, {"会员姓名", {}, FooterKind::Count}, {"商品编号"}, {"商品名称"},
          {"应收租金", {}, FooterKind::Sum, {}, 2}, {"退还押金", {}, FooterKind::Sum, {}, 2}, {"租出日期"}, {"归还日期"},
          {"时间"}, {"付款方式"}, {"操作员"}}},
    };
}

} // namespace

TfrmCustomer::TfrmCustomer(AppContext &ctx, QWidget *parent)
    : ui::CatalogueWindow(ctx, customerSetup(), parent)
{
    // The second color passed is a default-constructed, invalid QColor.
    grid()->model()->setRowColors(ctx.dm.rowStripeColor, QColor());
    grid()->model()->setFieldEmphasis(QStringLiteral("状态"), Qt::red); // a lost card stands out

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QVector<HistoryTab> tabs = historyTabs();
    // The count 3 must match both the size of m_history and the number of entries historyTabs
    // returns. Adding a tab means changing all three.
    for (int i = 0; i < 3; ++i) {
        m_history[i] = new ui::DataGrid(ctx.db(), PageControl1);
        m_history[i]->setObjectName(QStringLiteral("DBGridHistory%1").arg(i + 1));
        m_history[i]->setColumns(tabs[i].columns);
        PageControl1->addTab(m_history[i], tabs[i].caption);
    }
    // The history goes under the member grid.
    if (auto *layout = qobject_cast<QVBoxLayout *>(grid()->parentWidget()->layout()))
        layout->addWidget(PageControl1, 1);
    // Switching tabs queries the newly shown tab and clears the others.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { loadHistory(); });

    addCommand("ToolButton1", QStringLiteral("登记【F3】"), Qt::Key_F3, [this] { registerClick(); });
    addCommand("ToolButton2", QStringLiteral("修改【F5】"), Qt::Key_F5, [this] { editClick(); });
    addCommand("ToolButton3", QStringLiteral("删除【F6】"), Qt::Key_F6, [this] { deleteClick(); });
    addCommand("ToolButton4", QStringLiteral("查询【F7】"), Qt::Key_F7, [this] { conditionSearch(); });
    addCommand("ToolButton5", QStringLiteral("生日提醒"), 0, [this] { birthdayClick(); });
    addCommand("ToolButton6", QStringLiteral("显示全部"), 0, [this] { showAll(); });
    addCommand("ToolButton7", QStringLiteral("Excel"), 0, [this] { exportExcel(); });
    addCommand("ToolButton8", QStringLiteral("报表【F8】"), Qt::Key_F8, [this] { reportClick(); });
    // The 数据清零 button does nothing when clicked itself. Its menu holds the three clear actions,
    // and each passes its menu index (0 points, 1 debts, 2 balances) to clearClick.
    QPushButton *clear = addCommand("ToolButton9", QStringLiteral("数据清零"), 0, [] {});
    auto *clearMenu = new QMenu(clear);
    const char *clearItems[] = {"会员积分清零", "欠账金额清零", "卡内金额清零"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = clearMenu->addAction(QString::fromUtf8(clearItems[i]));
        a->setObjectName(QString::fromUtf8(clearItems[i]));
        // i is captured by value, so each action keeps its own index.
        connect(a, &QAction::triggered, this, [this, i] { clearClick(i); });
    }
    clear->setMenu(clearMenu);
    addCommand("ToolButton10", QStringLiteral("退出【F9】"), Qt::Key_F9, [this] { close(); });

    // Pop-up queries on the grid.
    auto *byCard = new QAction(QStringLiteral("按会员编号查询"), this);
    auto *byName = new QAction(QStringLiteral("按会员姓名查询"), this);
    connect(byCard, &QAction::triggered, this, [this] { findByClick(QStringLiteral("会员卡号"), QStringLiteral("请输入会员卡号:     ")); });
    connect(byName, &QAction::triggered, this, [this] { findByClick(QStringLiteral("会员姓名"), QStringLiteral("请输入会员姓名:     ")); });
    grid()->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->view()->addActions({byCard, byName});
    // Activating a row opens the editor only while the edit command is enabled, so a double-click
    // follows setEditingEnabled.
    connect(grid(), &ui::DataGrid::rowActivated, this, [this] {
        if (command(QStringLiteral("修改【F5】"))->isEnabled())
            editClick();
    });
}

// Commands are looked up by caption text, so these strings must match the addCommand captions
// exactly, including the bracketed keys.
void TfrmCustomer::setEditingEnabled(bool on)
{
    for (const char *c : {"登记【F3】", "修改【F5】", "删除【F6】", "数据清零"})
        command(QString::fromUtf8(c))->setEnabled(on);
}

void TfrmCustomer::currentRowChanged(int row)
{
    ui::CatalogueWindow::currentRowChanged(row);
    loadHistory();
}

// Clears every grid except the current tab's, and that one too when no row is selected. It then
// queries only the current tab. tab is -1 when the tab widget has no current page.
void TfrmCustomer::loadHistory()
{
    const int tab = PageControl1->currentIndex();
    const QVariant card = currentKey();
    for (int i = 0; i < 3; ++i)
        if (i != tab || !card.isValid())
            m_history[i]->clear();
    if (!card.isValid() || tab < 0)
        return;
    const members::MemberHistory rows = historyTabs()[tab].rows;
    // The query runs inside ui::guarded, as every database call in this window does, and its
    // result is not checked.
    ui::guarded(this, [&] { m_history[tab]->setQuery(members::historyQuery(rows, card.toString())); });
}

void TfrmCustomer::registerClick()
{
    // The dialog is run modally. After a save, the grid is refreshed and moved onto the saved
    // card, so the new or edited member is selected.
    TfrmCustomerAddEdit w(context(), this);
    ui::ModalRunner::exec(w);
    if (w.saved) {
        grid()->refresh();
        grid()->locate(QStringLiteral("会员卡号"), w.savedCard());
    }
}

// Needs the session's edit permission. The grid is refreshed after the dialog whether or not
// anything was saved, and also when startEdit fails and no dialog is shown.
void TfrmCustomer::editClick()
{
    if (!context().session.修改会员资料) {
        ui::Prompts::error(this, QStringLiteral("您没有修改会员记录的权限！"));
        return;
    }
    const QVariant card = currentKey();
    if (!card.isValid())
        return;
    TfrmCustomerAddEdit w(context(), this);
    if (w.startEdit(card.toString()))
        ui::ModalRunner::exec(w);
    grid()->refresh();
}

// The steps run in this order: permission, selection, checkDeletable (a refusal stops before any
// question), confirmation, then delete. The grid refreshes only after a successful delete.
void TfrmCustomer::deleteClick()
{
    if (!context().session.删除会员) {
        ui::Prompts::error(this, QStringLiteral("您没有删除会员记录的权限！"));
        return;
    }
    const QVariant card = currentKey();
    if (!card.isValid())
        return;
    members::MemberAccounts accounts(context().db(), context().session);
    if (!ui::guarded(this, [&] { accounts.checkDeletable(card.toString()); }))
        return;
    if (!ui::Prompts::question(this, QStringLiteral("确实要删除当前会员记录吗？")))
        return;
    if (ui::guarded(this, [&] { accounts.deleteMember(card.toString()); }))
        grid()->refresh();
}

int TfrmCustomer::showBirthdays(int days)
{
    QVariantList params;
    // condition builds the WHERE text for the database's dialect and fills params with its bound
    // values. The count returned is the model's total rows after this filter.
    const QString where = BirthdayReminder::condition(context().db().dialect(), days, &params);
    showWhere(where, params);
    return grid()->model()->totalRows();
}

void TfrmCustomer::birthdayClick()
{
    // ask gets showBirthdays as its callback: it passes a day count and receives the number of
    // members listed.
    BirthdayReminder::ask(this, [this](int days) { return showBirthdays(days); });
}

void TfrmCustomer::reportClick()
{
    // Each pair gives a grid field and the caption it is printed under.
    ui::printReport(this, *grid()->model(),
                    {{QStringLiteral("会员卡号"), QStringLiteral("会员卡号")},
                     {QStringLiteral("会员姓名"), QStringLiteral("姓名")},
                     {QStringLiteral("会员类型"), QStringLiteral("类型")},
                     {QStringLiteral("会员性别"), QStringLiteral("性别")},
                     {QStringLiteral("卡内金额"), QStringLiteral("卡内金额")},
                     {QStringLiteral("办卡日期"), QStringLiteral("办卡日期")},
                     {QStringLiteral("状态"), QStringLiteral("状态")},
                     {QStringLiteral("工作单位"), QStringLiteral("工作单位")}},
                    QStringLiteral("会员资料管理"));
}

void TfrmCustomer::clearClick(int field)
{
    using F = members::MemberAccounts::ClearField;
    // Maps the menu index: 0 gives Points, 1 gives Debts, and any other value gives Balances.
    const F which = field == 0 ? F::Points : field == 1 ? F::Debts : F::Balances;
    if (!ui::Prompts::question(this, members::MemberAccounts::clearQuestion(which)))
        return;
    // After a successful clearAll, showAll reloads the unfiltered list so the cleared amounts
    // show.
    if (ui::guarded(this, [&] { members::MemberAccounts(context().db(), context().session).clearAll(which); }))
        showAll();
}

void TfrmCustomer::findByClick(const QString &field, const QString &prompt)
{
    // A cancelled or empty input does nothing. Otherwise the field is quoted for the dialect and
    // the typed text is bound as the only parameter. The match is exact, so typing 张三 for 会员姓名
    // lists only members whose name is exactly 张三.
    const auto typed = ui::Prompts::textInput(this, QStringLiteral("查询"), prompt);
    if (!typed || typed->isEmpty())
        return;
    showWhere(Dialect::quote(field) + QStringLiteral(" = ?"), {*typed});
}

} // namespace lanxi::members
