/*
 * Builds the main window's menu bar, tool bar, function-key column, picture area and status bar
 * from the mainMenus, toolButtons and functionKeys tables. Each entry is tied by its caption to a
 * command in m_commands. Every way to run a command (menu action, drop-down item, tool button,
 * F-key, open()) ends in triggerItem. triggerItem checks that the command exists and that the
 * operator may use the item and each enclosing submenu before running it. After the first show,
 * the window runs the login, then decorates itself, enables items and loads the background.
 * Counter windows are embedded over the picture area one at a time and closed on resize or exit.
 * The window also owns the card reader and shows device failures in a status-bar notice.
 */
#include "shell/TfrmMain.h"
#include "core/TDataModule1.h"
#include "core/Utf8.h"
#include "core/InitSettings.h"
#include "core/ReceiptOptions.h"
#include "devices/CardField.h"
#include "devices/CardReader.h"
#include "devices/CustomerDisplay.h"
#include "devices/DeviceEvents.h"
#include "maintenance/BackupJobs.h"
#include "shell/CommandList.h"
#include "shell/MainMenu.h"
#include "shell/SmallDialogs.h"
#include "shell/TfrmLogin.h"
#include "ui/ShowError.h"
#include "ui/Artwork.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lanxi::shell {

namespace {

// The picture area: a label that reports double-clicks.
class PictureArea : public QLabel {
public:
    using QLabel::QLabel;
    // May be left empty, in which case a double-click does nothing.
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        if (onDoubleClick)
            onDoubleClick();
    }
};

} // namespace

TfrmMain::TfrmMain(TDataModule1 &dm, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_ctx{dm, m_session}, m_commands(m_ctx, this, *this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("岚溪图书光盘东东出租销售系统"));
    resize(1024, 700);

    // The widgets are built before any command is added, because updateItems at the end of the
    // constructor looks up the actions and buttons these calls create.
    buildMenus();
    buildToolBar();
    buildPanels();
    m_commands.add(QStringLiteral("退出"), [this] { close(); });
    m_commands.add(QStringLiteral("设置背景"), [this] { setBackgroundCommand(); });
    addAllCommands(m_commands);

    // The member card reader lives for the whole run; the login opens it when configured.
    m_cardReader = devices::createCardReader(m_dm.initIni(), m_dm.folder());
    m_ctx.cardReader = m_cardReader.get();
    m_login = new TfrmLogin(m_dm, m_session, this);
    // The login comes first on screen; the main window's pictures follow behind it.
    connect(m_login, &TfrmLogin::firstPainted, this, [this] { QTimer::singleShot(0, this, [this] { decorate(); }); });
    m_login->setCardReaderOpener([this](int port) { return openCardReader(port); });
    devices::CustomerDisplay &display = devices::CustomerDisplay::shared();
    connect(&display, &devices::CustomerDisplay::failed, this, &TfrmMain::showDeviceNotice);
    connect(&devices::DeviceEvents::instance(), &devices::DeviceEvents::settingsSaved, this, &TfrmMain::reloadDevices);
    display.setWelcome(QStringLiteral("欢迎光临"), m_dm.initIni().printTitle().trimmed());
    display.configure(m_dm.initIni());
    // An application-wide filter, so F-keys pressed in any widget of this window reach eventFilter
    // before the widget sees them.
    qApp->installEventFilter(this);
    ui::setRemedyOpener(this);
    // Sets the enabled state from the session as it stands before any login.
    updateItems();
}

int TfrmMain::openCardReader(int port)
{
    const int result = m_cardReader->open(port);
    // A result of 0 clears the notice; any other result shows the text from openFailedNotice for
    // that code.
    showDeviceNotice(result == 0 ? QString() : devices::openFailedNotice(result));
    return result;
}

void TfrmMain::showDeviceNotice(const QString &text)
{
    m_deviceNotice->setText(text);
    m_deviceNotice->setVisible(!text.isEmpty());
}

