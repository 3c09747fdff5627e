/*
 * Carries out the member account operations for the windows: parsing returns a Refusal, while
 * bookings throw one. Each booking opens a Transaction, re-checks or updates the member row by
 * card number, writes its book row and a kaoqinNote entry, and commits last, so a Refusal thrown
 * on the way never reaches the commit. Balances and points change relative to the stored value
 * inside the update itself, and the values returned are read back from the row afterwards. The
 * MemberAdmission builders below give each operation its own lookup and re-check rules.
 */
#include "members/MemberAccounts.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "members/MemberAdmission.h"

namespace lanxi::members {

namespace {

// The two values setLost writes to 状态; "挂失" is also the text MemberAdmission tests for a lost
// card.
const QString lostState = QStringLiteral("挂失");
const QString validState = QStringLiteral("正常");

// A card that is still a member, whatever its state and type: a card return and a delete.
MemberAdmission existing(const QString &notFound)
{
    // Only notFound is set and the type need not exist, so lost cards and cards whose type row is
    // missing still pass; recheck still refuses a card that matches no row or two rows.
    return {.notFound = Refusal(notFound), .typeRequired = false};
}

// The charge lookup: the member with its type, not lost; the refusals name the card field.
MemberAdmission chargeLookup()
{
    // The refusals carry the field name "card". The lost text is built with no card, and
    // MemberAdmission puts the card in front of it when it refuses.
    const QString field = QStringLiteral("card");
    return {.notFound = Refusal(MemberAccounts::chargeNotFoundMessage(), Refusal::Box::Error, field),
            .lost = Refusal(MemberAccounts::lostMessage({}), Refusal::Box::Error, field)};
}

// The charge booking: the member still there and not lost.
MemberAdmission chargeBooking()
{
    // Same texts as the lookup but with no field; typeRequired is false, so a type deleted since
    // the lookup does not stop the charge, and no belowMinimum rule is set.
    return {.notFound = Refusal(MemberAccounts::chargeNotFoundMessage()), .typeRequired = false,
            .lost = Refusal(MemberAccounts::lostMessage({}))};
}

// A whole number of points, not below zero.
std::optional<int> points(const QString &text)
{
    // Trimmed before parsing: " 5 " gives 5, "-3" is refused as below zero, and "5.5" or "abc"
    // fail toInt and give nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

MemberAccounts::MemberAccounts(Db &db, const OperatorSession &session) : m_db(db), m_session(session)
{
}

QString MemberAccounts::notFoundMessage()
{
    return QStringLiteral("没有找到该会员，请检查会员卡号输入时候正确！");
}

QString MemberAccounts::chargeNotFoundMessage()
{
    return QStringLiteral("没有找到该会员！请检查会员卡号是否输入正确！");
}

QString MemberAccounts::lostMessage(const QString &card)
{
    return card + QStringLiteral("卡号已经挂失，不能操作！");
}

QString MemberAccounts::openLoansMessage()
{
    return QStringLiteral("该会员还有未归还的商品，不能退卡！");
}

QString MemberAccounts::noRightMessage()
{
    return QStringLiteral("您没有操作此项功能的权限！");
}

std::optional<Refusal> MemberAccounts::parseTopUp(const QString &amount, const QString &bonus, const QString &pointsText,
                                                  TopUp &out)
{
    // All three fields must be filled first; only then is each parsed in turn, so the first faulty
    // one names its field ("amount", "bonus", "points") and out stays untouched on any refusal.
    if (amount.trimmed().isEmpty() || bonus.trimmed().isEmpty() || pointsText.trimmed().isEmpty())
        return Refusal(QStringLiteral("充值金额、奖励金额和奖励积分不能为空！"));
    const auto a = Money::parse(amount);
    if (!a || a->isNegative())
        return Refusal(QStringLiteral("充值金额输入错误！"), Refusal::Box::Error, QStringLiteral("amount"));
    const auto b = Money::parse(bonus);
    if (!b || b->isNegative())
        return Refusal(QStringLiteral("奖励金额输入错误！"), Refusal::Box::Error, QStringLiteral("bonus"));
    const auto p = points(pointsText);
    if (!p)
        return Refusal(QStringLiteral("奖励积分输入错误！"), Refusal::Box::Error, QStringLiteral("points"));
    out = TopUp{*a, *b, *p};
    return std::nullopt;
}

Booked MemberAccounts::topUp(const Member &member, const TopUp &t)
{
    Transaction tx(m_db);
    // Adds in place: with amount 100 and bonus 20 the balance rises by 120 and the points by the
    // bonus points, on top of whatever another counter booked meanwhile.
    const int changed = m_db.execCount(
        QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" + ?, "会员积分" = "会员积分" + ? where "会员卡号" = ?)"),
        {(t.amount + t.bonus).toVariant(), t.points, member.card});
    // Zero rows means the card was returned or deleted since the lookup; the throw comes before
    // any 会员充值 row and before the commit.
    if (changed != 1)
        throw Refusal(notFoundMessage());
    // The book row keeps amount and bonus apart, though the balance received their sum.
    m_db.exec(QStringLiteral(R"(insert into "会员充值" ("会员卡号", "充值金额", "奖励金额", "充值日期", "操作员", "时间") )"
                             R"(values (?, ?, ?, ?, ?, ?))"),
              {member.card, t.amount.toVariant(), t.bonus.toVariant(), Clock::today(), m_session.operatorName,
               Clock::now()});
    // Read back inside the transaction, so the returned Booked shows the row with this top-up
    // included.
    const auto row = m_db.row(QStringLiteral(R"(select "卡内金额", "会员积分" from "会员管理" where "会员卡号" = ?)"),
                              {member.card});
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("会员充值"));
    tx.commit();
    return Booked{Money::fromVariant(row->value(QStringLiteral("卡内金额"))),
                  row->value(QStringLiteral("会员积分")).toInt()};
}

bool MemberAccounts::hasOpenLoans(const QString &card)
{
    // Any 会员租赁 row for the normalized card counts as an open loan.
    return m_db.scalar(QStringLiteral(R"(select count(*) from "会员租赁" where "会员卡号" = ?)"), {normalizedCard(card)})
               .toInt()
           > 0;
}

Money MemberAccounts::returnCard(const Member &member)
{
    Transaction tx(m_db);
    // Holds the member row, so that a counter booking on it waits until the card is gone.
    existing(notFoundMessage()).recheck(m_db, member.card);
    // Refuses the return with any open loan before anything is written.
    if (hasOpenLoans(member.card))
        throw Refusal(openLoansMessage());
    // The amount paid out is the stored balance read now, not the one shown in the window.
    const auto row = m_db.row(
        QStringLiteral(R"(select "会员姓名", "会员类型", "卡内金额" from "会员管理" where "会员卡号" = ?)"), {member.card});
    const Money paid = Money::fromVariant(row->value(QStringLiteral("卡内金额")));
    // The 会员退卡 row copies name and type from the member row, so it must be written before the
    // delete below removes that row.
    m_db.exec(QStringLiteral(R"(insert into "会员退卡" ("会员卡号", "会员姓名", "会员类型", "退卡金额", "退卡日期", "操作员", "时间") )"
                             R"(values (?, ?, ?, ?, ?, ?, ?))"),
              {member.card, row->value(QStringLiteral("会员姓名")), row->value(QStringLiteral("会员类型")),
               paid.toVariant(), Clock::today(), m_session.operatorName, Clock::now()});
    m_db.exec(QStringLiteral(R"(delete from "会员管理" where "会员卡号" = ?)"), {member.card});
    // The member's 会员归还 history goes with the card; 会员租赁 needs no delete, as any open loan already
    // refused the return.
    m_db.exec(QStringLiteral(R"(delete from "会员归还" where "会员卡号" = ?)"), {member.card});
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("会员退卡"));
    tx.commit();
    return paid;
}

