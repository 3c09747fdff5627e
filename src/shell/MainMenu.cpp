/*
 * Defines the main window's command tables as constant data: the menus with their items, the
 * tool-bar buttons, the extra drop-down items and the F1–F12 keys. Each accessor builds its table
 * once in a function-local static and returns a reference to it. The tables refer to one another
 * only by caption text: tool buttons and function keys name menu items, and drop-down buttons name
 * toolDropDownItems entries. Renaming a caption must therefore be carried into every table that
 * names it, and into the rights table keyed by the same captions.
 */
#include "shell/MainMenu.h"

#include <Qt>

namespace lanxi::shell {

namespace {

// One-letter aliases of Opens that keep each row short; toolDropDownItems uses them too.
constexpr Opens M = Opens::Modal;
constexpr Opens L = Opens::Modeless;
constexpr Opens C = Opens::Counter;
constexpr Opens A = Opens::Action;

// Builds eleven menus in menu-bar order; the last, 【皮肤】, has no items and is hidden. Items are
// positional aggregates of MenuItemDef: caption, window and how it opens, then hidden and submenu
// when given. An item that needs a submenu must therefore spell out hidden = false first, as the
// 条码标签打印 and 打印机设置 rows do.
std::vector<MenuDef> buildMenus()
{
    // Every item with an empty window is marked hidden; three 系统设置 items are hidden while still
    // naming a window. One class can stand behind several captions and open differently per entry.
    // For example, TfrmBaoyueman is modeless under 包月会员管理 and 今日包月开户盘点 but modal under 包月开户查询, and
    // the three 销售排行榜 items all name TfrmSellSort.
    return {
        {"【系统设置】",
         {
             {"商品类型设置", "TfrmObjectType", M},
             {"会员类型设置", "TfrmCusType", M},
             {"会员参数设置", "TfrmCusSet", M},
             {"会员销售设置", "TfrmSetCusSell", M},
             {"会员升级设置", "Tfrmhysj", M},
             {"会员密码功能设置", "TfrmSetCusPass", M},
             {"会员密码修改设置", "TfrmCusPass", M},
             {"收支类型设置", "TfrmSztype", M},
             {"区域类型设置", "TfrmAreaType", M},
             {"存放位置设置", "TfrmWhere", M},
             {"出版社信息设置", "TfrmSetcbs", M},
             {"供应商信息设置", "TfrmProvider", M},
             {"批发商信息设置", "Tfrmpifashang", M},
             {"库存报警数量设置", "TfrmSetListNum", M},
             {"卡内最低金额设置", "TfrmCardmoney", M, true},
             {"零售积分点数设置", "TfrmSetjf", M, true},
             {"租金计算方式设置", "TfrmSetMoney", M},
             {"公休日/节假日设置", "TfrmSetGxr", M},
             {"管理员权限设置", "TfrmSetManager", M},
             {"店铺信息设置", "TfrmUserInfo", M},
             {"网络设置", "TfrmNetSet", M, true},
             {"退出", "close the main window", A},
         }},
        {"【系统管理】",
         {
             {"销售库存管理", "TfrmSell", L},
             {"租赁库存管理", "TfrmBorrow", L},
             {"销售租赁互转", "TfrmHz", M},
             {"销售商品条形码标签打印", "Tfrmtm", M, false, "条码标签打印"},
             {"租赁商品条形码标签打印", "Tfrmtmb", M, false, "条码标签打印"},
             {"数据导入管理", "TfrmDr", M},
             {"会员资料管理", "TfrmCustomer", L},
             {"会员开户明细", "TfrmCusOpen", M},
             {"查看会员密码", "TfrmChaPass", M},
             {"包月会员管理", "TfrmBaoyueman", L},
             {"收支金额管理", "Tfrmsz", M},
             {"商品退货管理", "", M, true},
             {"会员充值管理", "", M, true},
             {"会员挂失管理", "", M, true},
         }},
        {"【基本操作】",
         {
             {"采购进货", "TfrmselJh", M},
             {"采购退货", "TfrmSelth", M},
             {"顾客退货", "TfrmCusBack", M},
             {"批发销售", "TfrmpifaSell", C},
             {"挂账结账", "TpifaJz", M},
             {"会员销售", "TfrmSellCustomer", C},
             {"会员租赁", "TfrmCusBorrow", C},
             {"会员归还", "TfrmCusReturn", C},
             {"会员扣费", "TfrmKf", M},
             {"商品零售", "TfrmLingSell", C},
             {"商品零租", "TfrmLingBorrow", C},
             {"零租归还", "TfrmLingReturn", C},
             {"包月租还", "TfrmBaoyue", C},
             {"包月开户", "TfrmBaoyueCreate", M},
             {"会员预约", "TfrmReserve", M},
             {"会员登记", "TfrmCustomerAddEdit", M},
             {"会员充值", "TfrmCusMoneyIn", M},
             {"会员退卡", "TfrmCusTk", M},
             {"挂失解挂", "TfrmGsjg", M},
             {"会员生日提醒", "birthday reminder", A},
             {"会员密码修改", "TfrmCusPassEdit", M},
             {"打开钱箱", "cash drawer", A},
         }},
        {"【查询报表】",
         {
             {"采购进货查询", "Tfrmseljhfind", M},
             {"采购退货查询", "Tfrmselthfind", M},
             {"顾客退货查询", "TfrmGkth", M},
             {"销售库存查询", "TfrmSellQueryIf", M},
             {"租赁库存查询", "TfrmBorrowQueryIf", M},
             {"批发商对账", "TpifaDz", M},
             {"批发销售查询", "TpifaSellQuery", M},
             {"会员资料查询", "TfrmCusQueryIf", M},
             {"会员充值查询", "TfrmCusFullQuery", M},
             {"会员退卡查询", "TfrmCustkFind", M},
             {"综合销售查询", "TfrmZhsell", M},
             {"会员销售查询", "TfrmCusSellQuery", M},
             {"会员租赁查询", "TfrmCusBorrowQuery", M},
             {"会员归还查询", "TfrmCusReturnQuery", M},
             {"会员扣费查询", "TfrmkfFind", M},
             {"商品零售查询", "TfrmLingSellQuery", M},
             {"商品零租查询", "TfrmLingBorrowQuery", M},
             {"零租归还查询", "TfrmLingQuery", M},
             {"会员预约查询", "TfrmReserveQuery", M},
             {"包月开户查询", "TfrmBaoyueman", M},
             {"会员催还查询", "TfrmChcus", M},
             {"零租催还查询", "TfrmCh", M},
             {"低于库存警戒线数量查询", "TfrmListNumQuery", M},
             {"销售明细查询", "", M, true},
             {"租赁明细查询", "", M, true},
         }},
        {"【今日信息】",
         {
             {"今日采购进货盘点", "Tfrmseljhfind", M},
             {"今日采购退货盘点", "Tfrmselthfind", M},
             {"今日租赁入库盘点", "TfrmBorrowQuery", M},
             {"今日顾客退货查询", "TfrmGkth", M},
             {"今日会员办卡盘点", "TfrmCusQuery", M},
             {"今日会员退卡盘点", "TfrmCustkFind", M},
             {"今日会员充值盘点", "TfrmCusFullQuery", M},
             {"今日会员扣费盘点", "TfrmkfFind", M},
             {"今日综合销售盘点", "TfrmZhsell", M},
             {"今日会员销售盘点", "TfrmTodayCusSell", M},
             {"今日会员租赁盘点", "TfrmTodayCusBorrow", M},
             {"今日会员归还盘点", "TfrmTodayCusReturn", M},
             {"今日商品零售盘点", "TfrmTodayLingSell", M},
             {"今日商品零租盘点", "TfrmTodayLingBorrow", M},
             {"今日零租归还盘点", "TfrmTodayLingReturn", M},
             {"今日包月开户盘点", "TfrmBaoyueman", L},
             {"今日详细资金汇总", "TfrmMoneyTotal", M},
         }},
        {"【分类统计】",
         {
             {"销售商品分类统计", "TfrmSellLei", M},
             {"租赁商品分类统计", "TfrmBorrowLei", M},
             {"会员资料分类统计", "TfrmCusLei", M},
             {"销售历史分类统计", "TfrmSellHisLei", M},
             {"租赁历史分类统计", "TfrmBorrowHisLei", M},
             {"会员类型分类销售统计", "TfrmCusSellLei", M},
             {"会员类型分类租赁统计", "Tfrmcusborrowlei", M},
         }},
        {"【排行榜】",
         {
             {"本周销售排行榜", "TfrmSellSort", L},
             {"本月销售排行榜", "TfrmSellSort", L},
             {"全部销售排行榜", "TfrmSellSort", L},
             {"本周租赁排行榜", "TfrmBorrowSort", M},
             {"本月租赁排行榜", "TfrmBorrowSort", M},
             {"全部租赁排行榜", "TfrmBorrowSort", M},
             {"会员销售排行榜", "Tfrmcussellsort", M},
             {"会员租赁排行榜", "TfrmCusBorrowSort", M},
         }},
        {"【系统维护】",
         {
             {"备份数据库", "database backup", A},
             {"恢复数据库", "database restore", A},
             {"定时备份设置", "TfrmAutoBackup", M},
             {"数据初始化", "TfrmInitTable", M},
             {"旧数据清理", "TfrmDataClear", M},
             {"更改口令", "TfrmChangePass", M},
             {"设置背景", "background picture", A},
             {"查看历史操作日志", "Tfrmkaoqin", M},
             {"计算器", "calculator", A},
             {"记事本", "text editor", A},
             {"压缩数据库", "", A, true},
         }},
        {"【硬件设置】",
         {
             {"打印端口设置", "TfrmSetPos", M, false, "打印机设置"},
             {"打印内容设置", "TfrmPrintText", M, false, "打印机设置"},
             {"打印小票|打开钱箱设置", "TfrmSetPosBox", M, false, "打印机设置"},
             {"读写卡器设置", "TfrmSetDkq", M},
             {"顾客显示屏设置", "TfrmSetDkq", M},
         }},
        {"【帮助】",
         {
             {"使用帮助", "TfrmHelp", M},
             {"访问我们的网站...", "web page", A},
             {"关于...", "TfrmAbout", M},
         }},
        {"【皮肤】", {}, true},
    };
}

} // namespace

const std::vector<MenuDef> &mainMenus()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. The returned reference stays valid for the rest of the program,
    // and the const char* fields point at string literals with static storage.
    static const std::vector<MenuDef> menus = buildMenus();
    return menus;
}

