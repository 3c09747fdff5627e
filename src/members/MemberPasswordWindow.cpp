/*
 * Shared dialog for setting and for changing a member password. askOld decides whether the
 * old-password field Edit4 exists, and with it which MemberAccounts call the OK button makes. Each
 * time the program shows the window, its fields are emptied and the card field is focused. A
 * refusal keeps the dialog open and moves focus to the field it names. Success reports a message
 * and accepts.
 */
#include "members/MemberPasswordWindow.h"
#include "core/AppContext.h"
#include "members/MemberAccounts.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

MemberPasswordWindow::MemberPasswordWindow(AppContext &ctx, const char *objectName, const QString &caption, bool askOld,
                                           QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);

    Edit1 = ui::lineEdit(this, "Edit1");
    // When askOld is false, Edit4 stays null. Later code tests Edit4 to tell the set window from
    // the change window.
    if (askOld)
        Edit4 = ui::lineEdit(this, "Edit4", true);
    Edit2 = ui::lineEdit(this, "Edit2", true);
    Edit3 = ui::lineEdit(this, "Edit3", true);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));

    auto *form = new QFormLayout;
    ui::addRow(form, QStringLiteral("会员卡号："), Edit1);
    if (Edit4)
        ui::addRow(form, QStringLiteral("旧密码："), Edit4);
    ui::addRow(form, QStringLiteral("新密码："), Edit2);
    ui::addRow(form, QStringLiteral("确认密码："), Edit3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &MemberPasswordWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves through the visible rows in order: card, old password if present, new,
    // confirmation, then BitBtn1.
    QList<QWidget *> fields{Edit1};
    if (Edit4)
        fields << Edit4;
    fields << Edit2 << Edit3;
    ui::enterMovesOn(this, fields, BitBtn1);
}

void MemberPasswordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only a show made by the program clears the fields.
    if (event->spontaneous())
        return;
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        if (e)
            e->clear();
    Edit1->setFocus();
}

void MemberPasswordWindow::BitBtn1Click()
{
    MemberAccounts accounts(m_ctx.db(), m_ctx.session);
    std::optional<Refusal> refusal;
    // guarded returns false when the call threw, having handled the error itself; nothing further
    // happens then.
    if (!ui::guarded(this, [&] {
            refusal = Edit4 ? accounts.changePassword(Edit1->text(), Edit4->text(), Edit2->text(), Edit3->text())
                            : accounts.setPassword(Edit1->text(), Edit2->text(), Edit3->text());
        }))
        return;
    if (refusal) {
        ui::showRefusal(this, *refusal);
        // Refusal field names map to edits. "old" counts only when Edit4 exists. Any other name,
        // or "old" on the set window, falls back to the card field.
        QLineEdit *field = refusal->field() == QStringLiteral("confirm") ? Edit3
                           : refusal->field() == QStringLiteral("old") && Edit4 ? Edit4
                           : refusal->field() == QStringLiteral("new")          ? Edit2
                                                                                : Edit1;
        field->setFocus();
        field->selectAll();
        return;
    }
    ui::Prompts::information(this, Edit4 ? QStringLiteral("会员密码修改成功！") : QStringLiteral("会员密码设置成功！"));
    accept();
}

} // namespace lanxi::members
