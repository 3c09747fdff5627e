/*
 * Implements the main window's small modal dialogs. Two of them check the logged-in operator
 * against the AppContext's database. TfrmInputPass authenticates a retyped password and reports
 * success in confirmed. TfrmChangePass changes the password and writes a log note in one
 * transaction. TfrmExit leaves the pressed button in choice for its caller, TfrmAbout closes on
 * any click, and TfrmHelp renders the Markdown help document compiled into the resources.
 */
#include "shell/SmallDialogs.h"
#include "core/AppContext.h"
#include "core/OperationLog.h"
#include "core/Operators.h"
#include "ui/ShowError.h"
#include "ui/Artwork.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

// The help document is compiled into the library; a static library registers it on demand
// (outside any namespace, where the resource's functions are).
static void initHelpResource()
{
    Q_INIT_RESOURCE(lanxi);
}

namespace lanxi::shell {

using ui::addRow;
using ui::buttonRow;

namespace {

QPushButton *button(QWidget *parent, const char *objectName, const QString &text)
{
    return ui::button(parent, objectName, text);
}

QLineEdit *edit(QWidget *parent, const char *objectName, bool password = false)
{
    return ui::lineEdit(parent, objectName, password);
}

} // namespace

TfrmInputPass::TfrmInputPass(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmInputPass"));
    setWindowTitle(QStringLiteral("输入密码："));
    auto *group = new QGroupBox(QStringLiteral("输入打开钱箱密码"), this);
    Edit1 = edit(group, "Edit1");
    // The name field cannot be edited, so the check always applies to the logged-in operator.
    Edit1->setReadOnly(true);
    Edit2 = edit(group, "Edit2", true);
    auto *form = new QFormLayout(group);
    addRow(form, QStringLiteral("管理员："), Edit1);
    addRow(form, QStringLiteral("密  码："), Edit2);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmInputPass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInputPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show started by the program resets the fields, so a password already typed
    // survives a re-expose.
    if (event->spontaneous())
        return;
    confirmed = false;
    Edit1->setText(m_ctx.operatorName());
    Edit2->clear();
    Edit2->setFocus();
}

void TfrmInputPass::BitBtn1Click()
{
    bool ok = false;
    // The name is trimmed but the password is not, so surrounding spaces in the password count.
    // When guarded reports a failure, the dialog stays open with its fields unchanged.
    if (!ui::guarded(this, [&] { ok = Operators::authenticate(m_ctx.db(), Edit1->text().trimmed(), Edit2->text()).has_value(); }))
        return;
    if (!ok) {
        ui::Prompts::warning(this, QStringLiteral("密码错误！"), QStringLiteral("提示"));
        // Selecting the wrong password means the next keystrokes replace it.
        Edit2->selectAll();
        Edit2->setFocus();
        return;
    }
    // Set before accept(), because the caller reads confirmed only after exec returns.
    confirmed = true;
    accept();
}

TfrmExit::TfrmExit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("退出选项"));
    auto *text1 = new QLabel(QStringLiteral("建议采用备份退出，保证数据库安全。"), this);
    auto *text2 = new QLabel(QStringLiteral("选择备份退出后，数据库自动备份到您安装本软件的Backup文件夹里。"), this);
    text2->setWordWrap(true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("备份退出"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("直接退出"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("取消返回"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text1);
    layout->addWidget(text2);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    // choice stays None when the window is closed another way. TfrmMain::closeEvent ignores the
    // close only on Stay and backs up only on BackupExit, so None leads to a plain exit.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { choice = BackupExit; accept(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { choice = PlainExit; accept(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { choice = Stay; reject(); });
}

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(ui::titlePicture(QSize(420, 260), QStringLiteral("版本 ") + QStringLiteral(LANXI_VERSION)));
    picture->setAccessibleName(QStringLiteral("关于"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
}

// The picture is the only content and the dialog has no button, so any mouse press closes it.
void TfrmAbout::mousePressEvent(QMouseEvent *)
{
    accept();
}

TfrmHelp::TfrmHelp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("使用帮助"));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("TextBrowser1"));
    browser->setAccessibleName(QStringLiteral("使用帮助"));
    browser->setOpenExternalLinks(true);
    // Must run before the QFile below opens the ":/docs/help.md" resource path.
    initHelpResource();
    QFile f(QStringLiteral(":/docs/help.md"));
    // When the resource cannot be opened, the browser shows a fixed note instead of an empty page.
    if (f.open(QIODevice::ReadOnly))
        browser->setMarkdown(QString::fromUtf8(f.readAll()));
    else
        browser->setPlainText(QStringLiteral("找不到帮助文档。"));
    auto *close = button(this, "BitBtn1", QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addLayout(buttonRow({close}));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 560);
}

TfrmChangePass::TfrmChangePass(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("更改口令"));
    Edit1 = edit(this, "Edit1");
    Edit1->setReadOnly(true);
    // The operator name is read once here, unlike TfrmInputPass, which refreshes it on every show.
    Edit1->setText(ctx.operatorName());
    Edit2 = edit(this, "Edit2", true);
    Edit3 = edit(this, "Edit3", true);
    Edit4 = edit(this, "Edit4", true);
    auto *form = new QFormLayout;
    addRow(form, QStringLiteral("管理员："), Edit1);
    addRow(form, QStringLiteral("旧密码："), Edit2);
    addRow(form, QStringLiteral("新密码："), Edit3);
    addRow(form, QStringLiteral("确  认："), Edit4);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmChangePass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangePass::BitBtn1Click()
{
    // The password change and the log note share one transaction. commit is reached only when both
    // calls return without throwing, so a refusal leaves neither one committed.
    const bool changed = ui::guarded(
        this,
        [&] {
            Db &db = m_ctx.db();
            Transaction tx(db);
            Operators::changePassword(db, m_ctx.operatorName(), Edit2->text(), Edit3->text(), Edit4->text());
            kaoqinNote(db, m_ctx.operatorName(), QStringLiteral("更改口令"));
            tx.commit();
        },
        [&](const Refusal &r) {
            // The field to select is chosen by the Refusal's exact message text. The old-password
            // message selects Edit2, the confirmation mismatch selects Edit4, and any other
            // refusal selects Edit3. The texts must match what changePassword throws character for
            // character, or focus falls to Edit3.
            QLineEdit *focus = r.message() == QStringLiteral("旧密码错误！") ? Edit2
                               : r.message() == QStringLiteral("确认密码不符！") ? Edit4 : Edit3;
            focus->selectAll();
            focus->setFocus();
        });
    // guarded returned false after a refusal or an error, so the dialog stays open for another
    // try.
    if (!changed)
        return;
    ui::Prompts::information(this, QStringLiteral("密码修改成功！"));
    accept();
}

} // namespace lanxi::shell
