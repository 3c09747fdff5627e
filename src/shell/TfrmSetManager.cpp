/*
 * An operator administration dialog: a list of operator names, the name and password fields, and a
 * grid of rights check boxes built from the rightCheckBoxes table. reload fills the list from
 * Operators::names and showOperator ticks the boxes from that operator's rights map, which is
 * keyed by each box's column name. setState switches between Browse, Adding and Editing, enabling
 * either the list and add/edit/delete or the fields and save/cancel. saveClick gathers every box
 * into a rights map and passes it to Operators::add or update inside ui::guarded. Each group also
 * has a bold box showing whether all, some or none of its rights are ticked, and clicking it ticks
 * or clears the whole group.
 */
#include "shell/TfrmSetManager.h"
#include "core/AppContext.h"
#include "core/Operators.h"
#include "core/PasswordHash.h"
#include "ui/ShowError.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::shell {

// Each entry holds a group, a line within that group, and two texts: a box's caption and the
// rights column it stands for. Entries of one group and line must be consecutive, because the
// layout loop starts a new row whenever either changes. m_boxes is keyed by column, so a repeated
// column would keep only the later box.
const std::vector<RightCheckDef> &rightCheckBoxes()
{
    static const std::vector<RightCheckDef> boxes = {
        {"系统选项", 0, "系统设置", "系统设置"},
        {"系统选项", 0, "更改库存", "更改库存"},
        {"系统选项", 0, "更改售价|租金", "允许免单"},
        {"系统选项", 0, "硬件设置", "POS设置"},

        {"系统管理", 0, "销售商品管理", "销售商品管理"},
        {"系统管理", 0, "租赁商品管理", "租赁商品管理"},
        {"系统管理", 0, "会员资料管理", "会员资料管理"},
        {"系统管理", 0, "包月会员管理", "包月会员管理"},
        {"系统管理", 0, "收支金额管理", "收支金额管理"},
        {"系统管理", 0, "销售租赁互转", "销售租赁互转"},
        {"系统管理", 0, "查看会员密码", "查看会员密码"},
        {"系统管理", 1, "删除包月会员", "删除包月会员"},
        {"系统管理", 1, "删除会员资料", "删除会员"},
        {"系统管理", 1, "修改会员资料", "修改会员资料"},
        {"系统管理", 1, "删除销售库存", "删除销售库存"},
        {"系统管理", 1, "修改销售库存", "修改销售库存"},
        {"系统管理", 1, "删除租赁库存", "删除租赁库存"},
        {"系统管理", 1, "修改租赁库存", "修改租赁库存"},

        {"基本操作", 0, "会员销售", "会员销售"},
        {"基本操作", 0, "会员租赁", "会员租赁"},
        {"基本操作", 0, "会员归还", "会员归还"},
        {"基本操作", 0, "会员扣费", "会员扣费"},
        {"基本操作", 0, "会员登记", "会员登记"},
        {"基本操作", 0, "批发销售", "批发销售"},
        {"基本操作", 0, "商品零售", "商品零售"},
        {"基本操作", 0, "商品零租", "商品零租"},
        {"基本操作", 0, "零租归还", "零租归还"},
        {"基本操作", 1, "会员充值", "会员充值"},
        {"基本操作", 1, "会员退卡", "会员退卡"},
        {"基本操作", 1, "生日提醒", "生日提醒"},
        {"基本操作", 1, "包月开户", "包月开户"},
        {"基本操作", 1, "包月租还", "包月租还"},
        {"基本操作", 1, "挂失解挂", "挂失解挂"},
        {"基本操作", 1, "顾客退货", "顾客退货"},
        {"基本操作", 1, "采购进货", "销售进货"},
        {"基本操作", 1, "采购退货", "退回厂家"},
        {"基本操作", 2, "挂账结帐", "挂账结账"},
        {"基本操作", 2, "会员密码修改", "密码修改"},
        {"基本操作", 2, "数据导入管理", "数据导入"},
        {"基本操作", 2, "打开钱箱", "打开钱箱"},
        {"基本操作", 2, "会员预约", "会员预约"},

        {"查询报表", 0, "销售商品查询", "销售商品查询"},
        {"查询报表", 0, "租赁商品查询", "租赁商品查询"},
        {"查询报表", 0, "会员资料查询", "会员资料查询"},
        {"查询报表", 0, "会员充值查询", "会员充值查询"},
        {"查询报表", 0, "会员退卡查询", "会员退卡查询"},
        {"查询报表", 0, "库存预警查询", "库存预警查询"},
        {"查询报表", 1, "会员销售查询", "会员销售查询"},
        {"查询报表", 1, "会员租赁查询", "会员租赁查询"},
        {"查询报表", 1, "会员归还查询", "会员归还查询"},
        {"查询报表", 1, "商品零售查询", "商品零售查询"},
        {"查询报表", 1, "商品零租查询", "商品零租查询"},
        {"查询报表", 1, "零租归还查询", "零租归还查询"},
        {"查询报表", 2, "综合销售查询", "综合销售查询"},
        {"查询报表", 2, "采购进货查询", "采购进货查询"},
        {"查询报表", 2, "采购退货查询", "退回厂家查询"},
        {"查询报表", 2, "顾客退货查询", "顾客退货查询"},
        {"查询报表", 2, "会员扣费查询", "会员扣费查询"},
        {"查询报表", 2, "批发销售对帐", "批发销售查询"},

        {"今日信息", 0, "今日采购进货", "今日销售入库"},
        {"今日信息", 0, "今日采购退货", "今日采购退货"},
        {"今日信息", 0, "今日租赁入库", "今日租赁入库"},
        {"今日信息", 0, "今日顾客退货", "今日顾客退货"},
        {"今日信息", 0, "今日办卡会员", "今日办卡会员"},
        {"今日信息", 0, "今日会员退卡", "今日会员退卡"},
        {"今日信息", 1, "今日会员充值", "今日会员充值"},
        {"今日信息", 1, "今日会员扣费", "今日会员扣费"},
        {"今日信息", 1, "今日会员销售", "今日会员销售"},
        {"今日信息", 1, "今日会员租赁", "今日会员租赁"},
        {"今日信息", 1, "今日会员归还", "今日会员归还"},
        {"今日信息", 1, "今日商品零售", "今日商品零售"},
        {"今日信息", 2, "今日商品零租", "今日商品零租"},
        {"今日信息", 2, "今日零租归还", "今日零租归还"},
        {"今日信息", 2, "今日综合销售", "今日综合销售"},
        {"今日信息", 2, "今日包月开户", "今日包月开户"},
        {"今日信息", 2, "今日详细资金", "今日详细资金"},

        {"统计排行", 0, "本周销售排行", "本周销售排行"},
        {"统计排行", 0, "本月销售排行", "本月销售排行"},
        {"统计排行", 0, "全部销售排行", "全部销售排行"},
        {"统计排行", 0, "本周租赁排行", "本周租赁排行"},
        {"统计排行", 0, "本月租赁排行", "本月租赁排行"},
        {"统计排行", 0, "全部租赁排行", "全部租赁排行"},
        {"统计排行", 1, "会员销售排行", "会员销售排行"},
        {"统计排行", 1, "会员租赁排行", "会员租赁排行"},

        {"库存盘点", 0, "销售库存盘点", "销售库存盘点"},
        {"库存盘点", 0, "租赁库存盘点", "租赁库存盘点"},
        {"库存盘点", 0, "会员资料盘点", "会员资料盘点"},

        {"资金汇总", 0, "资金帐单汇总", "今日帐单汇总"},
        {"资金汇总", 0, "查看全部操作员帐单", "本月帐单汇总"},
        {"资金汇总", 0, "查看考勤日志", "任意帐单汇总"},
        {"资金汇总", 0, "利润分析", "利润分析"},

        {"系统维护", 0, "数据初始化", "数据初始化"},
        {"系统维护", 0, "数据清理", "数据清理"},
        {"系统维护", 0, "数据备份", "数据备份"},
        {"系统维护", 0, "数据恢复", "数据恢复"},
        {"系统维护", 0, "更改口令", "更改口令"},
        {"系统维护", 0, "查看使用帮助", "查看使用帮助"},
        {"系统维护", 0, "分类统计", "分类统计"},
    };
    // The function-local static is built once, on the first call.
    return boxes;
}

