#pragma once
// Dealers (批发商) and their running account: the dealer list's check, the names and numbers
// the drop-downs offer, a dealer's credit total, paid total and balance, payments and the
// statement's payment list. Sales and payments refer to a dealer by name.

#include "core/GridQuery.h"
#include "core/Money.h"
#include "core/Refusal.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::wholesale {

struct Dealer {
    QString number;  // 批发商编号
    QString name;    // 批发商名称
    QString address; // 地址
    QString phone;   // 电话
};

// What a dealer owes, never stored: the credit sales less the payments.
struct DealerBalance {
    Money credit; // 欠账总额
    Money paid;   // 已付总额
    Money owed() const { return credit - paid; }
};

// The payment list of the statement: all of the dealer's payments, or those of a date range.
struct PaymentPeriod {
    bool on = false;
    QDate from;
    QDate to;
};

class Dealers {
public:
    Dealers(Db &db, const OperatorSession &session);

    static QString chooseDealerMessage();     // "请选择批发商！"
    static QString paymentMissingMessage();   // "输入本次付款金额！"

    // The dealer list's row: number and name are required (typed text by column).
    static std::optional<Refusal> checkRow(const QMap<QString, QString> &texts);

    // Every dealer number and every dealer name, for the drop-downs, in one order.
    QStringList numbers();
    QStringList names();
    // The first dealer of that name or number; nullopt when there is none.
    std::optional<Dealer> byName(const QString &name);
    std::optional<Dealer> byNumber(const QString &number);

    // The figures of the trimmed name; "请选择批发商！" when it is empty.
    DealerBalance balance(const QString &name);
    // What is still owed after a payment of the typed amount: nullopt when the amount is no number.
    static std::optional<Money> owedAfter(const Money &owed, const QString &payment);

    // The typed payment as booked: blank or zero is refused ("输入本次付款金额！"), a text that is
    // no number too; a negative amount or one above what is owed is taken.
    static Money parsePayment(const QString &payment);
    // Books a payment row for the dealer (number as chosen, trimmed name); what is still owed is
    // computed from the rows at the moment of booking. Returns it.
    Money pay(const QString &number, const QString &name, const QString &payment);

    // The statement's payment list of the trimmed name.
    static GridQuery paymentsQuery(const QString &name, const PaymentPeriod &period);
    // Deletes one payment (its id) and logs it; it raises what the dealer owes, so it needs the
    // right 挂账结账.
    void removePayment(const QVariant &id);

private:
    std::optional<Dealer> dealerWhere(const char *column, const QString &value);
    Db &m_db;
    const OperatorSession &m_session;
};

} // namespace lanxi::wholesale
