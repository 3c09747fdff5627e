#include "shell/TfrmMain.h"
#include "core/Utf8.h"
#include "members/BirthdayReminder.h"
#include "maintenance/DatabaseBackup.h"
#include "shell/MainMenu.h"
#include "core/OperationLog.h"
#include "shell/SmallDialogs.h"
#include "core/TDataModule1.h"
#include "shell/TfrmLogin.h"
#include "shell/TfrmNetSet.h"
#include "shell/TfrmSetManager.h"
#include "maintenance/Tfrmkaoqin.h"
#include "counter/CounterWindow.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusReturn.h"
#include "core/Clock.h"
#include "devices/CashDrawer.h"
#include "devices/TfrmPrintText.h"
#include "devices/TfrmSetPos.h"
#include "devices/TfrmSetPosBox.h"
#include "devices/CardReader.h"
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
#include "members/TfrmkfFind.h"
#include "devices/TfrmSetDkq.h"
#include "ui/Artwork.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "members/TfrmCardmoney.h"
#include "rental/TfrmCusSet.h"
#include "goods/TfrmListNumQuery.h"
#include "members/TfrmSetCusPass.h"
#include "sales/TfrmSetCusSell.h"
#include "rental/TfrmSetGxr.h"
#include "rental/TfrmSetMoney.h"
#include "members/TfrmSetjf.h"
#include "members/Tfrmhysj.h"
#include "goods/TfrmSetListNum.h"
#include "shell/TfrmUserInfo.h"
#include "goods/TfrmAreaType.h"
#include "goods/TfrmBorrow.h"
#include "goods/TfrmObjectType.h"
#include "goods/TfrmProvider.h"
#include "goods/TfrmSetcbs.h"
#include "goods/TfrmWhere.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The picture area: a label that reports double-clicks.
class PictureArea : public QLabel {
public:
    using QLabel::QLabel;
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
    : QMainWindow(parent), m_dm(dm), m_ctx{dm, m_session}
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("岚溪图书光盘东东出租销售系统"));
    resize(1024, 700);

    buildMenus();
    buildToolBar();
    buildPanels();
    registerOwnCommands();

    // The member card reader lives for the whole run; the login opens it when configured.
    m_cardReader = devices::createCardReader(m_dm.initIni(), m_dm.folder());
    m_ctx.cardReader = m_cardReader.get();
    m_login = new TfrmLogin(m_dm, m_session, this);
    m_login->setCardReaderOpener([reader = m_cardReader.get()](int port) { return reader->open(port); });
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    closeCounters();
}