namespace {

QPushButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmSetManager::TfrmSetManager(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSetManager"));
    setWindowTitle(QStringLiteral("管理员设置"));

    BtnAdd = toolButton(this, "ToolButton1", QStringLiteral("添加"));
    BtnEdit = toolButton(this, "ToolButton2", QStringLiteral("修改"));
    BtnDelete = toolButton(this, "ToolButton3", QStringLiteral("删除"));
    BtnSave = toolButton(this, "ToolButton4", QStringLiteral("保存"));
    BtnCancel = toolButton(this, "ToolButton5", QStringLiteral("取消"));
    BtnExit = toolButton(this, "ToolButton6", QStringLiteral("退出"));
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {BtnAdd, BtnEdit, BtnDelete, BtnSave, BtnCancel, BtnExit})
        tools->addWidget(b);
    tools->addStretch();

    DBGrid1 = new QListWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("管理员"));
    // The width cap keeps the right-hand panel, with its wide rights grid, as the part that grows.
    DBGrid1->setMaximumWidth(180);

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    Edit1 = new QLineEdit(basic);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(basic);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3 = new QLineEdit(basic);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEchoMode(QLineEdit::Password);
    auto *basicLayout = new QHBoxLayout(basic);
    // Each label is the buddy of its field, so the label's shortcut moves focus to that field.
    const std::pair<const char *, QLineEdit *> fields[] = {{"用户名：", Edit1}, {"密码：", Edit2}, {"确认：", Edit3}};
    for (const auto &[caption, field] : fields) {
        auto *label = new QLabel(QString::fromUtf8(caption), basic);
        label->setBuddy(field);
        basicLayout->addWidget(label);
        basicLayout->addWidget(field);
    }

    auto *rights = new QGroupBox(QStringLiteral("对应权限"), this);
    auto *rightsLayout = new QGridLayout(rights);
    QString currentGroup;
    int gridRow = -1;
    int lastLine = -1;
    int column = 1;
    for (const RightCheckDef &check : rightCheckBoxes()) {
        const QString group = QString::fromUtf8(check.group);
        if (group != currentGroup || check.line != lastLine) {
            ++gridRow;
            column = 1;
            if (group != currentGroup) {
                // The group box is wired to clicked rather than toggled, so showGroups setting its
                // state in code never triggers groupClicked.
                auto *all = new QCheckBox(group + QStringLiteral("："), rights);
                all->setObjectName(group);
                all->setStyleSheet(QStringLiteral("font-weight: bold;"));
                all->setToolTip(QStringLiteral("勾选或取消这一组的全部权限"));
                connect(all, &QCheckBox::clicked, this, [this, group] { groupClicked(group); });
                rightsLayout->addWidget(all, gridRow, 0);
                m_groups.insert(group, all);
            }
            currentGroup = group;
            lastLine = check.line;
        }
        auto *box = new QCheckBox(QString::fromUtf8(check.caption), rights);
        box->setObjectName(QString::fromUtf8(check.column));
        rightsLayout->addWidget(box, gridRow, column++);
        m_boxes.insert(QString::fromUtf8(check.column), box);
        m_groupOf.insert(QString::fromUtf8(check.column), group);
        // toggled fires for changes made in code too, so showOperator and groupClicked redraw the
        // group boxes through this connection.
        connect(box, &QCheckBox::toggled, this, [this] { showGroups(); });
    }

    auto *right = new QVBoxLayout;
    right->addWidget(basic);
    right->addWidget(rights, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(DBGrid1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    connect(BtnAdd, &QPushButton::clicked, this, &TfrmSetManager::addClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TfrmSetManager::editClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TfrmSetManager::deleteClick);
    connect(BtnSave, &QPushButton::clicked, this, &TfrmSetManager::saveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TfrmSetManager::cancelClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The row change loads the operator only in Browse; in the other states the list is disabled.
    connect(DBGrid1, &QListWidget::currentRowChanged, this, [this] {
        if (m_state == State::Browse)
            showOperator();
    });
    setState(State::Browse);
}

void TfrmSetManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Each program-requested show drops any unfinished add or edit and rereads the list.
    setState(State::Browse);
    reload();
}

void TfrmSetManager::reload(const QString &select)
{
    // An explicit select wins; otherwise the current name is kept. Signals are blocked while the
    // list is rebuilt, so showOperator runs once at the end instead of once for each change. When
    // the name is gone, as after a delete, row 0 is chosen, or -1 for an empty list.
    const QString keep = select.isEmpty() && DBGrid1->currentItem() ? DBGrid1->currentItem()->text() : select;
    DBGrid1->blockSignals(true);
    DBGrid1->clear();
    ui::guarded(this, [&] { DBGrid1->addItems(Operators::names(m_ctx.db())); });
    const auto found = DBGrid1->findItems(keep, Qt::MatchExactly);
    DBGrid1->setCurrentRow(found.isEmpty() ? (DBGrid1->count() > 0 ? 0 : -1) : DBGrid1->row(found.first()));
    DBGrid1->blockSignals(false);
    showOperator();
}

void TfrmSetManager::showOperator()
{
    const QString name = DBGrid1->currentItem() ? DBGrid1->currentItem()->text() : QString();
    Edit1->setText(name);
    // With no selection, or a failed read, the map stays empty and every box is unticked; a column
    // missing from the map also reads as unticked.
    Operators::Rights rights;
    if (!name.isEmpty())
        ui::guarded(this, [&] { rights = Operators::rightsOf(m_ctx.db(), name); });
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(rights.value(it.key(), false));
}

void TfrmSetManager::showGroups()
{
    // For each group, its boxes are counted by scanning m_groupOf. Example: 3 of the 4 系统选项 boxes
    // ticked gives PartiallyChecked, 0 gives Unchecked and 4 gives Checked.
    for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group) {
        int ticked = 0, all = 0;
        for (auto it = m_groupOf.cbegin(); it != m_groupOf.cend(); ++it)
            if (it.value() == group.key()) {
                ++all;
                ticked += m_boxes.value(it.key())->isChecked() ? 1 : 0;
            }
        group.value()->setCheckState(ticked == 0 ? Qt::Unchecked : ticked == all ? Qt::Checked : Qt::PartiallyChecked);
    }
}