void TfrmMain::reloadDevices()
{
    // Runs on settingsSaved and copies only the printing fields and IsOpenCard into the session;
    // it also rereads the receipt options and replaces the card reader.
    InitSettings &init = m_dm.initIni();
    // Only what the device windows set; the other login settings wait for the next login.
    m_session.PrintTitle = init.printTitle();
    m_session.PrintEnd1 = init.printEnd1();
    m_session.PrintEnd2 = init.printEnd2();
    m_session.PrintPost = init.printPost();
    m_session.IsOpenCard = init.isOpenCard();
    m_dm.receiptOptions = ReceiptOptions::read(m_dm.printIni());

    // The old reader is closed before it is replaced, and m_ctx.cardReader is re-pointed at once
    // to the new one.
    m_cardReader->close();
    m_cardReader = devices::createCardReader(init, m_dm.folder());
    m_ctx.cardReader = m_cardReader.get();
    showDeviceNotice({});
    // Reopened only after a login; before that, the login's FormShow opens the reader itself.
    if (m_session.IsOpenCard && m_session.loginOk)
        openCardReader(1);

    // The display itself is opened again by its own window when saved.
    devices::CustomerDisplay::shared().setWelcome(QStringLiteral("欢迎光临"), m_session.PrintTitle.trimmed());
}

TfrmMain::~TfrmMain()
{
    // Undoes the constructor's global registrations, so no later event or remedy request reaches
    // this window.
    ui::setRemedyOpener(nullptr);
    qApp->removeEventFilter(this);
    closeCounters();
}

void TfrmMain::buildMenus()
{
    for (const MenuDef &menuDef : mainMenus()) {
        QMenu *menu = menuBar()->addMenu(S(menuDef.title));
        menu->setObjectName(S(menuDef.title));
        menu->menuAction()->setVisible(!menuDef.hidden);
        // Holds one entry per submenu name within a menu. Items naming the same submenu in one
        // menu share it, and the same name in another menu creates a separate submenu.
        QHash<QString, QMenu *> submenus;
        for (const MenuItemDef &item : menuDef.items) {
            QMenu *target = menu;
            if (item.submenu) {
                QMenu *&sub = submenus[S(item.submenu)];
                if (!sub) {
                    sub = menu->addMenu(S(item.submenu));
                    sub->setObjectName(S(item.submenu));
                    // The submenu's own action is stored under its name, so updateItems can enable
                    // or disable the whole submenu by rights.
                    m_actions.insert(S(item.submenu), sub->menuAction());
                }
                target = sub;
                // Records item caption → submenu caption; itemAllowed follows this link to check
                // the enclosing submenu too.
                m_submenuOf.insert(S(item.caption), S(item.submenu));
            }
            const QString caption = S(item.caption);
            QAction *action = target->addAction(caption);
            action->setObjectName(caption);
            action->setVisible(!item.hidden);
            // m_actions keeps one action per caption, and a later duplicate replaces the earlier
            // one. m_itemActions keeps every action, so all of them get enabled or disabled.
            m_actions.insert(caption, action);
            m_itemActions.append({caption, action});
            connect(action, &QAction::triggered, this, [this, caption] { triggerItem(caption); });
        }
    }
}

void TfrmMain::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // i numbers the buttons in table order; decorate uses it to choose each button's icon.
    int i = 0;
    for (const ToolButtonDef &tool : toolButtons()) {
        const QString caption = S(tool.caption);
        auto *button = new QToolButton(bar);
        button->setObjectName(caption);
        button->setText(caption);
        m_iconOf.append({button, i++});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (tool.kind == ToolKind::DropDown) {
            auto *menu = new QMenu(button);
            for (const char *item : tool.dropDown) {
                const QString itemCaption = S(item);
                QAction *action = menu->addAction(itemCaption);
                action->setObjectName(itemCaption);
                // Drop-down items are registered like menu items, so rights checks and updateItems
                // treat them the same way.
                m_actions.insert(itemCaption, action);
                m_itemActions.append({itemCaption, action});
                connect(action, &QAction::triggered, this, [this, itemCaption] { triggerItem(itemCaption); });
            }
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
        } else {
            // Every other kind goes through pressToolButton, which dispatches on the tool's kind.
            connect(button, &QToolButton::clicked, this, [this, caption] { pressToolButton(caption); });
        }
        QAction *placed = bar->addWidget(button);
        // A hidden button is still built and registered, so updateItems and pressToolButton still
        // find it.
        placed->setVisible(!tool.hidden);
        m_toolButtons.insert(caption, button);
    }
}

