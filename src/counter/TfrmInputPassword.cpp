/*
 * The password dialog and the loop that asks until the password matches. m_cancelled is set by
 * each way the dialog can close, and entry() reads it to turn a cancel into an empty string.
 * askMemberPassword makes a new dialog for every attempt and compares each entry through
 * MemberCheck::passwordMatches.
 */
#include "counter/TfrmInputPassword.h"
#include "counter/MemberCheck.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::counter {

TfrmInputPassword::TfrmInputPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputPassword"));
    setWindowTitle(QStringLiteral("输入密码"));
    auto *group = new QGroupBox(QStringLiteral("请输入会员密码"), this);
    Edit1 = ui::lineEdit(group, "Edit1", true);
    Edit1->setAccessibleName(QStringLiteral("会员密码"));
    auto *form = new QVBoxLayout(group);
    form->addWidget(Edit1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    // Both buttons set m_cancelled before closing the dialog, so entry() already knows the outcome
    // when exec returns.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        m_cancelled = false;
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        reject();
    });
    // Escape and the window's close button also reject the dialog, and this connection marks them
    // as a cancel.
    connect(this, &QDialog::rejected, this, [this] { m_cancelled = true; });
}

QString TfrmInputPassword::entry() const
{
    return m_cancelled ? QString() : Edit1->text().trimmed();
}

void TfrmInputPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event that comes from the window system, such as a restore, keeps the typed text.
    // Only a show requested by the program clears the field and focuses it.
    if (event->spontaneous())
        return;
    m_cancelled = false;
    Edit1->clear();
    Edit1->setFocus();
}

} // namespace lanxi::counter
namespace lanxi::counter {

bool askMemberPassword(QWidget *parent, const members::Member &member)
{
    // Each attempt uses a fresh dialog on the stack, so no text carries over from the last try.
    for (;;) {
        TfrmInputPassword w(parent);
        ui::ModalRunner::exec(w);
        // A cancel reaches this line as an empty entry and is checked like any typed password.
        if (MemberCheck::passwordMatches(member, w.entry()))
            return true;
        if (!ui::Prompts::question(parent, QStringLiteral("会员密码输入错误！是否重新输入？(Y/N)")))
            return false;
    }
}

} // namespace lanxi::counter
