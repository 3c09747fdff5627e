#include "members/BirthdayReminder.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "ui/Prompts.h"

namespace BirthdayReminder {

std::optional<int> parseDays(const QString &typed)
{
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return days;
}

QString condition(const Dialect &d, int days, QVariantList *params)
{
    const QDate today = Clock::today();
    const QString shifted = d.addDays(QStringLiteral("\"出生日期\""), QStringLiteral("?"));
    *params = {-days, today.month(), -days, today.day()};
    return QStringLiteral("%1 = ? and %2 = ?").arg(d.monthOf(shifted), d.dayOf(shifted));
}

QString query(const Dialect &d, int days, QVariantList *params)
{
    return QStringLiteral(R"(select * from "会员管理" where %1 order by "会员卡号")").arg(condition(d, days, params));
}

void ask(QWidget *parent, const std::function<int(int days)> &list)
{
    const auto typed = ui::Prompts::textInput(parent, QStringLiteral("输入"), QStringLiteral("提前提醒天数：     "),
                                              QStringLiteral("1"));
    const QString answer = typed ? *typed : QStringLiteral("1");
    if (answer.isEmpty())
        return;
    const auto days = parseDays(answer);
    if (!days) {
        ui::Prompts::warning(parent, QStringLiteral("天数输入错误！"), QStringLiteral("提示"));
        return;
    }
    const int count = list(*days);
    if (count == 0)
        ui::Prompts::warning(parent, QStringLiteral("没有过生日的会员!"));
    else
        ui::Prompts::warning(parent, QStringLiteral("有%1个会员过生日!").arg(count));
}

} // namespace BirthdayReminder