void TfrmMain::buildPanels()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QLabel(central);
    top->setObjectName(QStringLiteral("Image3"));
    top->setAccessibleName(QStringLiteral("标题图片"));
    top->setFixedHeight(56);
    // The Ignored width lets the banner pixmap be wider than the window without widening the
    // window.
    top->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    top->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_banner = top;
    outer->addWidget(top);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row, 1);

    auto *left = new QWidget(central);
    left->setObjectName(QStringLiteral("Image2"));
    left->setAccessibleName(QStringLiteral("功能键"));
    left->setFixedWidth(150);
    left->setAutoFillBackground(true);
    QPalette pal = left->palette();
    pal.setColor(QPalette::Window, QColor(46, 104, 150));
    left->setPalette(pal);
    auto *keys = new QVBoxLayout(left);
    keys->setContentsMargins(8, 8, 8, 8);
    int n = 1;
    for (const FunctionKeyDef &fkey : functionKeys()) {
        auto *button = new QPushButton(S(fkey.caption), left);
        // Buttons are named SpeedButton1, SpeedButton2, … in table order.
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(n++));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(34);
        const int key = fkey.key;
        connect(button, &QPushButton::clicked, this, [this, key] { pressFunctionKey(key); });
        keys->addWidget(button);
        // Keyed by key code; a later entry with the same key replaces the earlier one in the
        // lookup.
        m_functionButtons.insert(fkey.key, button);
    }
    keys->addStretch();
    row->addWidget(left);

    auto *picture = new PictureArea(central);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAccessibleName(QStringLiteral("背景图片"));
    picture->setScaledContents(true);
    picture->setMinimumSize(200, 150);
    // With the Ignored policy and scaled contents, the picture stretches to the free space instead
    // of setting the layout's size.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture->onDoubleClick = [this] { setBackgroundCommand(); };
    m_picture = picture;
    row->addWidget(picture, 1);
    setCentralWidget(central);

    for (int i = 1; i <= 4; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panel 0 stretches and shows the operator (see showOperator); panels 1 to 3 stay at the
        // right with the OEM name, web address and phone.
        if (i == 1)
            statusBar()->addWidget(panel, 1);
        else
            statusBar()->addPermanentWidget(panel);
        m_statusPanels << panel;
    }
    m_deviceNotice = new QLabel(this);
    m_deviceNotice->setObjectName(QStringLiteral("DeviceNotice"));
    // Hidden until showDeviceNotice receives non-empty text.
    m_deviceNotice->setVisible(false);
    statusBar()->addPermanentWidget(m_deviceNotice);
    m_statusPanels[1]->setText(m_dm.oemName);
    m_statusPanels[2]->setText(m_dm.oemNet);
    m_statusPanels[3]->setText(m_dm.oemPhone);
}

QList<QWidget *> TfrmMain::contentParts()
{
    return {menuBar(), findChild<QToolBar *>(QStringLiteral("ToolBar1")), centralWidget(), statusBar()};
}

void TfrmMain::decorate()
{
    // Runs once, whichever comes first: the login's first paint, showEvent with a session already
    // logged in, or afterLogin.
    if (m_decorated)
        return;
    m_decorated = true;
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_DriveCDIcon, QStyle::SP_DriveDVDIcon, QStyle::SP_DirHomeIcon, QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_FileIcon,
        QStyle::SP_DialogHelpButton, QStyle::SP_DialogCloseButton};
    // Each icon is read once; the buttons share them.
    QIcon loaded[std::size(icons)];
    for (const auto &[button, n] : std::as_const(m_iconOf)) {
        // Icons repeat cyclically over the 13 entries. For example, button 15 gets index 15 % 13 =
        // 2, which is SP_DirHomeIcon.
        const std::size_t which = std::size_t(n) % std::size(icons);
        if (loaded[which].isNull())
            loaded[which] = style()->standardIcon(icons[which]);
        button->setIcon(loaded[which]);
    }
    m_banner->setPixmap(ui::bannerPicture(QSize(1600, 56)));
    m_picture->setPixmap(ui::titlePicture(QSize(800, 500))); // until afterLogin loads a background
    // Turns back on the painting that showEvent switched off while the login was pending.
    for (QWidget *part : contentParts())
        part->setUpdatesEnabled(true);
}

void TfrmMain::setCommand(const QString &caption, std::function<void()> handler)
{
    m_commands.add(caption, std::move(handler));
    // Re-evaluated at once, so an item whose command has just been added becomes enabled.
    updateItems();
}

bool TfrmMain::itemAllowed(const QString &caption) const
{
    // Walks up from the item through each enclosing submenu, and any denied step denies the item.
    // For an item "X" in submenu "Y", it checks X, then Y. m_submenuOf has no entry for "Y" unless
    // Y is also an item caption, so the walk ends there.
    for (QString c = caption; !c.isEmpty(); c = m_submenuOf.value(c))
        if (!m_session.menuItemAllowed(c))
            return false;
    return true;
}

