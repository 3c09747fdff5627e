#pragma once
// The "会员信息" group of the member counter windows: card field with lookup and card-reader
// buttons, then the member's name, type and balance shown read-only.

#include <QLineEdit>
#include <QPushButton>

class QGridLayout;
class QGroupBox;
class QWidget;

namespace members {
struct Member;
}

namespace counter {

struct MemberBox {
    MemberBox() = default;
    // Creates the group and its fields Edit1, SpeedButton1, Button1, Edit2, Edit3 and Edit4.
    explicit MemberBox(QWidget *parent);

    // The group's grid with the first row laid out: card caption, card, lookup, reader, name.
    // The window places the other fields.
    QGridLayout *grid();

    // Hands the fields to the window's Edit1, SpeedButton1, Button1, Edit2, Edit3 and Edit4.
    template <class W>
    void exposeOn(W &window) const
    {
        window.Edit1 = card;
        window.SpeedButton1 = find;
        window.Button1 = reader;
        window.Edit2 = name;
        window.Edit3 = type;
        window.Edit4 = balance;
    }

    // Wires Enter and the lookup button to `lookup`, typing to `edited`, the reader to `read`.
    template <class W>
    void connectTo(W *window, void (W::*lookup)(), void (W::*edited)(const QString &), void (W::*read)())
    {
        QObject::connect(card, &QLineEdit::returnPressed, window, lookup);
        QObject::connect(card, &QLineEdit::textChanged, window, edited);
        QObject::connect(find, &QPushButton::clicked, window, lookup);
        QObject::connect(reader, &QPushButton::clicked, window, read);
    }

    // Shows name, type and balance.
    void show(const members::Member &m) const;
    // Empties the card field without signalling the edit.
    void clearCard() const;

    QGroupBox *box = nullptr;
    QLineEdit *card = nullptr;     // Edit1
    QPushButton *find = nullptr;   // SpeedButton1
    QPushButton *reader = nullptr; // Button1
    QLineEdit *name = nullptr;     // Edit2
    QLineEdit *type = nullptr;     // Edit3
    QLineEdit *balance = nullptr;  // Edit4
};

} // namespace counter
