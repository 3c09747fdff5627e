/*
 * Creates the widgets of the member group under one group box, lays out its first row of card,
 * lookup, reader and name, fills the read-only name, type and balance fields from a member, and
 * empties the card field without telling the window.
 */
#include "counter/MemberBox.h"
#include "counter/Amounts.h"
#include "members/MemberLookup.h"
#include "ui/FormKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace counter {

MemberBox::MemberBox(QWidget *parent)
{
    box = new QGroupBox(QString::fromUtf8("会员信息"), parent);
    card = ui::lineEdit(box, "Edit1");
    find = ui::button(box, "SpeedButton1", QString::fromUtf8("查找"));
    find->setAccessibleName(QString::fromUtf8("查找会员"));
    reader = ui::button(box, "Button1", QString::fromUtf8("读卡"));
    name = ui::displayEdit(box, "Edit2");
    type = ui::displayEdit(box, "Edit3");
    balance = ui::displayEdit(box, "Edit4");
}

QGridLayout *MemberBox::grid()
{
    // The layout is installed on the group box, so grid() is called once per box.
    auto *g = new QGridLayout(box);
    g->addWidget(ui::caption(QString::fromUtf8("会员卡号:【F2】"), card), 0, 0);
    g->addWidget(card, 0, 1);
    g->addWidget(find, 0, 2);
    g->addWidget(reader, 0, 3);
    g->addWidget(ui::caption(QString::fromUtf8("会员姓名:"), name), 0, 4);
    g->addWidget(name, 0, 5);
    return g;
}

void MemberBox::show(const members::Member &m) const
{
    name->setText(m.name);
    type->setText(m.type);
    // The balance is shown through Amounts::plain, not as raw text.
    balance->setText(Amounts::plain(m.balance));
}

void MemberBox::clearCard() const
{
    // Blocked signals keep textChanged from reaching the `edited` handler that connectTo wires.
    card->blockSignals(true);
    card->clear();
    card->blockSignals(false);
}

} // namespace counter