void TfrmSetManager::groupClicked(const QString &group)
{
    // When the group is fully ticked the click clears it; otherwise, from none or some, the click
    // ticks every box. The final showGroups replaces whatever state the click itself left on the
    // group box.
    bool allTicked = true;
    for (auto it = m_groupOf.cbegin(); it != m_groupOf.cend(); ++it)
        if (it.value() == group && !m_boxes.value(it.key())->isChecked())
            allTicked = false;
    for (auto it = m_groupOf.cbegin(); it != m_groupOf.cend(); ++it)
        if (it.value() == group)
            m_boxes.value(it.key())->setChecked(!allTicked);
    showGroups();
}

void TfrmSetManager::setState(State state)
{
    m_state = state;
    const bool browse = state == State::Browse;
    BtnAdd->setEnabled(browse);
    BtnEdit->setEnabled(browse);
    BtnDelete->setEnabled(browse);
    BtnSave->setEnabled(!browse);
    BtnCancel->setEnabled(!browse);
    DBGrid1->setEnabled(browse);
    Edit1->setReadOnly(browse);
    // The password fields are writable only when adding, so editing an operator cannot change its
    // password here.
    Edit2->setReadOnly(state != State::Adding);
    Edit3->setReadOnly(state != State::Adding);
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setEnabled(!browse);
    for (QCheckBox *box : std::as_const(m_groups))
        box->setEnabled(!browse);
    // Returning to Browse clears the typed passwords so they do not remain in the dialog.
    if (browse) {
        Edit2->clear();
        Edit3->clear();
    }
}

