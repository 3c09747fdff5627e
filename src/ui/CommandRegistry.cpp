/*
 * Maps captions to commands and keeps a list of steps to run after login. Adding a caption again
 * replaces its command. run copies the command before calling it, returns false for an unknown
 * caption, and runs after-login steps in the order they were added.
 */
#include "ui/CommandRegistry.h"

namespace lanxi::ui {

CommandRegistry::CommandRegistry(AppContext &ctx, QWidget *parent, CounterHost &counters)
    : m_ctx(ctx), m_parent(parent), m_counters(counters)
{
}

void CommandRegistry::add(const QString &caption, std::function<void()> command)
{
    m_commands.insert(caption, std::move(command));
}

bool CommandRegistry::run(const QString &caption) const
{
    const auto found = m_commands.constFind(caption);
    if (found == m_commands.constEnd())
        return false;
    const std::function<void()> command = *found; // a command may add commands while it runs
    command();
    return true;
}

void CommandRegistry::addAfterLogin(std::function<void()> step)
{
    m_afterLogin.append(std::move(step));
}

void CommandRegistry::runAfterLogin() const
{
    for (const auto &step : m_afterLogin)
        step();
}

} // namespace lanxi::ui
