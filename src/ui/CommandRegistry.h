#pragma once
// The commands behind the main window's menu items, tool-bar drop-downs and function keys, keyed
// by the item's caption. Each subsystem adds its own commands (GoodsCommands::addTo, ...); the
// shell builds the menus, runs a caption's command and tells the operator when an item has none.
// The operator's rights disable items by the same captions, so a command checks no right itself.

#include "core/AppContext.h"
#include "ui/ModalRunner.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace lanxi::ui {

// Shows the counter windows: at most one at a time, over the main window's picture area.
class CounterHost {
public:
    // `factory` makes the counter window when none is kept; a persistent window is made once
    // and only hidden when closed.
    virtual void showCounter(const QString &caption, const std::function<QWidget *()> &factory,
                             bool persistent) = 0;
    virtual void closeCounters() = 0;

protected:
    ~CounterHost() = default;
};

class CommandRegistry {
public:
    // The windows the commands open are children of `parent`; counter windows go to `counters`.
    CommandRegistry(AppContext &ctx, QWidget *parent, CounterHost &counters);
    CommandRegistry(const CommandRegistry &) = delete;
    CommandRegistry &operator=(const CommandRegistry &) = delete;

    AppContext &context() const { return m_ctx; }
    QWidget *parent() const { return m_parent; }

    // The caption's command; a later one replaces an earlier one.
    void add(const QString &caption, std::function<void()> command);
    bool contains(const QString &caption) const { return m_commands.contains(caption); }
    QStringList captions() const { return m_commands.keys(); }
    // Runs the caption's command; false when it has none.
    bool run(const QString &caption) const;

    // A modal window built as W(AppContext &, QWidget *), made afresh each time.
    template <class W>
    void addWindow(const QString &caption)
    {
        add(caption, [this] {
            W w(m_ctx, m_parent);
            ModalRunner::exec(w);
        });
    }
    // A modal settings window on the main profile file, built as W(InitSettings &, QWidget *).
    template <class W>
    void addSettingsWindow(const QString &caption)
    {
        add(caption, [this] {
            W w(m_ctx.initIni(), m_parent);
            ModalRunner::exec(w);
        });
    }
    // A modal window listing today's rows (W::showToday()).
    template <class W>
    void addTodayWindow(const QString &caption)
    {
        add(caption, [this] {
            W w(m_ctx, m_parent);
            w.showToday();
            ModalRunner::exec(w);
        });
    }

    // A window that lives for the rest of the run once opened, shown without waiting; `shown`
    // runs each time the command shows it.
    template <class W>
    void addModeless(const QString &caption, std::function<void(W &)> shown = {})
    {
        add(caption, [this, caption, shown] {
            W *w = showModeless<W>(caption);
            if (shown)
                shown(*w);
        });
    }
    // Shows the caption's modeless window, making it on first use.
    template <class W>
    W *showModeless(const QString &caption)
    {
        auto *w = qobject_cast<W *>(m_modeless.value(caption).data());
        if (!w) {
            w = new W(m_ctx, m_parent);
            w->setWindowFlag(Qt::Window);
            m_modeless.insert(caption, w);
        }
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }

    // A counter window built as W(AppContext &), shown over the picture area.
    template <class W>
    void addCounter(const QString &caption, bool persistent = false)
    {
        add(caption, [this, caption, persistent] {
            m_counters.showCounter(caption, [this]() -> QWidget * { return new W(m_ctx); }, persistent);
        });
    }
    void closeCounters() { m_counters.closeCounters(); }

    // Work done after each login (the low-stock list, say), in the order added.
    void addAfterLogin(std::function<void()> step);
    void runAfterLogin() const;

private:
    AppContext &m_ctx;
    QWidget *m_parent;
    CounterHost &m_counters;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, QPointer<QWidget>> m_modeless;
    QList<std::function<void()>> m_afterLogin;
};

} // namespace lanxi::ui
