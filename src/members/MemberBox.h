#pragma once
// The group "会员信息" of the windows that act on one member: the card field Edit1 with the
// lookup button SpeedButton1 and "读卡" Button1, then the member's name Edit2, type Edit3 and
// balance Edit4 shown read-only, and any fields the window adds. Enter in the card field, the
// lookup button and a card read ask the window to look the member up; once a member is
// shown, editing the card field so that it no longer names that member forgets it.

#include <QObject>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::members {

struct Member;

struct MemberBoxSetup {
    QString card = QStringLiteral("会员卡号：");
    QString find = QStringLiteral("...");       // the text of the lookup button
    QString name = QStringLiteral("会员姓名：");
    QString type = QStringLiteral("会员类型：");
    QString balance = QStringLiteral("卡内余额：");
    int fieldsPerRow = 1; // caption and field pairs per row, the card with its buttons first
};

class MemberBox : public QObject {
    Q_OBJECT
public:
    MemberBox(AppContext &ctx, QWidget *parent, const MemberBoxSetup &setup = {});

    // Adds a captioned field after the others.
    void addField(const QString &caption, QWidget *field);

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

    // Shows name, type and balance; the card field names this member until edited.
    void show(const Member &member);
    // Empties name, type and balance.
    void clearMember();
    // Empties the card field too, without signalling the edit.
    void clear();
    // The card field, trimmed as cards are stored.
    QString typedCard() const;

    QGroupBox *group = nullptr;
    QLineEdit *card = nullptr;     // Edit1
    QToolButton *find = nullptr;   // SpeedButton1
    QPushButton *reader = nullptr; // Button1
    QLineEdit *name = nullptr;     // Edit2
    QLineEdit *type = nullptr;     // Edit3
    QLineEdit *balance = nullptr;  // Edit4

signals:
    // Enter in the card field, the lookup button, or a card read into the field.
    void lookupAsked();
    // The card field no longer names the member shown; the member fields are empty again.
    void forgotten();

private:
    void cardEdited(const QString &text);

    QGridLayout *m_grid = nullptr;
    int m_fieldsPerRow = 1;
    int m_fields = 0;
    QString m_shownCard;
    bool m_shown = false;
};

} // namespace lanxi::members