std::optional<Member> MemberAccounts::findForCharge(const QString &card, std::optional<Refusal> *refusal)
{
    try {
        // A thrown Refusal is handed back through refusal when the caller passed one, and the
        // result is then nullopt; without the pointer the reason is dropped.
        return chargeLookup().find(m_db, card);
    } catch (const Refusal &r) {
        if (refusal)
            *refusal = r;
        return std::nullopt;
    }
}

bool MemberAccounts::passwordMatches(const Member &member, const QString &typed)
{
    return member.passwordMatches(typed);
}

std::optional<Refusal> MemberAccounts::parseCharge(const QString &amount, Money &out)
{
    // Checked in the order blank, unparsable, negative, each with its own text on "amount"; zero
    // passes.
    if (amount.trimmed().isEmpty())
        return Refusal(QStringLiteral("请输入扣费金额！"), Refusal::Box::Error, QStringLiteral("amount"));
    const auto m = Money::parse(amount);
    if (!m)
        return Refusal(QStringLiteral("扣费金额输入错误！"), Refusal::Box::Error, QStringLiteral("amount"));
    if (m->isNegative())
        return Refusal(QStringLiteral("扣费金额不能为负数！"), Refusal::Box::Error, QStringLiteral("amount"));
    out = *m;
    return std::nullopt;
}

