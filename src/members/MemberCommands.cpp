/*
 * Registers each member window with the command registry under its command caption. Each window
 * opens one of three ways: as an ordinary window, as a settings window, or preset to today's rows.
 * The three query windows are registered twice, once plain and once for today. The member
 * catalogue is one modeless window reached by two commands. The catalogue command turns its
 * editing on. The birthday reminder asks for a number of days, then reuses the same catalogue with
 * editing off.
 */
#include "members/MemberCommands.h"
#include "members/BirthdayPrompt.h"
#include "members/BirthdayReminder.h"
#include "members/TfrmCardmoney.h"
#include "members/TfrmChaPass.h"
#include "members/TfrmCusFullQuery.h"
#include "members/TfrmCusMoneyIn.h"
#include "members/TfrmCusOpen.h"
#include "members/TfrmCusPass.h"
#include "members/TfrmCusPassEdit.h"
#include "members/TfrmCusTk.h"
#include "members/TfrmCusType.h"
#include "members/TfrmCustkFind.h"
#include "members/TfrmCustomer.h"
#include "members/TfrmCustomerAddEdit.h"
#include "members/TfrmGsjg.h"
#include "members/TfrmKf.h"
#include "members/TfrmSetCusPass.h"
#include "members/TfrmSetjf.h"
#include "members/Tfrmhysj.h"
#include "members/TfrmkfFind.h"
#include "ui/CommandRegistry.h"

namespace lanxi::members {

namespace MemberCommands {

namespace {

// Both catalogue commands use this caption, so they reach the same modeless window.
const QString catalogue = QStringLiteral("会员资料管理");

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmCusType>(QStringLiteral("会员类型设置"));
    commands.addWindow<TfrmSetCusPass>(QStringLiteral("会员密码功能设置"));
    commands.addWindow<Tfrmhysj>(QStringLiteral("会员升级设置"));
    commands.addSettingsWindow<TfrmCardmoney>(QStringLiteral("卡内最低金额设置"));
    commands.addSettingsWindow<TfrmSetjf>(QStringLiteral("零售积分点数设置"));
    commands.addWindow<TfrmCustomerAddEdit>(QStringLiteral("会员登记"));
    commands.addWindow<TfrmCusMoneyIn>(QStringLiteral("会员充值"));
    commands.addWindow<TfrmCusTk>(QStringLiteral("会员退卡"));
    commands.addWindow<TfrmGsjg>(QStringLiteral("挂失解挂"));
    commands.addWindow<TfrmKf>(QStringLiteral("会员扣费"));
    commands.addWindow<TfrmCusPassEdit>(QStringLiteral("会员密码修改"));
    commands.addWindow<TfrmCusPass>(QStringLiteral("会员密码修改设置"));
    commands.addWindow<TfrmChaPass>(QStringLiteral("查看会员密码"));
    commands.addWindow<TfrmCusOpen>(QStringLiteral("会员开户明细"));
    commands.addWindow<TfrmCusFullQuery>(QStringLiteral("会员充值查询"));
    commands.addWindow<TfrmCustkFind>(QStringLiteral("会员退卡查询"));
    commands.addWindow<TfrmkfFind>(QStringLiteral("会员扣费查询"));
    commands.addTodayWindow<TfrmCusFullQuery>(QStringLiteral("今日会员充值盘点"));
    commands.addTodayWindow<TfrmCustkFind>(QStringLiteral("今日会员退卡盘点"));
    commands.addTodayWindow<TfrmkfFind>(QStringLiteral("今日会员扣费盘点"));
    commands.addModeless<TfrmCustomer>(catalogue, [](TfrmCustomer &w) { w.setEditingEnabled(true); });

    // The member catalogue lists the birthdays, with its editing commands off.
    commands.add(QStringLiteral("会员生日提醒"), [&commands] {
        // The callback returns whatever showBirthdays returns. Both lambdas capture commands by
        // reference, so the registry must outlive these commands.
        BirthdayReminder::ask(commands.parent(), [&commands](int days) {
            auto *w = commands.showModeless<TfrmCustomer>(catalogue);
            // Editing is turned off on every reminder, because the catalogue command may already
            // have turned it on in this same window.
            w->setEditingEnabled(false);
            return w->showBirthdays(days);
        });
    });
}

} // namespace MemberCommands

} // namespace lanxi::members
