/*
 * Builds the 会员信息 group and keeps its member fields in step with the card field. The constructor
 * lays out the card row and the three read-only fields; addField places any further captioned
 * fields in a grid holding fieldsPerRow pairs per row. Enter, the lookup button and the reader all
 * end in lookupAsked, and the window answers with show or clearMember. show remembers the card it
 * was given, and cardEdited compares each edit with that card, emitting forgotten once the text
 * names another card.
 */
#include "members/MemberBox.h"
#include "core/AppContext.h"
#include "devices/CardField.h"
#include "members/MemberLookup.h"
#include "ui/FormKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lanxi::members {

MemberBox::MemberBox(AppContext &ctx, QWidget *parent, const MemberBoxSetup &setup)
    : QObject(parent), m_fieldsPerRow(qMax(1, setup.fieldsPerRow))
{
    group = new QGroupBox(QStringLiteral("会员信息"), parent);
    group->setObjectName(QStringLiteral("GroupBox1"));
    card = ui::lineEdit(group, "Edit1");
    find = new QToolButton(group);
    find->setObjectName(QStringLiteral("SpeedButton1"));
    find->setText(setup.find);
    find->setAccessibleName(QStringLiteral("查找会员"));
    reader = ui::button(group, "Button1", QStringLiteral("读卡"));
    name = ui::displayEdit(group, "Edit2");
    type = ui::displayEdit(group, "Edit3");
    balance = ui::displayEdit(group, "Edit4");

    m_grid = new QGridLayout(group);
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(card, 1);
    cardRow->addWidget(find);
    cardRow->addWidget(reader);
    m_grid->addWidget(ui::caption(setup.card, card), 0, 0);
    m_grid->addLayout(cardRow, 0, 1);
    // The card row fills the first slot, so counting starts at 1. With one pair per row the name
    // goes to row 1; with two pairs it goes to row 0, columns 2 and 3.
    m_fields = 1;
    addField(setup.name, name);
    addField(setup.type, type);
    addField(setup.balance, balance);

    connect(card, &QLineEdit::returnPressed, this, &MemberBox::lookupAsked);
    connect(find, &QToolButton::clicked, this, &MemberBox::lookupAsked);
    connect(card, &QLineEdit::textChanged, this, &MemberBox::cardEdited);
    // A card read presses Enter in the card field.
    connect(reader, &QPushButton::clicked, this, [this, c = &ctx, parent] { devices::readCardInto(c->cardReader, card, parent); });
}

void MemberBox::addField(const QString &caption, QWidget *field)
{
    // Each slot takes two grid columns, caption then field. With two pairs per row, slot 3 lands
    // in row 1 at columns 2 and 3.
    const int row = m_fields / m_fieldsPerRow;
    const int column = 2 * (m_fields % m_fieldsPerRow);
    m_grid->addWidget(ui::caption(caption, field), row, column);
    m_grid->addWidget(field, row, column + 1);
    ++m_fields;
}

void MemberBox::show(const Member &member)
{
    name->setText(member.name);
    type->setText(member.type);
    balance->setText(member.balance.plainText());
    m_shownCard = member.card;
    m_shown = true;
}

void MemberBox::clearMember()
{
    m_shown = false;
    name->clear();
    type->clear();
    balance->clear();
}

void MemberBox::clear()
{
    // Signals are blocked so that emptying the card field does not run cardEdited and emit
    // forgotten; clearMember then empties the member fields directly.
    card->blockSignals(true);
    card->clear();
    card->blockSignals(false);
    clearMember();
}

QString MemberBox::typedCard() const
{
    return normalizedCard(card->text());
}

void MemberBox::cardEdited(const QString &text)
{
    // The comparison uses trimmed text, so blanks typed around the number keep the member shown.
    // Edits made while no member is shown emit nothing.
    if (m_shown && normalizedCard(text) != m_shownCard) {
        clearMember();
        emit forgotten();
    }
}

} // namespace lanxi::members