Booked MemberAccounts::charge(const Member &member, const Money &amount)
{
    // Checked again because charge can be called without parseCharge; nothing is opened before
    // this refusal.
    if (amount.isNegative())
        throw Refusal(QStringLiteral("扣费金额不能为负数！"));
    Transaction tx(m_db);
    // Holds the member row and refuses a card deleted or reported lost since the lookup.
    chargeBooking().recheck(m_db, member.card);
    // Subtracts in the update itself, so a booking made meanwhile on another counter is not
    // overwritten.
    m_db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" - ? where "会员卡号" = ?)"),
              {amount.toVariant(), member.card});
    // Name and type come from the Member looked up, trimmed, not from the held row.
    m_db.exec(QStringLiteral(R"(insert into "会员扣费" ("会员卡号", "会员姓名", "会员类型", "扣费日期", "扣费金额", "操作员", "时间") )"
                             R"(values (?, ?, ?, ?, ?, ?, ?))"),
              {member.card, member.name.trimmed(), member.type.trimmed(), Clock::today(), amount.toVariant(),
               m_session.operatorName, Clock::now()});
    const auto row = m_db.row(QStringLiteral(R"(select "卡内金额", "会员积分" from "会员管理" where "会员卡号" = ?)"),
                              {member.card});
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("会员扣费"));
    tx.commit();
    return Booked{Money::fromVariant(row->value(QStringLiteral("卡内金额"))),
                  row->value(QStringLiteral("会员积分")).toInt()};
}

void MemberAccounts::setLost(const QString &card, bool lost)
{
    // The whole transaction sits in the lambda handed to retryConflicts, so the update and its log
    // note are committed together.
    retryConflicts(m_db, [&] {
        Transaction tx(m_db);
        // Refused when the card matches no row, and also when it matches two; either way the throw
        // comes before the commit.
        if (m_db.execCount(QStringLiteral(R"(update "会员管理" set "状态" = ? where "会员卡号" = ?)"),
                           {lost ? lostState : validState, normalizedCard(card)})
            != 1)
            throw Refusal(QStringLiteral("没有找到该会员！"));
        kaoqinNote(m_db, m_session.operatorName, lost ? QStringLiteral("会员挂失") : QStringLiteral("解除挂失"));
        tx.commit();
    });
}

std::optional<Refusal> MemberAccounts::setPassword(const QString &card, const QString &newPassword,
                                                   const QString &confirmation)
{
    return storePassword(card, std::nullopt, newPassword, confirmation);
}

std::optional<Refusal> MemberAccounts::changePassword(const QString &card, const QString &oldPassword,
                                                      const QString &newPassword, const QString &confirmation)
{
    return storePassword(card, oldPassword, newPassword, confirmation);
}