const std::vector<ToolButtonDef> &toolButtons()
{
    // Item, Help and SettingsMenu buttons name a menu-item caption in `item`. DropDown buttons
    // leave it null and list captions found in toolDropDownItems, and 退出系统 needs neither. E.g.
    // 资金汇总 drops down 今日帐单汇总, which toolDropDownItems maps to TfrmMoneyTotal.
    static const std::vector<ToolButtonDef> buttons = {
        {"销售库存", ToolKind::Item, "销售库存管理"},
        {"租赁库存", ToolKind::Item, "租赁库存管理"},
        {"会员管理", ToolKind::Item, "会员资料管理"},
        {"会员充值", ToolKind::Item, "会员充值"},
        {"收支管理", ToolKind::Item, "收支金额管理"},
        {"资金汇总", ToolKind::DropDown, nullptr, {"今日帐单汇总", "本月帐单汇总", "任意时间段汇总"}},
        {"利润分析", ToolKind::DropDown, nullptr, {"今日销售利润分析", "本月销售利润分析", "任意时间利润分析"}},
        {"商品类型", ToolKind::SettingsMenu, "商品类型设置"},
        {"会员类型", ToolKind::SettingsMenu, "会员类型设置"},
        {"会员参数", ToolKind::SettingsMenu, "会员参数设置"},
        {"操作日志", ToolKind::Item, "查看历史操作日志"},
        {"使用帮助", ToolKind::Help, "使用帮助"},
        {"退出系统", ToolKind::Exit},
        // Stock-taking views, on a button that is never shown.
        {"库存盘点", ToolKind::DropDown, nullptr, {"销售入库盘点", "租赁入库盘点", "会员资料盘点"}, true},
    };
    return buttons;
}

