#pragma once
// The main window: menus, tool bar and function-key panel from one command table, the login
// on first show, the operator's rights, the counter windows over the picture area, and leaving.

#include "core/AppContext.h"
#include "core/OperatorSession.h"
#include "counter/CounterWindow.h"
#include "ui/ModalRunner.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TDataModule1;
class TfrmLogin;
namespace devices {
class CardReader;
}

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TDataModule1 &dm, QWidget *parent = nullptr);
    ~TfrmMain() override;

    AppContext &context() { return m_ctx; }
    OperatorSession &session() { return m_session; }
    TfrmLogin *loginWindow() const { return m_login; }

    // Shows the login window modally; false when it was cancelled.
    bool runLogin();
    // After a successful login: rights, caption, status bar, background, low-stock list.
    void afterLogin();

    // The command table. A command without a handler says that its window is not built yet.
    void setCommand(const QString &caption, std::function<void()> handler);
    QAction *menuAction(const QString &caption) const;
    QPushButton *functionButton(int key) const;
    QToolButton *toolButton(const QString &caption) const;
    // Runs the menu item's command (as a click on it does, whatever its state).
    void triggerItem(const QString &caption);
    // A function key or tool button: the item's command when it is enabled, else the warning.
    void pressFunctionKey(int key);
    void pressToolButton(const QString &caption);

    // Counter windows: at most one open, placed exactly over the picture area. A persistent
    // window (wholesale) is created once and only hidden when closed.
    void openCounter(const QString &caption, const std::function<CounterWindow *()> &factory,
                     bool persistent = false);
    void closeCounters();
    CounterWindow *currentCounter() const { return m_counter; }
    QRect pictureArea() const;

    // Commands of the main window itself.
    void birthdayReminder();
    void openCashDrawerCommand();
    void setBackgroundCommand();
    bool loadBackground(const QString &fileName);
    void backupDatabaseCommand();
    void restoreDatabaseCommand();

    // Called when the program ends, after the member card reader is closed.
    void setCardReaderCloser(std::function<void()> closer) { m_closeCardReader = std::move(closer); }
    devices::CardReader *cardReader() const { return m_cardReader.get(); }
    // Shows a list of members instead of the member catalogue (tests); returns the row count.
    void setMemberListShower(std::function<int(const QString &title, const QString &sql, const QVariantList &)> f)
    {
        m_showMembers = std::move(f);
    }
    // Shows the low-stock list after login when CheckYes is set.
    void setLowStockShower(std::function<void()> f) { m_showLowStock = std::move(f); }

signals:
    void loginCancelled();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A window that lives for the rest of the run once opened, shown without waiting.
    template <class W>
    W *showModeless(const QString &caption)
    {
        auto *w = qobject_cast<W *>(m_modeless.value(caption).data());
        if (!w) {
            w = new W(m_ctx, this);
            w->setWindowFlag(Qt::Window);
            m_modeless.insert(caption, w);
        }
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }

    // A modal window (constructor (AppContext &, QWidget *)) opened afresh by a menu item.
    template <class W>
    void registerWindow(const QString &caption)
    {
        setCommand(caption, [this] {
            W w(m_ctx, this);
            ui::ModalRunner::exec(w);
        });
    }
    // A modal settings window on the main profile file (constructor (InitSettings &, QWidget *)).
    template <class W>
    void registerSettingsWindow(const QString &caption)
    {
        setCommand(caption, [this] {
            W w(m_dm.initIni(), this);
            ui::ModalRunner::exec(w);
        });
    }
    // The same window listing today's rows.
    template <class W>
    void registerToday(const QString &caption)
    {
        setCommand(caption, [this] {
            W w(m_ctx, this);
            w.showToday();
            ui::ModalRunner::exec(w);
        });
    }

private:
    void buildMenus();
    void buildToolBar();
    void buildPanels();
    void registerOwnCommands();
    void applyRights();
    void notBuilt(const QString &caption);
    bool backupOnExit();
    void startFirstOf(const QStringList &programs, const QString &missingMessage);

    TDataModule1 &m_dm;
    OperatorSession m_session;
    AppContext m_ctx;
    TfrmLogin *m_login = nullptr;

    QHash<QString, QAction *> m_actions;
    QHash<QString, QString> m_windows; // caption -> class of its window, for the not-built message
    QHash<QString, std::function<void()>> m_handlers;
    QHash<int, QPushButton *> m_functionButtons;
    QHash<QString, QToolButton *> m_toolButtons;

    QLabel *m_picture = nullptr; // Image1
    QList<QLabel *> m_statusPanels;
    QPointer<CounterWindow> m_counter;
    QHash<QString, QPointer<CounterWindow>> m_persistentCounters;
    QHash<QString, QPointer<QWidget>> m_modeless;

    std::unique_ptr<devices::CardReader> m_cardReader;
    std::function<void()> m_closeCardReader;
    std::function<int(const QString &, const QString &, const QVariantList &)> m_showMembers;
    std::function<void()> m_showLowStock;
    bool m_shownOnce = false;
    bool m_leaving = false;
};
