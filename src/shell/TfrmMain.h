#pragma once
// The main window: menus, tool bar and function-key panel from one command table, the login
// on first show, the operator's rights, the counter windows over the picture area, and leaving.
// The commands behind the items come from the subsystems (CommandList); the window itself only
// leaves and sets its background picture.

#include "core/AppContext.h"
#include "core/OperatorSession.h"
#include "counter/CounterWindow.h"
#include "ui/CommandRegistry.h"
#include "ui/ShowError.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
namespace lanxi { inline namespace core { class TDataModule1; } }
namespace lanxi::shell { class TfrmLogin; }
namespace lanxi::devices { class CardReader; }

namespace lanxi::shell {

class TfrmMain : public QMainWindow, private ui::CounterHost, private ui::RemedyOpener {
    Q_OBJECT
public:
    explicit TfrmMain(TDataModule1 &dm, QWidget *parent = nullptr);
    ~TfrmMain() override;

    AppContext &context() { return m_ctx; }
    OperatorSession &session() { return m_session; }
    TfrmLogin *loginWindow() const { return m_login; }

    // Shows the login window modally; false when it was cancelled.
    bool runLogin();
    // After a successful login: rights, caption, status bar, background, then the subsystems'
    // after-login work (the low-stock list).
    void afterLogin();

    // The command table. An item without a command is greyed; reached by its key it says that its
    // window is not built yet.
    ui::CommandRegistry &commands() { return m_commands; }
    void setCommand(const QString &caption, std::function<void()> handler);
    // Enables exactly the items, tool buttons and function-key buttons that have a command and
    // that the operator's rights allow.
    void updateItems();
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
    void openCounter(const QString &caption, const std::function<counter::CounterWindow *()> &factory,
                     bool persistent = false);
    void closeCounters() override;
    counter::CounterWindow *currentCounter() const { return m_counter; }
    QRect pictureArea() const;

    // The background picture: chosen by the operator, or a file name inside photo.
    void setBackgroundCommand();
    bool loadBackground(const QString &fileName);

    // Called when the program ends, after the member card reader is closed.
    void setCardReaderCloser(std::function<void()> closer) { m_closeCardReader = std::move(closer); }
    devices::CardReader *cardReader() const { return m_cardReader.get(); }
    // Takes up the saved device settings: the receipt texts and port, the receipt switches, the
    // card reader (opened again when it is to be open) and the customer display's welcome.
    void reloadDevices();
    // A device problem, in the status bar (DeviceNotice); empty clears it.
    void showDeviceNotice(const QString &text);

signals:
    void loginCancelled();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPanels();
    // The tool bar's icons and the pictures, drawn once the login window is on screen.
    void decorate();
    QList<QWidget *> contentParts();
    void notBuilt(const QString &caption);
    bool itemAvailable(const QString &caption) const;
    // The operator's rights allow the item and every submenu it sits in.
    bool itemAllowed(const QString &caption) const;
    void showOperator();
    bool canOpen(const QString &command) const override;
    void open(const QString &command) override;
    bool backupOnExit();
    void showCounter(const QString &caption, const std::function<QWidget *()> &factory, bool persistent) override;

    TDataModule1 &m_dm;
    OperatorSession m_session;
    AppContext m_ctx;
    TfrmLogin *m_login = nullptr;

    QHash<QString, QAction *> m_actions;
    QList<QPair<QString, QAction *>> m_itemActions; // every action of an item, menus and drop-downs
    QHash<QString, QString> m_submenuOf;            // an item's caption: the submenu it sits in
    ui::CommandRegistry m_commands;
    QHash<int, QPushButton *> m_functionButtons;
    QHash<QString, QToolButton *> m_toolButtons;

    QLabel *m_picture = nullptr; // Image1
    QLabel *m_banner = nullptr;  // Image3
    QList<QPair<QToolButton *, int>> m_iconOf; // a button and its style icon
    bool m_decorated = false;
    QList<QLabel *> m_statusPanels;
    QPointer<counter::CounterWindow> m_counter;
    QHash<QString, QPointer<counter::CounterWindow>> m_persistentCounters;
    QPointer<counter::CounterWindow> m_keptOnResize; // the operator kept it open at a resize
    bool m_askingOnResize = false;

    int openCardReader(int port);

    std::unique_ptr<devices::CardReader> m_cardReader;
    QLabel *m_deviceNotice = nullptr;
    std::function<void()> m_closeCardReader;
    bool m_shownOnce = false;
    bool m_leaving = false;
};

} // namespace lanxi::shell
