/*
 * Runs the birthday reminder's exchange with the user. It asks for days ahead, parses the answer
 * with parseDays, calls list with the number, and reports the count that list returns.
 */
#include "members/BirthdayPrompt.h"
#include "members/BirthdayReminder.h"
#include "ui/Prompts.h"

namespace lanxi::members {

namespace BirthdayReminder {

void ask(QWidget *parent, const std::function<int(int days)> &list)
{
    const auto typed = ui::Prompts::textInput(parent, QStringLiteral("输入"), QStringLiteral("提前提醒天数：     "),
                                              QStringLiteral("1"));
    // Cancelling gives no value and counts as "1", so a cancelled prompt still lists the birthdays
    // one day ahead.
    const QString answer = typed ? *typed : QStringLiteral("1");
    // Only a truly empty answer stops here; one of spaces alone is not empty and gets refused by
    // parseDays below.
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

} // namespace lanxi::members