bool TfrmMain::itemAvailable(const QString &caption) const
{
    return m_commands.contains(caption) && itemAllowed(caption);
}

void TfrmMain::updateItems()
{
    // Only submenu actions have a menu(), and they are enabled by rights alone. Item actions in
    // m_actions are skipped here and handled by the next loop.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (it.value()->menu()) // a submenu the operator may not use is closed as a whole
            it.value()->setEnabled(itemAllowed(it.key()));
    for (const auto &[caption, action] : std::as_const(m_itemActions))
        action->setEnabled(itemAvailable(caption));
    for (const ToolButtonDef &tool : toolButtons()) {
        QToolButton *button = toolButton(S(tool.caption));
        if (!button)
            continue;
        // A drop-down counts as built when any of its items has a command. An item button counts
        // as built when its item has one. A kind with no item counts as built. Rights are applied
        // on top through toolButtonAllowed.
        bool built = true;
        if (tool.kind == ToolKind::DropDown)
            built = std::any_of(tool.dropDown.begin(), tool.dropDown.end(),
                                [this](const char *item) { return m_commands.contains(S(item)); });
        else if (tool.item)
            built = m_commands.contains(S(tool.item));
        button->setEnabled(built && m_session.toolButtonAllowed(S(tool.caption)));
    }
    // Function keys are enabled by command existence only; rights are checked when the key is
    // pressed.
    for (const FunctionKeyDef &fkey : functionKeys())
        if (QPushButton *button = functionButton(fkey.key))
            button->setEnabled(m_commands.contains(S(fkey.item)));
}

QAction *TfrmMain::menuAction(const QString &caption) const
{
    return m_actions.value(caption);
}

QPushButton *TfrmMain::functionButton(int key) const
{
    return m_functionButtons.value(key);
}

QToolButton *TfrmMain::toolButton(const QString &caption) const
{
    return m_toolButtons.value(caption);
}

void TfrmMain::notBuilt(const QString &caption)
{
    ui::Prompts::information(this, QStringLiteral("“%1”功能还没有完成，请等待以后的版本。").arg(caption));
}

void TfrmMain::triggerItem(const QString &caption)
{
    // A caption without a command gets the "not yet finished" message instead of an error.
    if (!m_commands.contains(caption)) {
        notBuilt(caption);
        return;
    }
    // Checked again here: every way to a command comes through this door.
    if (!itemAllowed(caption)) {
        ui::Prompts::warning(this, QStringLiteral("您没有操作此项功能的权限！"));
        return;
    }
    // A command that throws is handled by guarded, and showOperator still runs afterwards.
    ui::guarded(this, [&] { m_commands.run(caption); });
    showOperator(); // the rights window may have renamed the operator
}

bool TfrmMain::canOpen(const QString &command) const
{
    return itemAvailable(command);
}

void TfrmMain::open(const QString &command)
{
    triggerItem(command);
}

void TfrmMain::pressFunctionKey(int key)
{
    for (const FunctionKeyDef &fkey : functionKeys()) {
        if (fkey.key != key)
            continue;
        const QString item = S(fkey.item);
        if (!m_commands.contains(item)) {
            notBuilt(item);
            return;
        }
        // The menu action's enabled state serves as the rights check. When the item has no menu
        // action, the key gives the rights warning even though the command exists.
        QAction *action = menuAction(item);
        if (action && action->isEnabled())
            triggerItem(item);
        else
            ui::Prompts::warning(this, QStringLiteral("您没有操作此项功能的权限！"));
        return;
    }
}

