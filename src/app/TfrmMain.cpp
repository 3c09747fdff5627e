/*
 * Shows the title picture, with the operator and the data module's three OEM lines in the status
 * bar. The login dialog is built with the window and shares its session, and it is run once, on
 * the first show that Qt did not raise spontaneously.
 */
#include "app/TfrmMain.h"
#include "app/TDataModule1.h"
#include "app/TfrmLogin.h"
#include "ui/Artwork.h"

#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

TfrmMain::TfrmMain(TDataModule1 &dm, QWidget *parent)
    : QMainWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("岚溪图书光盘东东出租销售系统"));
    resize(1024, 700);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(true);
    picture->setPixmap(ui::titlePicture(QSize(800, 500)));
    setCentralWidget(picture);

    m_operatorLabel = new QLabel(this);
    statusBar()->addWidget(m_operatorLabel);
    for (const QString &line : {m_dm.oemName, m_dm.oemNet, m_dm.oemPhone})
        statusBar()->addPermanentWidget(new QLabel(line, this));

    m_login = new TfrmLogin(m_dm, m_session, this);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as the system restoring the window, never start the login, and
    // m_shownOnce stops a second one.
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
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
    // An accepted dialog still counts as failed when the session's loginOk was not set.
    if (m_login->exec() != QDialog::Accepted || !m_session.loginOk)
        return false;
    afterLogin();
    return true;
}

void TfrmMain::afterLogin()
{
    setWindowTitle(m_session.UserName);
    m_operatorLabel->setText(QStringLiteral("操作员：") + m_session.operatorName);
}