std::optional<Refusal> MemberAccounts::storePassword(const QString &card, const std::optional<QString> &oldPassword,
                                                     const QString &newPassword, const QString &confirmation)
{
    // The card is normalized once and used for both the lookup and the update.
    const QString key = normalizedCard(card);
    // A blank card is named first; only with a card present does the refusal point at "new".
    if (key.isEmpty() || newPassword.trimmed().isEmpty())
        return Refusal(QStringLiteral("请输入会员卡号和密码！"), Refusal::Box::Error,
                       key.isEmpty() ? QStringLiteral("card") : QStringLiteral("new"));
    // Both are compared trimmed, so "abc " and "abc" match; the trimmed value is what gets stored.
    if (newPassword.trimmed() != confirmation.trimmed())
        return Refusal(QStringLiteral("确认密码不符！"), Refusal::Box::Error, QStringLiteral("confirm"));
    // Built once outside the lambda; returned both for a wrong old password and for a stored
    // password that changed before the update.
    const Refusal wrongOld(QStringLiteral("旧密码输入错误！"), Refusal::Box::Warning, QStringLiteral("old"));
    return retryConflicts(m_db, [&]() -> std::optional<Refusal> {
        Transaction tx(m_db);
        const auto stored = m_db.row(QStringLiteral(R"(select "密码" from "会员管理" where "会员卡号" = ?)"), {key});
        if (!stored)
            return Refusal(QStringLiteral("该会员还没有添加，或者是卡号输入错误！"), Refusal::Box::Warning,
                           QStringLiteral("card"));
        // A password never set reads as empty (a null text would bind as null).
        QString current = stored->value(QStringLiteral("密码")).toString();
        if (current.isNull())
            current = QStringLiteral("");
        // Only changePassword passes an old password; it is compared untrimmed, so "abc " does not
        // match a stored "abc".
        if (oldPassword && current != *oldPassword)
            return wrongOld;
        // Only the password that was checked is replaced.
        const int changed = m_db.execCount(
            QStringLiteral(R"(update "会员管理" set "密码" = ? where "会员卡号" = ? and coalesce("密码", '') = ?)"),
            {newPassword.trimmed(), key, current});
        // No row changed means the stored password is no longer the one compared above, so the
        // change is refused as a wrong old password.
        if (changed != 1)
            return wrongOld;
        kaoqinNote(m_db, m_session.operatorName,
                   oldPassword ? QStringLiteral("会员密码修改") : QStringLiteral("会员密码设置"));
        tx.commit();
        return std::nullopt;
    });
}

QString MemberAccounts::clearQuestion(ClearField field)
{
    switch (field) {
    case ClearField::Points: return QStringLiteral("是否确定会员积分清零？");
    case ClearField::Debts: return QStringLiteral("是否确定欠账金额清零？");
    case ClearField::Balances: return QStringLiteral("是否确定卡内金额清零？");
    }
    // Reached only for a value outside the three enumerators, giving an empty question.
    return {};
}

void MemberAccounts::clearAll(ClearField field)
{
    // The right is checked before any SQL is chosen or the database is touched.
    if (!m_session.menuItemAllowed(QStringLiteral("数据初始化")))
        throw Refusal(noRightMessage());
    QString sql;
    QString operation;
    switch (field) {
    case ClearField::Points:
        // None of the three updates has a where clause: each sets its field to 0 on every member
        // row.
        sql = QStringLiteral(R"(update "会员管理" set "会员积分" = 0)");
        operation = QStringLiteral("会员积分清零");
        break;
    case ClearField::Debts:
        sql = QStringLiteral(R"(update "会员管理" set "欠帐金额" = 0)");
        operation = QStringLiteral("欠账金额清零");
        break;
    case ClearField::Balances:
        sql = QStringLiteral(R"(update "会员管理" set "卡内金额" = 0)");
        operation = QStringLiteral("卡内金额清零");
        break;
    }
    // The single update and its log note are committed together.
    retryConflicts(m_db, [&] {
        Transaction tx(m_db);
        m_db.exec(sql);
        kaoqinNote(m_db, m_session.operatorName, operation);
        tx.commit();
    });
}

void MemberAccounts::checkDeletable(const QString &card)
{
    const QString key = normalizedCard(card);
    // Only zero rows is refused here; the open-loan check follows with the same text deleteMember
    // uses.
    if (m_db.scalar(QStringLiteral(R"(select count(*) from "会员管理" where "会员卡号" = ?)"), {key}).toInt() == 0)
        throw Refusal(QStringLiteral("没有找到该会员！"));
    if (hasOpenLoans(key))
        throw Refusal(QStringLiteral("该会员还有未归还的商品，不能删除！"));
}

void MemberAccounts::deleteMember(const QString &card)
{
    // The session's 删除会员 is tested before anything is read; checkDeletable does not test it.
    if (!m_session.删除会员)
        throw Refusal(QStringLiteral("您没有删除会员记录的权限！"));
    const QString key = normalizedCard(card);
    retryConflicts(m_db, [&] {
        Transaction tx(m_db);
        // Repeats the checks of checkDeletable against the held row, inside the transaction that
        // deletes it.
        existing(QStringLiteral("没有找到该会员！")).recheck(m_db, key);
        if (hasOpenLoans(key))
            throw Refusal(QStringLiteral("该会员还有未归还的商品，不能删除！"));
        m_db.exec(QStringLiteral(R"(delete from "会员管理" where "会员卡号" = ?)"), {key});
        kaoqinNote(m_db, m_session.operatorName, QStringLiteral("删除会员记录"));
        tx.commit();
    });
}

} // namespace lanxi::members