void TfrmMain::pressToolButton(const QString &caption)
{
    for (const ToolButtonDef &tool : toolButtons()) {
        if (S(tool.caption) != caption)
            continue;
        QToolButton *button = toolButton(caption);
        // The missing-command check comes before the enabled check, so an unbuilt item reports
        // "not yet finished" rather than staying silent.
        if (tool.kind != ToolKind::DropDown && tool.item && !m_commands.contains(S(tool.item))) {
            notBuilt(S(tool.item));
            return;
        }
        // A disabled button returns silently; it can only be reached through a direct call, since
        // a disabled button emits no click.
        if (button && !button->isEnabled())
            return;
        switch (tool.kind) {
        case ToolKind::Exit:
            close();
            return;
        case ToolKind::DropDown:
            if (button)
                button->showMenu();
            return;
        // Help goes straight to triggerItem, which still checks rights. SettingsMenu returns
        // silently when its action is missing or disabled, whereas Item shows the rights warning.
        case ToolKind::Help:
            triggerItem(S(tool.item));
            return;
        case ToolKind::SettingsMenu: {
            QAction *action = menuAction(S(tool.item));
            if (action && action->isEnabled())
                triggerItem(S(tool.item));
            return;
        }
        case ToolKind::Item: {
            QAction *action = menuAction(S(tool.item));
            if (action && action->isEnabled())
                triggerItem(S(tool.item));
            else
                ui::Prompts::warning(this, QStringLiteral("您没有操作此项功能的权限！"));
            return;
        }
        }
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    auto *target = qobject_cast<QWidget *>(watched);
    // Only key presses aimed at widgets in this window are taken; dialogs are separate windows and
    // keep their own F-keys.
    if (event->type() == QEvent::KeyPress && target && target->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepts F1 to F12 with no modifier other than the keypad flag, so Shift+F2 passes
        // through to the focused widget.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A counter window keeps its own function keys while it has the focus.
            QWidget *focus = QApplication::focusWidget();
            const bool inCounter = m_counter && focus && (focus == m_counter || m_counter->isAncestorOf(focus));
            if (!(inCounter && m_counter->ownsFunctionKey(key->key()))) {
                pressFunctionKey(key->key());
                // Consumed, so the focused widget never also receives the key.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show started by the program goes on.
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    // With a session already logged in, the login is skipped and the window is decorated at once.
    if (m_session.loginOk) {
        decorate();
        return;
    }
    // Only the window's plain background until the login window has painted.
    for (QWidget *part : contentParts())
        part->setUpdatesEnabled(false);
    // Log in once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        if (!runLogin()) {
            // Emitted before close(); closeEvent then sees loginOk false and skips the exit
            // options.
            emit loginCancelled();
            close();
        }
    });
}

bool TfrmMain::runLogin()
{
    // Both conditions are needed: the dialog must be accepted and the session must be marked
    // logged in.
    if (ui::ModalRunner::exec(*m_login) != QDialog::Accepted || !m_session.loginOk)
        return false;
    afterLogin();
    return true;
}

void TfrmMain::showOperator()
{
    m_statusPanels[0]->setText(QStringLiteral("操作员：  ") + m_session.operatorName);
}

void TfrmMain::afterLogin()
{
    decorate();
    updateItems();
    // Only the file name of pathstr is used, looked up in the photo folder. An empty or unreadable
    // name keeps the title picture from decorate.
    loadBackground(QFileInfo(m_session.pathstr).fileName());
    showOperator();
    // The window title becomes the session's UserName.
    setWindowTitle(m_session.UserName);
    ui::setShopName(m_session.UserName); // heads printed reports
    m_commands.runAfterLogin();
}

bool TfrmMain::loadBackground(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QImage image(m_dm.folder().photoDir() + QLatin1Char('/') + QFileInfo(fileName).fileName());
    if (image.isNull())
        return false;
    m_picture->setPixmap(QPixmap::fromImage(image));
    return true;
}