// The list selection is kept while adding, so cancelClick can show that operator again. The group
// boxes follow through each box's toggled signal.
void TfrmSetManager::addClick()
{
    setState(State::Adding);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(false);
    Edit1->setFocus();
}

// Editing needs a selected operator. The name stays editable, so a save can rename.
void TfrmSetManager::editClick()
{
    if (!DBGrid1->currentItem())
        return;
    setState(State::Editing);
    Edit1->setFocus();
}

void TfrmSetManager::deleteClick()
{
    if (!DBGrid1->currentItem())
        return;
    const QString name = DBGrid1->currentItem()->text();
    // Removability is checked, with the signed-in operator's name, before the confirmation
    // question, so a refused delete never asks.
    if (!ui::guarded(this, [&] { Operators::checkRemovable(m_ctx.db(), name, m_ctx.operatorName()); }))
        return;
    if (!ui::Prompts::question(this, QStringLiteral("确实要删除管理员“%1”吗？").arg(name)))
        return;
    if (!ui::guarded(this, [&] { Operators::remove(m_ctx.db(), name, m_ctx.operatorName()); }))
        return;
    // The deleted name is no longer found, so reload moves to row 0.
    reload();
}

void TfrmSetManager::saveClick()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ui::Prompts::error(this, QStringLiteral("用户名不能为空！"));
        Edit1->setFocus();
        return;
    }
    if (m_state == State::Adding) {
        // Passwords are checked only when adding; normalized forms are compared, so the two
        // entries need only match after normalizing.
        if (PasswordHash::normalized(Edit2->text()).isEmpty()) {
            ui::Prompts::error(this, QStringLiteral("密码不能为空！"));
            Edit2->setFocus();
            return;
        }
        if (PasswordHash::normalized(Edit2->text()) != PasswordHash::normalized(Edit3->text())) {
            ui::Prompts::error(this, QStringLiteral("确认密码不符！"));
            Edit3->selectAll();
            Edit3->setFocus();
            return;
        }
    }
    // Every box goes into the map, unticked ones as false, so add and update get a value for every
    // column.
    Operators::Rights rights;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        rights.insert(it.key(), it.value()->isChecked());
    // A Refusal thrown by add or update sends focus back to the name field; on any failure the
    // dialog stays in its current state.
    const bool saved = ui::guarded(
        this,
        [&] {
            if (m_state == State::Adding)
                Operators::add(m_ctx.db(), name, Edit2->text(), rights);
            else
                Operators::update(m_ctx.db(), m_ctx.session, DBGrid1->currentItem()->text(), name, rights);
        },
        [&](const Refusal &) { Edit1->setFocus(); });
    if (!saved)
        return;
    ui::Prompts::information(this, QStringLiteral("操作成功！"));
    setState(State::Browse);
    // Selecting the saved name keeps the same operator highlighted after an add or a rename.
    reload(name);
}

void TfrmSetManager::cancelClick()
{
    // Cancelling rereads the selected operator, discarding any changed name or boxes.
    setState(State::Browse);
    showOperator();
}

} // namespace lanxi::shell
