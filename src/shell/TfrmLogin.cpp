/*
 * Implements the frameless, rounded operator login dialog. On each show started by the program, it
 * resets the session's rights, reads the settings, opens the card reader through the opener the
 * main window supplies when IsOpenCard is set, and lists the operator names. The login button, or
 * its image, calls Operators::logIn, which fills the OperatorSession. Cancel clears loginOk and
 * rejects the dialog. The first paint emits firstPainted once, and the main window waits on that
 * signal before drawing its own pictures.
 */
#include "shell/TfrmLogin.h"
#include "core/Operators.h"
#include "core/OperatorSession.h"
#include "core/TDataModule1.h"
#include "ui/ShowError.h"
#include "ui/Artwork.h"
#include "ui/ClickableImage.h"
#include "ui/Prompts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace lanxi::shell {

TfrmLogin::TfrmLogin(TDataModule1 &dm, OperatorSession &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("管理员登录"));
    setFixedSize(503, 354);
    setModal(true);

    // Rounded window: (20,20)-(480,330) with 70 by 70 corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(20, 20, 460, 310), 35, 35);
    // The mask is cut from the rounded outline, so pixels outside it are neither drawn nor take
    // clicks.
    setMask(QRegion(path.toFillPolygon().toPolygon()));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(QStringLiteral("登录(&E)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto *image1 = new ui::ClickableImage(style()->standardPixmap(QStyle::SP_DialogApplyButton), this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setAccessibleName(QStringLiteral("登录"));
    auto *image3 = new ui::ClickableImage(style()->standardPixmap(QStyle::SP_DialogCancelButton), this);
    image3->setObjectName(QStringLiteral("Image3"));
    image3->setAccessibleName(QStringLiteral("取消"));

    auto *userLabel = new QLabel(QStringLiteral("管理员(&U)："), this);
    userLabel->setBuddy(ComboBox1);
    auto *passLabel = new QLabel(QStringLiteral("密  码(&P)："), this);
    passLabel->setBuddy(Edit1);
    for (QLabel *l : {userLabel, passLabel})
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    auto *grid = new QGridLayout(this);
    // The top margin of 175 keeps the controls below the upper part of the painted picture.
    grid->setContentsMargins(90, 175, 90, 45);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(passLabel, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 3);
    grid->addWidget(image1, 2, 0, Qt::AlignRight);
    grid->addWidget(BitBtn1, 2, 1);
    grid->addWidget(BitBtn2, 2, 2);
    grid->addWidget(image3, 2, 3, Qt::AlignLeft);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmLogin::BitBtn1Click);
    connect(image1, &ui::ClickableImage::clicked, this, &TfrmLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmLogin::BitBtn2Click);
    connect(image3, &ui::ClickableImage::clicked, this, &TfrmLogin::BitBtn2Click);

    // Centres the window on the primary screen's free area; without a screen, the default position
    // stays.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A re-expose by the window system does not refill the list or clear the password being typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmLogin::FormShow()
{
    // Rights are cleared before the settings are read, so a previous login's rights never carry
    // over to the next one.
    m_session.resetRights();
    m_session.readSettings(m_dm.initIni());

    // A reader that fails to open is a notice of the main window, never a box in front of the
    // login that would take the keys typed for the password.
    if (m_session.IsOpenCard && m_openCardReader)
        m_openCardReader(1);

    ComboBox1->clear();
    if (Db *db = m_dm.db()) {
        // A database error leaves the list empty, so currentIndex is -1 and a login attempt is
        // refused below.
        ui::guarded(this, [&] { ComboBox1->addItems(Operators::names(*db)); });
    }
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    Edit1->setFocus();
}

void TfrmLogin::BitBtn1Click()
{
    Db *db = m_dm.db();
    bool ok = false;
    // With no database or no listed operator, ok stays false and the same "密码错误！" message is
    // shown.
    if (db && ComboBox1->currentIndex() >= 0) {
        // When guarded reports a failure, the dialog returns without the password message and
        // stays open.
        if (!ui::guarded(this, [&] { ok = Operators::logIn(*db, m_session, ComboBox1->currentText(), Edit1->text()); }))
            return;
    }
    if (!ok) {
        // Cleared so that a later close of the dialog counts as a rejection in closeEvent.
        m_session.loginOk = false;
        ui::Prompts::error(this, QStringLiteral("密码错误！"));
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    accept();
}

void TfrmLogin::BitBtn2Click()
{
    m_session.loginOk = false;
    reject();
}

void TfrmLogin::closeEvent(QCloseEvent *event)
{
    // A close from the title bar or Alt+F4 before a successful login makes exec return Rejected.
    if (!m_session.loginOk)
        setResult(QDialog::Rejected);
    QDialog::closeEvent(event);
}

void TfrmLogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole rectangle is painted; the mask set in the constructor trims the corners.
    p.drawPixmap(rect(), ui::titlePicture(ui::loginPictureSize(), QStringLiteral("管理员登录")));
    // m_painted makes firstPainted fire once for the dialog's lifetime, although paintEvent runs
    // on every repaint.
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

} // namespace lanxi::shell