void TfrmMain::buildMenus()
{
    for (const MenuDef &menuDef : mainMenus()) {
        QMenu *menu = menuBar()->addMenu(S(menuDef.title));
        menu->setObjectName(S(menuDef.title));
        menu->menuAction()->setVisible(!menuDef.hidden);
        QHash<QString, QMenu *> submenus;
        for (const MenuItemDef &item : menuDef.items) {
            QMenu *target = menu;
            if (item.submenu) {
                QMenu *&sub = submenus[S(item.submenu)];
                if (!sub) {
                    sub = menu->addMenu(S(item.submenu));
                    sub->setObjectName(S(item.submenu));
                    m_actions.insert(S(item.submenu), sub->menuAction());
                }
                target = sub;
            }
            const QString caption = S(item.caption);
            QAction *action = target->addAction(caption);
            action->setObjectName(caption);
            action->setVisible(!item.hidden);
            m_actions.insert(caption, action);
            m_windows.insert(caption, S(item.window));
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
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_DriveCDIcon, QStyle::SP_DriveDVDIcon, QStyle::SP_DirHomeIcon, QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_FileIcon,
        QStyle::SP_DialogHelpButton, QStyle::SP_DialogCloseButton};
    int i = 0;
    for (const ToolButtonDef &tool : toolButtons()) {
        const QString caption = S(tool.caption);
        auto *button = new QToolButton(bar);
        button->setObjectName(caption);
        button->setText(caption);
        button->setIcon(style()->standardIcon(icons[i++ % std::size(icons)]));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (tool.kind == ToolKind::DropDown) {
            auto *menu = new QMenu(button);
            for (const char *item : tool.dropDown) {
                const QString itemCaption = S(item);
                QAction *action = menu->addAction(itemCaption);
                action->setObjectName(itemCaption);
                m_actions.insert(itemCaption, action);
                connect(action, &QAction::triggered, this, [this, itemCaption] { triggerItem(itemCaption); });
            }
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
        } else {
            connect(button, &QToolButton::clicked, this, [this, caption] { pressToolButton(caption); });
        }
        QAction *placed = bar->addWidget(button);
        placed->setVisible(!tool.hidden);
        m_toolButtons.insert(caption, button);
    }
    for (const MenuItemDef &item : toolDropDownItems())
        m_windows.insert(S(item.caption), S(item.window));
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
    top->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    top->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->setPixmap(ui::bannerPicture(QSize(1600, 56)));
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
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(n++));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(34);
        const int key = fkey.key;
        connect(button, &QPushButton::clicked, this, [this, key] { pressFunctionKey(key); });
        keys->addWidget(button);
        m_functionButtons.insert(fkey.key, button);
    }
    keys->addStretch();
    row->addWidget(left);

    auto *picture = new PictureArea(central);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAccessibleName(QStringLiteral("背景图片"));
    picture->setScaledContents(true);
    picture->setMinimumSize(200, 150);
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture->setPixmap(ui::titlePicture(QSize(800, 500)));
    picture->onDoubleClick = [this] { setBackgroundCommand(); };
    m_picture = picture;
    row->addWidget(picture, 1);
    setCentralWidget(central);

    for (int i = 1; i <= 4; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 1)
            statusBar()->addWidget(panel, 1);
        else
            statusBar()->addPermanentWidget(panel);
        m_statusPanels << panel;
    }
    m_statusPanels[1]->setText(m_dm.oemName);
    m_statusPanels[2]->setText(m_dm.oemNet);
    m_statusPanels[3]->setText(m_dm.oemPhone);
}