QRect TfrmMain::pictureArea() const
{
    // The picture's top-left corner is mapped into window coordinates. Counter windows are child
    // widgets of this window, so this geometry lays them exactly over the picture.
    return QRect(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
}

void TfrmMain::openCounter(const QString &caption, const std::function<counter::CounterWindow *()> &factory,
                           bool persistent)
{
    // Only one counter is open at a time: the current one and any visible persistent ones close
    // first.
    closeCounters();
    // Persistent counters are found by caption. The QPointer is null once its window has been
    // deleted, and then the factory builds a new one.
    counter::CounterWindow *window = persistent ? m_persistentCounters.value(caption).data() : nullptr;
    if (!window) {
        window = factory();
        if (!window)
            return;
        window->setParent(this);
        // With the Widget flag, the counter is embedded as a child widget rather than shown as a
        // separate window.
        window->setWindowFlags(Qt::Widget);
        if (persistent)
            m_persistentCounters.insert(caption, window);
    }
    window->setGeometry(pictureArea());
    window->raise();
    window->show();
    window->focusFirstField();
    m_counter = window;
    // Reset so the new counter is asked about unsaved work on its first resize.
    m_keptOnResize = nullptr;
}

void TfrmMain::showCounter(const QString &caption, const std::function<QWidget *()> &factory, bool persistent)
{
    openCounter(caption, [&factory]() -> counter::CounterWindow * {
        QWidget *made = factory();
        auto *window = qobject_cast<counter::CounterWindow *>(made);
        // Anything that is not a counter window is deleted, and openCounter then returns without
        // showing anything.
        if (!window)
            delete made; // only counter windows go over the picture area
        return window;
    }, persistent);
}

void TfrmMain::closeCounters()
{
    if (m_counter) {
        counter::CounterWindow *window = m_counter;
        // Cleared before closeCounter runs, so any code reached from it sees no current counter.
        m_counter = nullptr;
        window->closeCounter();
    }
    // Persistent counters stay alive but are closed when visible.
    for (const QPointer<counter::CounterWindow> &w : std::as_const(m_persistentCounters))
        if (w && w->isVisible())
            w->closeCounter();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_askingOnResize)
        return; // the question is open; its answer places or closes the counter
    // A QPointer, because the question's event loop can delete the counter meanwhile.
    const QPointer<counter::CounterWindow> open = m_counter;
    if (open && open->isVisible() && open->hasUnsavedWork()) {
        // The question is asked once per counter. After the operator keeps it, later resizes only
        // move it.
        if (open != m_keptOnResize) {
            m_askingOnResize = true;
            const bool close = ui::Prompts::question(this, QStringLiteral("当前窗口还有未保存的内容，确定要关闭吗？"));
            m_askingOnResize = false;
            if (close) {
                closeCounters();
                return;
            }
            m_keptOnResize = open;
        }
        // Checked again, because the current counter may have changed while the question was open.
        if (open && open == m_counter) {
            // Kept: it follows the picture area while its lines are unsaved.
            open->setGeometry(pictureArea());
            open->raise();
            return;
        }
    }
    // With no counter, or no unsaved work, any resize closes the counters.
    closeCounters();
}

void TfrmMain::setBackgroundCommand()
{
    const QString path = ui::Prompts::openFile(this, QStringLiteral("选择背景图片"), m_dm.folder().photoDir(),
                                               QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    const QImage image(path);
    if (image.isNull()) {
        ui::Prompts::warning(this, QStringLiteral("无法读取所选的图片！"));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // The name goes to the settings file: one it cannot hold is refused before anything changes.
    if (const QString why = Profile::refusalFor(name); !why.isEmpty()) {
        ui::Prompts::error(this, why);
        return;
    }
    const QString target = m_dm.folder().photoDir() + QLatin1Char('/') + name;
    // No copy is made when the chosen file already is the target. Otherwise an existing target is
    // removed first, because QFile::copy does not overwrite.
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QDir().mkpath(m_dm.folder().photoDir());
        QFile::remove(target);
        if (!QFile::copy(path, target)) {
            ui::Prompts::error(this, QStringLiteral("无法保存图片到 ") + target);
            return;
        }
    }
    // The settings are written before the picture and session change; when the write fails, both
    // stay as they were, though the copied file remains.
    if (!m_dm.initIni().setPathstr(name)) {
        ui::Prompts::error(this, m_dm.initIni().profile().writeFailure(QStringLiteral("设置文件无法写入：")));
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
    // Keeps the session in step with the settings file, so a device reload or a new login sees the
    // same name.
    m_session.pathstr = name;
}

bool TfrmMain::backupOnExit()
{
    return maintenance::BackupJobs::backupOnExit(this, m_dm); // a failure is shown; the window closes all the same
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The exit options appear only after a login and only once; m_leaving lets a second close pass
    // straight through.
    if (m_session.loginOk && !m_leaving) {
        TfrmExit exitWindow(this);
        ui::ModalRunner::exec(exitWindow);
        // Any choice other than Stay closes the window; BackupExit also runs the backup first.
        if (exitWindow.choice == TfrmExit::Stay) {
            event->ignore();
            return;
        }
        if (exitWindow.choice == TfrmExit::BackupExit)
            backupOnExit();
    }
    m_leaving = true;
    closeCounters();
    if (m_cardReader)
        m_cardReader->close(); // errors here are of no use any more
    devices::CustomerDisplay::shared().close();
    if (m_closeCardReader)
        m_closeCardReader();
    // Closing the login here makes its exec return Rejected when no one has logged in.
    if (m_login)
        m_login->close();
    event->accept();
}

} // namespace lanxi::shell
