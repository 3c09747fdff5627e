/*
 * Holds the table that ties each right column of 管理员 to the main-window menu captions, tool-button
 * captions and session flag it governs, and applies that table to an OperatorSession. rightRules
 * builds the table once. resetRights turns every rule's session flag back on and empties both
 * disabled sets. applyRights then walks the rules in order and disables what each withheld right
 * governs. Because applyRights only adds to the sets and clears flags, a reset has to come first,
 * or an earlier operator's limits carry over. readSettings copies the login-time values from
 * InitSettings into the session.
 */
#include "core/OperatorSession.h"
#include "core/InitSettings.h"

#include <vector>

namespace lanxi { inline namespace core {

namespace {

using S = OperatorSession;

// Each entry is column, menu captions, tool-button captions and session field, and a null field
// means no flag is touched. A column may govern menus only (系统设置 lists twenty captions), a tool
// button only (利润分析), both (查看使用帮助) or just a flag (更改库存). The menu item 本月帐单汇总 belongs to the
// 今日帐单汇总 column, while the 本月帐单汇总 column governs only its session flag.
std::vector<RightRule> buildRules()
{
    return {
        {"系统设置",
         {"会员类型设置", "商品类型设置", "会员参数设置", "会员升级设置", "收支类型设置", "区域类型设置",
          "存放位置设置", "供应商信息设置", "批发商信息设置", "库存报警数量设置", "会员密码功能设置",
          "会员密码修改设置", "卡内最低金额设置", "零售积分点数设置", "租金计算方式设置", "店铺信息设置",
          "管理员权限设置", "网络设置", "会员销售设置", "出版社信息设置"},
         {}, nullptr},
        {"更改库存", {}, {}, &S::更改库存},
        {"允许免单", {}, {}, &S::允许免单},
        {"POS设置", {"读写卡器设置", "顾客显示屏设置", "打印机设置"}, {}, nullptr},
        {"销售商品管理", {"销售库存管理"}, {}, nullptr},
        {"租赁商品管理", {"租赁库存管理"}, {}, nullptr},
        {"会员资料管理", {"会员资料管理", "会员开户明细"}, {}, nullptr},
        {"包月会员管理", {"包月会员管理"}, {}, nullptr},
        {"收支金额管理", {"收支金额管理"}, {}, nullptr},
        {"查看会员密码", {"查看会员密码"}, {}, nullptr},
        {"会员销售", {"会员销售"}, {}, nullptr},
        {"会员租赁", {"会员租赁"}, {}, nullptr},
        {"会员归还", {"会员归还"}, {}, nullptr},
        {"包月开户", {"包月开户"}, {}, nullptr},
        {"包月租还", {"包月租还"}, {}, nullptr},
        {"商品零售", {"商品零售"}, {}, nullptr},
        {"商品零租", {"商品零租"}, {}, nullptr},
        {"零租归还", {"零租归还"}, {}, nullptr},
        {"会员预约", {"会员预约", "会员预约查询"}, {}, nullptr},
        {"会员登记", {"会员登记"}, {}, nullptr},
        {"会员充值", {"会员充值"}, {}, nullptr},
        {"会员退卡", {"会员退卡"}, {}, nullptr},
        {"挂失解挂", {"挂失解挂"}, {}, nullptr},
        {"会员扣费", {"会员扣费"}, {}, nullptr},
        {"顾客退货", {"顾客退货"}, {}, nullptr},
        {"退回厂家", {"采购退货"}, {}, nullptr},
        {"生日提醒", {"会员生日提醒"}, {}, nullptr},
        {"密码修改", {"会员密码修改"}, {}, nullptr},
        {"销售商品查询", {"销售库存查询", "采购进货查询"}, {}, nullptr},
        {"租赁商品查询", {"租赁库存查询"}, {}, nullptr},
        {"会员资料查询", {"会员资料查询"}, {}, nullptr},
        {"会员充值查询", {"会员充值查询"}, {}, nullptr},
        {"会员退卡查询", {"会员退卡查询"}, {}, nullptr},
        {"会员销售查询", {"会员销售查询"}, {}, nullptr},
        {"会员租赁查询", {"会员租赁查询"}, {}, nullptr},
        {"会员归还查询", {"会员归还查询"}, {}, nullptr},
        {"会员扣费查询", {"会员扣费查询"}, {}, nullptr},
        {"商品零售查询", {"商品零售查询"}, {}, nullptr},
        {"商品零租查询", {"商品零租查询"}, {}, nullptr},
        {"零租归还查询", {"零租归还查询"}, {}, nullptr},
        {"库存预警查询", {"低于库存警戒线数量查询"}, {}, nullptr},
        {"今日销售入库", {"今日采购进货盘点"}, {}, nullptr},
        {"今日租赁入库", {"今日租赁入库盘点"}, {}, nullptr},
        {"今日办卡会员", {"今日会员办卡盘点"}, {}, nullptr},
        {"今日会员销售", {"今日会员销售盘点"}, {}, nullptr},
        {"今日会员租赁", {"今日会员租赁盘点"}, {}, nullptr},
        {"今日会员归还", {"今日会员归还盘点"}, {}, nullptr},
        {"今日商品零售", {"今日商品零售盘点"}, {}, nullptr},
        {"今日商品零租", {"今日商品零租盘点"}, {}, nullptr},
        {"今日零租归还", {"今日零租归还盘点"}, {}, nullptr},
        {"今日采购退货", {"今日采购退货盘点"}, {}, nullptr},
        {"今日顾客退货", {"今日顾客退货查询"}, {}, nullptr},
        {"今日会员退卡", {"今日会员退卡盘点"}, {}, nullptr},
        {"今日会员充值", {"今日会员充值盘点"}, {}, nullptr},
        {"今日会员扣费", {"今日会员扣费盘点"}, {}, nullptr},
        {"今日综合销售", {"今日综合销售盘点"}, {}, nullptr},
        {"今日包月开户", {"今日包月开户盘点", "包月开户查询"}, {}, nullptr},
        {"今日详细资金", {"今日详细资金汇总"}, {}, nullptr},
        {"本周销售排行", {"本周销售排行榜"}, {}, nullptr},
        {"本月销售排行", {"本月销售排行榜"}, {}, nullptr},
        {"全部销售排行", {"全部销售排行榜"}, {}, nullptr},
        {"本周租赁排行", {"本周租赁排行榜"}, {}, nullptr},
        {"本月租赁排行", {"本月租赁排行榜"}, {}, nullptr},
        {"全部租赁排行", {"全部租赁排行榜"}, {}, nullptr},
        {"会员销售排行", {"会员销售排行榜"}, {}, nullptr},
        {"会员租赁排行", {"会员租赁排行榜"}, {}, nullptr},
        {"查看使用帮助", {"使用帮助"}, {"使用帮助"}, nullptr},
        {"任意帐单汇总", {"查看历史操作日志"}, {}, nullptr},
        {"数据初始化", {"数据初始化"}, {}, nullptr},
        {"数据清理", {"旧数据清理"}, {}, nullptr},
        {"数据备份", {"备份数据库", "定时备份设置"}, {}, nullptr},
        {"数据恢复", {"恢复数据库"}, {}, nullptr},
        {"更改口令", {"更改口令"}, {}, nullptr},
        {"销售库存盘点", {"销售入库盘点"}, {}, nullptr},
        {"租赁库存盘点", {"租赁入库盘点"}, {}, nullptr},
        {"会员资料盘点", {"会员资料盘点"}, {}, nullptr},
        {"今日帐单汇总", {"今日帐单汇总", "本月帐单汇总", "任意时间段汇总"}, {}, nullptr},
        {"本月帐单汇总", {}, {}, &S::本月帐单汇总},
        {"顾客退货查询", {"顾客退货查询"}, {}, nullptr},
        {"退回厂家查询", {"采购退货查询"}, {}, nullptr},
        {"分类统计",
         {"销售商品分类统计", "租赁商品分类统计", "会员资料分类统计", "销售历史分类统计", "租赁历史分类统计",
          "会员类型分类销售统计", "会员类型分类租赁统计"},
         {}, nullptr},
        {"删除会员", {}, {}, &S::删除会员},
        {"修改会员资料", {}, {}, &S::修改会员资料},
        {"删除包月会员", {}, {}, &S::删除包月会员},
        {"删除销售库存", {}, {}, &S::删除销售库存},
        {"修改销售库存", {}, {}, &S::修改销售库存},
        {"删除租赁库存", {}, {}, &S::删除租赁库存},
        {"修改租赁库存", {}, {}, &S::修改租赁库存},
        {"数据导入", {"数据导入管理"}, {}, nullptr},
        {"利润分析", {}, {"利润分析"}, nullptr},
        {"批发销售", {"批发销售"}, {}, nullptr},
        {"挂账结账", {"挂账结账"}, {}, nullptr},
        {"批发销售查询", {"批发商对账", "批发销售查询"}, {}, nullptr},
        {"销售进货", {"采购进货"}, {}, nullptr},
        {"打开钱箱", {"打开钱箱"}, {}, nullptr},
        {"销售租赁互转", {"销售租赁互转"}, {}, nullptr},
        {"采购进货查询", {"采购进货查询"}, {}, nullptr},
        {"综合销售查询", {"综合销售查询"}, {}, nullptr},
    };
}

} // namespace

const std::vector<RightRule> &rightRules()
{
    // A function-local static is built on the first call and the same vector is returned from then
    // on. The char pointers it holds are string literals, so they stay valid for the program's
    // life.
    static const std::vector<RightRule> rules = buildRules();
    return rules;
}

void OperatorSession::resetRights()
{
    // Ten rules name a session field, one for each of the ten right flags of OperatorSession, so
    // afterwards every right flag is back to its default true.
    for (const RightRule &rule : rightRules())
        if (rule.sessionField)
            this->*rule.sessionField = true;
    disabledMenuItems.clear();
    disabledToolButtons.clear();
}

// Only the settings fields are copied; operatorName, loginOk and the rights are left untouched, so
// this neither undoes nor depends on a login.
void OperatorSession::readSettings(const InitSettings &init)
{
    UserName = init.userName();
    Lend = init.lend();
    Sell = init.sell();
    CheckYes = init.checkYesAtLogin();
    ListNum = init.listNumAtLogin();
    PrintTitle = init.printTitle();
    PrintEnd1 = init.printEnd1();
    PrintEnd2 = init.printEnd2();
    PrintPost = init.printPost();
    pathstr = init.pathstr();
    IsOpenCard = init.isOpenCard();
}

void OperatorSession::applyRights(const QVariantMap &operatorRow)
{
    for (const RightRule &rule : rightRules()) {
        // The rule's UTF-8 literal is turned into the QString key, and it must match the row's
        // column name exactly.
        const QString column = QString::fromUtf8(rule.column);
        // A right that is missing or null counts as not granted.
        if (operatorRow.value(column).toBool())
            continue;
        // A caption can be listed under two columns, e.g. 采购进货查询 under both 销售商品查询 and 采购进货查询. The
        // set stores it once, and it is disabled when either column is withheld.
        for (const char *item : rule.menuItems)
            disabledMenuItems.insert(QString::fromUtf8(item));
        for (const char *button : rule.toolButtons)
            disabledToolButtons.insert(QString::fromUtf8(button));
        // Flags are only ever cleared here; a granted right never sets one back to true, so a
        // cleared flag stays cleared until resetRights.
        if (rule.sessionField)
            this->*rule.sessionField = false;
    }
}

} } // namespace lanxi::core