void TfrmMain::registerOwnCommands()
{
    setCommand(S("退出"), [this] { close(); });
    setCommand(S("会员生日提醒"), [this] { birthdayReminder(); });
    setCommand(S("打开钱箱"), [this] { openCashDrawerCommand(); });
    setCommand(S("设置背景"), [this] { setBackgroundCommand(); });
    setCommand(S("备份数据库"), [this] { backupDatabaseCommand(); });
    setCommand(S("恢复数据库"), [this] { restoreDatabaseCommand(); });
    registerWindow<TfrmChangePass>(S("更改口令"));
    registerWindow<TfrmSetManager>(S("管理员权限设置"));
    registerWindow<Tfrmkaoqin>(S("查看历史操作日志"));
    registerSettingsWindow<TfrmSetPos>(S("打印端口设置"));
    registerSettingsWindow<TfrmPrintText>(S("打印内容设置"));
    setCommand(S("打印小票|打开钱箱设置"), [this] {
        TfrmSetPosBox w(m_dm.printIni(), this);
        ui::ModalRunner::exec(w);
    });
    registerSettingsWindow<TfrmSetDkq>(S("读写卡器设置"));
    registerSettingsWindow<TfrmSetDkq>(S("顾客显示屏设置"));
    registerWindow<TfrmObjectType>(S("商品类型设置"));
    registerWindow<TfrmAreaType>(S("区域类型设置"));
    registerWindow<TfrmWhere>(S("存放位置设置"));
    registerWindow<TfrmSetcbs>(S("出版社信息设置"));
    registerWindow<TfrmProvider>(S("供应商信息设置"));
    registerSettingsWindow<TfrmSetListNum>(S("库存报警数量设置"));
    registerSettingsWindow<TfrmUserInfo>(S("店铺信息设置"));
    registerWindow<TfrmListNumQuery>(S("低于库存警戒线数量查询"));
    setLowStockShower([this] {
        auto *w = new TfrmListNumQuery(m_ctx, this);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    });
    registerWindow<TfrmCusSet>(S("会员参数设置"));
    registerSettingsWindow<TfrmSetMoney>(S("租金计算方式设置"));
    registerWindow<TfrmSetGxr>(S("公休日/节假日设置"));
    registerWindow<TfrmSetCusPass>(S("会员密码功能设置"));
    registerSettingsWindow<TfrmSetCusSell>(S("会员销售设置"));
    registerWindow<Tfrmhysj>(S("会员升级设置"));
    registerSettingsWindow<TfrmCardmoney>(S("卡内最低金额设置"));
    registerSettingsWindow<TfrmSetjf>(S("零售积分点数设置"));
    registerWindow<TfrmCustomerAddEdit>(S("会员登记"));
    registerWindow<TfrmCusMoneyIn>(S("会员充值"));
    registerWindow<TfrmCusTk>(S("会员退卡"));
    registerWindow<TfrmGsjg>(S("挂失解挂"));
    registerWindow<TfrmKf>(S("会员扣费"));
    registerWindow<TfrmCusPassEdit>(S("会员密码修改"));
    registerWindow<TfrmCusPass>(S("会员密码修改设置"));
    registerWindow<TfrmChaPass>(S("查看会员密码"));
    registerWindow<TfrmCusType>(S("会员类型设置"));
    registerWindow<TfrmCusOpen>(S("会员开户明细"));
    registerWindow<TfrmCusFullQuery>(S("会员充值查询"));
    registerWindow<TfrmCustkFind>(S("会员退卡查询"));
    registerWindow<TfrmkfFind>(S("会员扣费查询"));
    registerToday<TfrmCusFullQuery>(S("今日会员充值盘点"));
    registerToday<TfrmCustkFind>(S("今日会员退卡盘点"));
    registerToday<TfrmkfFind>(S("今日会员扣费盘点"));
    setCommand(S("会员租赁"), [this] { openCounter(S("会员租赁"), [this] { return new TfrmCusBorrow(m_ctx); }); });
    setCommand(S("会员归还"), [this] { openCounter(S("会员归还"), [this] { return new TfrmCusReturn(m_ctx); }); });
    setCommand(S("会员资料管理"), [this] {
        showModeless<TfrmCustomer>(S("会员资料管理"))->setEditingEnabled(true);
    });
    setCommand(S("租赁库存管理"), [this] { showModeless<TfrmBorrow>(QStringLiteral("租赁库存管理")); });
    registerSettingsWindow<TfrmNetSet>(S("网络设置"));
    setCommand(S("使用帮助  【F1】"), [this] {
        TfrmHelp w(this);
        ui::ModalRunner::exec(w);
    });
    setCommand(S("关于..."), [this] {
        TfrmAbout w(this);
        ui::ModalRunner::exec(w);
    });
    setCommand(S("访问我们的网站..."), [this] { ui::Prompts::information(this, m_dm.oemNet); });
    setCommand(S("计算器"), [this] {
        startFirstOf({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                      QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                     QStringLiteral("找不到计算器程序！"));
    });
    setCommand(S("记事本"), [this] {
        startFirstOf({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                      QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                      QStringLiteral("featherpad")},
                     QStringLiteral("找不到记事本程序！"));
    });
}

void TfrmMain::startFirstOf(const QStringList &programs, const QString &missingMessage)
{
    for (const QString &program : programs) {
        if (!QStandardPaths::findExecutable(program).isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    ui::Prompts::warning(this, missingMessage);
}

void TfrmMain::setCommand(const QString &caption, std::function<void()> handler)
{
    m_handlers.insert(caption, std::move(handler));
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
    const QString window = m_windows.value(caption);
    ui::Prompts::information(this, window.isEmpty() || !window.startsWith(QLatin1Char('T'))
                                       ? QStringLiteral("“%1”功能还没有完成，请等待以后的版本。").arg(caption)
                                       : QStringLiteral("“%1”窗口（%2）还没有完成，请等待以后的版本。").arg(caption, window));
}

void TfrmMain::triggerItem(const QString &caption)
{
    const auto handler = m_handlers.constFind(caption);
    if (handler == m_handlers.constEnd()) {
        notBuilt(caption);
        return;
    }
    try {
        (*handler)();
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
}

void TfrmMain::pressFunctionKey(int key)
{
    for (const FunctionKeyDef &fkey : functionKeys()) {
        if (fkey.key != key)
            continue;
        if (QPushButton *button = functionButton(key); button && !button->isEnabled())
            return;
        const QString item = S(fkey.item);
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
    if (event->type() == QEvent::KeyPress && target && target->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A counter window keeps its own function keys while it has the focus.
            QWidget *focus = QApplication::focusWidget();
            const bool inCounter = m_counter && focus && (focus == m_counter || m_counter->isAncestorOf(focus));
            if (!(inCounter && m_counter->ownsFunctionKey(key->key()))) {
                pressFunctionKey(key->key());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    if (m_session.loginOk)
        return;
    // Log in once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        if (!runLogin()) {
            emit loginCancelled();
            close();
        }
    });
}

bool TfrmMain::runLogin()
{
    if (ui::ModalRunner::exec(*m_login) != QDialog::Accepted || !m_session.loginOk)
        return false;
    afterLogin();
    return true;
}

void TfrmMain::applyRights()
{
    for (const QString &caption : m_session.disabledMenuItems)
        if (QAction *action = menuAction(caption))
            action->setEnabled(false);
    for (const QString &caption : m_session.disabledToolButtons)
        if (QToolButton *button = toolButton(caption))
            button->setEnabled(false);
}

void TfrmMain::afterLogin()
{
    applyRights();
    loadBackground(QFileInfo(m_session.pathstr).fileName());
    m_statusPanels[0]->setText(QStringLiteral("操作员：  ") + m_session.operatorName);
    setWindowTitle(m_session.UserName);
    if (m_session.CheckYes && m_showLowStock)
        m_showLowStock();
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
    return QRect(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
}

void TfrmMain::openCounter(const QString &caption, const std::function<CounterWindow *()> &factory,
                           bool persistent)
{
    closeCounters();
    CounterWindow *window = persistent ? m_persistentCounters.value(caption).data() : nullptr;
    if (!window) {
        window = factory();
        if (!window)
            return;
        window->setParent(this);
        window->setWindowFlags(Qt::Widget);
        if (persistent)
            m_persistentCounters.insert(caption, window);
    }
    window->setGeometry(pictureArea());
    window->raise();
    window->show();
    window->setFocus();
    m_counter = window;
}

void TfrmMain::closeCounters()
{
    if (m_counter) {
        CounterWindow *window = m_counter;
        m_counter = nullptr;
        window->closeCounter();
    }
    for (const QPointer<CounterWindow> &w : std::as_const(m_persistentCounters))
        if (w && w->isVisible())
            w->closeCounter();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    closeCounters();
}

void TfrmMain::birthdayReminder()
{
    BirthdayReminder::ask(this, [this](int days) {
        if (m_showMembers) {
            QVariantList params;
            const QString sql = BirthdayReminder::query(m_ctx.db().dialect(), days, &params);
            return m_showMembers(QStringLiteral("会员生日提醒"), sql, params);
        }
        // The member catalogue lists them, with its editing commands off.
        auto *catalogue = showModeless<TfrmCustomer>(S("会员资料管理"));
        catalogue->setEditingEnabled(false);
        return catalogue->showBirthdays(days);
    });
}

void TfrmMain::openCashDrawerCommand()
{
    TfrmInputPass pass(m_ctx, this);
    ui::ModalRunner::exec(pass);
    if (!pass.confirmed)
        return;
    devices::openCashDrawerCommand(m_ctx, this);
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
    const QString target = m_dm.folder().photoDir() + QLatin1Char('/') + name;
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QDir().mkpath(m_dm.folder().photoDir());
        QFile::remove(target);
        if (!QFile::copy(path, target)) {
            ui::Prompts::error(this, QStringLiteral("无法保存图片到 ") + target);
            return;
        }
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_dm.initIni().setPathstr(name);
    m_session.pathstr = name;
}

void TfrmMain::backupDatabaseCommand()
{
    Db &db = m_ctx.db();
    const QString stamp = Clock::current().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const bool embedded = db.isEmbedded();
    const QString suggested = m_dm.folder().backupDir() + QStringLiteral("/lanxi-") + stamp
                              + (embedded ? QStringLiteral(".db") : QStringLiteral(".dump"));
    const QString path = ui::Prompts::saveFile(this, QStringLiteral("备份数据库"), suggested,
                                               embedded ? QStringLiteral("数据库备份 (*.db)")
                                                        : QStringLiteral("数据库备份 (*.dump)"));
    if (path.isEmpty())
        return;
    try {
        if (embedded)
            DatabaseBackup::copySqliteTo(db, path);
        else
            DatabaseBackup::dumpPostgres(db.postgresParams(), path);
        kaoqinNote(db, m_session.operatorName, QStringLiteral("备份数据库"));
    } catch (const DbError &e) {
        ui::Prompts::error(this, QStringLiteral("数据库备份失败：") + e.message());
        return;
    }
    ui::Prompts::information(this, QStringLiteral("数据库备份成功！"));
}

void TfrmMain::restoreDatabaseCommand()
{
    Db &db = m_ctx.db();
    const bool embedded = db.isEmbedded();
    const QString path = ui::Prompts::openFile(this, QStringLiteral("恢复数据库"), m_dm.folder().backupDir(),
                                               embedded ? QStringLiteral("数据库备份 (*.db)")
                                                        : QStringLiteral("数据库备份 (*.dump)"));
    if (path.isEmpty())
        return;
    if (!ui::Prompts::question(this, QStringLiteral("恢复数据库将用所选的备份替换现在的全部数据，是否继续？")))
        return;
    closeCounters();
    std::unique_ptr<Db> fresh;
    const PostgresParams server = db.postgresParams();
    try {
        if (embedded) {
            DatabaseBackup::restoreSqliteFrom(db, path);
            fresh = db.openAnother();
        } else {
            m_dm.setDb(nullptr); // the restore replaces tables this connection may hold open
            DatabaseBackup::restorePostgres(server, path);
            fresh = Db::openPostgres(server);
        }
    } catch (const DbError &e) {
        ui::Prompts::error(this, QStringLiteral("数据库恢复失败：") + e.message());
        if (!m_dm.db()) {
            try {
                m_dm.setDb(Db::openPostgres(server));
            } catch (const DbError &) {
                ui::Prompts::error(this, QStringLiteral("数据库连接错误！"));
            }
        }
        return;
    }
    m_dm.setDb(std::move(fresh));
    kaoqinNote(m_ctx.db(), m_session.operatorName, QStringLiteral("恢复数据库"));
    ui::Prompts::information(this, QStringLiteral("数据库恢复成功！"));
}

bool TfrmMain::backupOnExit()
{
    Db *db = m_dm.db();
    if (!db || !db->isEmbedded())
        return true; // a server database has nothing to copy here
    try {
        DatabaseBackup::copySqliteTo(*db, m_dm.folder().backupDir() + QLatin1Char('/')
                                               + DatabaseBackup::exitBackupName());
        return true;
    } catch (const DbError &e) {
        ui::Prompts::error(this, QStringLiteral("数据库备份失败：") + e.message());
        return false;
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_session.loginOk && !m_leaving) {
        TfrmExit exitWindow(this);
        ui::ModalRunner::exec(exitWindow);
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
    if (m_closeCardReader)
        m_closeCardReader();
    if (m_login)
        m_login->close();
    event->accept();
}
