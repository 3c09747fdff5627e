/*
 * Turns the search conditions of the three member books into grid queries and handles the
 * account-opening list. source picks, per book, the rows to list, the default order and the
 * tie-break columns; bookQuery adds a where clause from the conditions, binding parameters in the
 * order of the terms. MemberOpenings lists the 会员开户 rows, removes one, or clears them all, the
 * last only with the right 数据初始化.
 */
#include "members/MemberBooks.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Operators.h"
#include "core/Db.h"
#include "members/MemberAccounts.h"

#include <QStringList>

namespace lanxi::members {

namespace {

QString q(const char *name)
{
    // Names are quoted through the dialect, so the Chinese table and column names can stand in
    // SQL.
    return Dialect::quote(QString::fromUtf8(name));
}

// What a book lists: the rows (a table or a derived table with the same column names),
// its default order and every column, which orders rows that are alike in the sorted column
// (the books have no key; rows equal in every column look the same in any order).
struct BookSource {
    QString from;
    QString order;
    QStringList tie;
};

BookSource source(Book book)
{
    switch (book) {
    case Book::TopUps:
        // The inner join takes name and type from the current member row, so top-ups of a card no
        // longer in 会员管理 are not listed.
        return {QStringLiteral(R"((select c."会员卡号" as "会员卡号", m."会员姓名" as "会员姓名", m."会员类型" as "会员类型", )"
                               R"(c."充值金额" as "充值金额", c."奖励金额" as "奖励金额", c."充值日期" as "充值日期", )"
                               R"(c."时间" as "时间", c."操作员" as "操作员" )"
                               R"(from "会员充值" c join "会员管理" m on m."会员卡号" = c."会员卡号") as "会员充值查询")"),
                QStringLiteral(R"("会员卡号", "充值日期")"),
                {q("会员卡号"), q("充值日期"), q("时间"), q("充值金额"), q("奖励金额"), q("操作员"), q("会员姓名"),
                 q("会员类型")}};
    case Book::CardReturns:
        return {q("会员退卡"), q("会员卡号"),
                {q("会员卡号"), q("退卡日期"), q("时间"), q("退卡金额"), q("会员姓名"), q("会员类型"), q("操作员")}};
    case Book::Charges:
        return {q("会员扣费"), q("会员卡号"),
                {q("会员卡号"), q("扣费日期"), q("时间"), q("扣费金额"), q("会员姓名"), q("会员类型"), q("操作员")}};
    }
    return {};
}

} // namespace

QString bookTable(Book book)
{
    switch (book) {
    case Book::TopUps: return QStringLiteral("会员充值");
    case Book::CardReturns: return QStringLiteral("会员退卡");
    case Book::Charges: return QStringLiteral("会员扣费");
    }
    return {};
}

QString bookDateColumn(Book book)
{
    switch (book) {
    case Book::TopUps: return QStringLiteral("充值日期");
    case Book::CardReturns: return QStringLiteral("退卡日期");
    case Book::Charges: return QStringLiteral("扣费日期");
    }
    return {};
}

GridQuery bookQuery(const Dialect &dialect, Book book, const BookConditions &c)
{
    const BookSource s = source(book);
    QStringList terms;
    QVariantList params;
    // Blank or whitespace conditions add nothing; otherwise the trimmed text may match anywhere,
    // so card "12" finds both "0012" and "1203".
    const auto like = [&](const char *column, const QString &text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        terms << QStringLiteral("%1 %2 ?").arg(q(column), dialect.likeOperator());
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    like("会员卡号", c.card);
    like("会员姓名", c.name);
    like("操作员", c.operatorName);
    if (c.dated) {
        const QString date = Dialect::quote(bookDateColumn(book));
        // Both ends are inclusive, and from and to are bound after the text parameters, matching
        // the order of the terms.
        terms << QStringLiteral("%1 >= ? and %1 <= ?").arg(date);
        params << c.from << c.to;
    }
    GridQuery query;
    query.sql = QStringLiteral("select * from ") + s.from;
    if (!terms.isEmpty())
        query.sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    query.params = params;
    query.orderBy = s.order;
    // Every column of the book joins the tie-break, so rows that rank equal in the sorted column
    // still come in a fixed order.
    query.tieBreak = s.tie.join(QStringLiteral(", "));
    return query;
}

GridQuery bookOfDay(const Dialect &dialect, Book book, const QDate &day)
{
    BookConditions c;
    c.dated = true;
    // From and to are the same day and every text condition is empty, so only the date term
    // applies.
    c.from = day;
    c.to = day;
    return bookQuery(dialect, book, c);
}

MemberOpenings::MemberOpenings(Db &db, const OperatorSession &session) : m_db(db), m_session(session)
{
}

GridQuery MemberOpenings::listQuery()
{
    GridQuery query;
    query.sql = QStringLiteral(R"(select * from "会员开户")");
    // 编号 alone sets the order and breaks ties.
    query.orderBy = q("编号");
    query.tieBreak = q("编号");
    return query;
}

void MemberOpenings::remove(const QVariant &number)
{
    // Deletes one row by its number, with no log note and no right check.
    m_db.exec(QStringLiteral(R"(delete from "会员开户" where "编号" = ?)"), {number});
}

void MemberOpenings::clearAll()
{
    // The right is checked before the transaction opens; the delete and its log note then commit
    // together.
    if (!m_session.menuItemAllowed(QStringLiteral("数据初始化")))
        throw Refusal(MemberAccounts::noRightMessage(), Refusal::Box::Warning);
    Transaction tx(m_db);
    m_db.exec(QStringLiteral(R"(delete from "会员开户")"));
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("清空会员开户明细"));
    tx.commit();
}

} // namespace lanxi::members
