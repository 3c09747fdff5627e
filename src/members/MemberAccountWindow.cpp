#include "members/MemberAccountWindow.h"
#include "core/AppContext.h"
#include "core/Operators.h"
#include "devices/CounterOrder.h"
#include "devices/CardField.h"
#include "members/MemberAccounts.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

MemberAccountWindow::MemberAccountWindow(AppContext &ctx, const char *objectName, const QString &caption,
                                         QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);

    auto *memberGroup = new QGroupBox(QStringLiteral("会员信息"), this);
    memberGroup->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = ui::lineEdit(memberGroup, "Edit1");
    SpeedButton1 = new QToolButton(memberGroup);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAccessibleName(QStringLiteral("查找会员"));
    Button1 = ui::button(memberGroup, "Button1", QStringLiteral("读卡"));
    Edit2 = ui::lineEdit(memberGroup, "Edit2");
    Edit3 = ui::lineEdit(memberGroup, "Edit3");
    Edit4 = ui::lineEdit(memberGroup, "Edit4");
    for (QLineEdit *e : {Edit2, Edit3, Edit4})
        e->setReadOnly(true);

    auto *grid = new QGridLayout(memberGroup);
    grid->addWidget(ui::caption(QStringLiteral("会员卡号："), Edit1), 0, 0);
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(Edit1, 1);
    cardRow->addWidget(SpeedButton1);
    cardRow->addWidget(Button1);
    grid->addLayout(cardRow, 0, 1);
    ui::addRow(grid, 1, QStringLiteral("会员姓名："), Edit2);
    ui::addRow(grid, 2, QStringLiteral("会员类型："), Edit3);
    ui::addRow(grid, 3, QStringLiteral("卡内余额："), Edit4);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"));

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(memberGroup);
    m_layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(Edit1, &QLineEdit::returnPressed, this, &MemberAccountWindow::lookUp);
    connect(Edit1, &QLineEdit::textChanged, this, &MemberAccountWindow::cardEdited);
    connect(SpeedButton1, &QToolButton::clicked, this, &MemberAccountWindow::lookUp);
    connect(Button1, &QPushButton::clicked, this, &MemberAccountWindow::readCard);
    connect(BitBtn1, &QPushButton::clicked, this, &MemberAccountWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void MemberAccountWindow::addOwnGroup(QGroupBox *group, QWidget *first)
{
    group->setParent(this);
    m_layout->insertWidget(1, group);
    m_firstOwnField = first;
}

void MemberAccountWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Edit1->clear();
    forgetMember();
    clearOwnFields();
    Edit1->setFocus();
}

void MemberAccountWindow::cardEdited(const QString &text)
{
    if (m_member && normalizedCard(text) != m_member->card)
        forgetMember();
}

void MemberAccountWindow::forgetMember()
{
    m_member.reset();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

void MemberAccountWindow::showMember(const Member &member)
{
    m_member = member;
    Edit2->setText(member.name);
    Edit3->setText(member.type);
    Edit4->setText(amountText(member.balance));
}

std::optional<Member> MemberAccountWindow::find(const QString &card)
{
    auto member = findByCard(m_ctx.db(), card);
    if (!member)
        ui::Prompts::error(this, MemberAccounts::notFoundMessage());
    return member;
}

bool MemberAccountWindow::lookUp()
{
    forgetMember();
    std::optional<Member> member;
    try {
        member = find(Edit1->text());
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
        return false;
    }
    if (!member)
        return false;
    showMember(*member);
    if (m_firstOwnField && isVisible())
        m_firstOwnField->setFocus();
    return true;
}

void MemberAccountWindow::readCard()
{
    readCardInto(m_ctx.cardReader, Edit1, this);
}

bool MemberAccountWindow::requireCard()
{
    if (!normalizedCard(Edit1->text()).isEmpty())
        return true;
    ui::Prompts::error(this, QStringLiteral("请输入会员卡号！"));
    Edit1->setFocus();
    return false;
}

bool MemberAccountWindow::ensureMember()
{
    if (m_member && m_member->card == normalizedCard(Edit1->text()))
        return true;
    return lookUp();
}

void MemberAccountWindow::BitBtn1Click()
{
    confirm();
}

bool MemberAccountWindow::book(ReceiptOperation operation, devices::Receipt &receipt,
                               const std::function<void()> &booking)
{
    devices::CounterOrder order = devices::CounterOrder::forOperation(m_ctx, operation);
    try {
        order.bookThenDevices(this, receipt, booking);
    } catch (const ::Refusal &e) {
        ui::Prompts::error(this, e.message());
        return false;
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
        return false;
    }
    return true;
}

} // namespace members