const std::vector<MenuItemDef> &toolDropDownItems()
{
    // Captions may share a window, as 今日帐单汇总 and 本月帐单汇总 both name TfrmMoneyTotal. The three 盘点
    // entries are listed only by the hidden 库存盘点 button.
    static const std::vector<MenuItemDef> items = {
        {"今日帐单汇总", "TfrmMoneyTotal", M},
        {"本月帐单汇总", "TfrmMoneyTotal", M},
        {"任意时间段汇总", "TfrmSelectDate", M},
        {"今日销售利润分析", "TfrmIiRun", M},
        {"本月销售利润分析", "TfrmIiRun", M},
        {"任意时间利润分析", "TfrmIiRun", M},
        {"销售入库盘点", "TfrmSellQuery", M},
        {"租赁入库盘点", "TfrmBorrowQuery", M},
        {"会员资料盘点", "TfrmCusQuery", M},
    };
    return items;
}

const std::vector<FunctionKeyDef> &functionKeys()
{
    // Each key's item is a 【基本操作】 caption, so F1 clicks the same item as the 商品零售 menu entry; the
    // left-panel caption adds the key name in 【】.
    static const std::vector<FunctionKeyDef> keys = {
        {Qt::Key_F1, "商品零售【F1】", "商品零售"},
        {Qt::Key_F2, "商品零租【F2】", "商品零租"},
        {Qt::Key_F3, "零租归还【F3】", "零租归还"},
        {Qt::Key_F4, "会员销售【F4】", "会员销售"},
        {Qt::Key_F5, "会员租赁【F5】", "会员租赁"},
        {Qt::Key_F6, "会员归还【F6】", "会员归还"},
        {Qt::Key_F7, "会员登记【F7】", "会员登记"},
        {Qt::Key_F8, "会员充值【F8】", "会员充值"},
        {Qt::Key_F9, "包月开户【F9】", "包月开户"},
        {Qt::Key_F10, "包月租还【F10】", "包月租还"},
        {Qt::Key_F11, "采购进货【F11】", "采购进货"},
        {Qt::Key_F12, "采购退货【F12】", "采购退货"},
    };
    return keys;
}

} // namespace lanxi::shell
