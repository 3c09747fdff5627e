/*
 * Registers the shell's commands in a CommandRegistry. Four of them open windows by type, two
 * through addSettingsWindow. The rest are lambdas that run a modal dialog, show the shop's web
 * text, open the cash drawer after the operator retypes the password, or launch the first
 * installed desktop calculator or text editor. Every lambda captures the registry by reference, so
 * the registry must outlive all the commands it holds.
 */
#include "shell/ShellCommands.h"
#include "devices/CashDrawer.h"
#include "shell/SmallDialogs.h"
#include "shell/TfrmNetSet.h"
#include "shell/TfrmSetManager.h"
#include "shell/TfrmUserInfo.h"
#include "ui/CommandRegistry.h"
#include "ui/Prompts.h"

#include <QProcess>
#include <QStandardPaths>

namespace lanxi::shell {

namespace ShellCommands {

namespace {

// Starts the first of the programs found; the message when none is.
void startFirstOf(QWidget *parent, const QStringList &programs, const QString &missingMessage)
{
    // Candidates are tried in list order. A name is skipped when findExecutable finds nothing on
    // the search path, or when startDetached fails to launch it, so the next name gets its turn.
    // The function returns after the first successful launch.
    for (const QString &program : programs) {
        if (!QStandardPaths::findExecutable(program).isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    // Reached only when every candidate was missing or failed to start, and also when the list is
    // empty.
    ui::Prompts::warning(parent, missingMessage);
}

// The operator types the password again before the drawer opens.
void openCashDrawer(ui::CommandRegistry &commands)
{
    // A new dialog is built for each press. Its showEvent clears confirmed and fills in the
    // current operator's name.
    TfrmInputPass pass(commands.context(), commands.parent());
    ui::ModalRunner::exec(pass);
    // confirmed becomes true only after authentication succeeds. Cancel, Escape or closing the
    // window leave it false, and the drawer stays shut.
    if (!pass.confirmed)
        return;
    devices::openCashDrawerCommand(commands.context(), commands.parent());
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmChangePass>(QStringLiteral("更改口令"));
    commands.addWindow<TfrmSetManager>(QStringLiteral("管理员权限设置"));
    commands.addSettingsWindow<TfrmUserInfo>(QStringLiteral("店铺信息设置"));
    commands.addSettingsWindow<TfrmNetSet>(QStringLiteral("网络设置"));
    commands.add(QStringLiteral("打开钱箱"), [&commands] { openCashDrawer(commands); });
    commands.add(QStringLiteral("使用帮助"), [&commands] {
        TfrmHelp w(commands.parent());
        ui::ModalRunner::exec(w);
    });
    commands.add(QStringLiteral("关于..."), [&commands] {
        TfrmAbout w(commands.parent());
        ui::ModalRunner::exec(w);
    });
    commands.add(QStringLiteral("访问我们的网站..."), [&commands] {
        ui::Prompts::information(commands.parent(), commands.context().dm.oemNet);
    });
    commands.add(QStringLiteral("计算器"), [&commands] {
        // For example, with both gnome-calculator and xcalc installed, only gnome-calculator
        // starts, because it comes first in the list.
        startFirstOf(commands.parent(),
                     {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                      QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                     QStringLiteral("找不到计算器程序！"));
    });
    commands.add(QStringLiteral("记事本"), [&commands] {
        startFirstOf(commands.parent(),
                     {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                      QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                      QStringLiteral("featherpad")},
                     QStringLiteral("找不到记事本程序！"));
    });
}

} // namespace ShellCommands

} // namespace lanxi::shell
