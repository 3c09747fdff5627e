/*
 * Reads members from 会员管理 and builds the grid queries around them. findByCard fetches one member
 * by trimmed card number, then adds the terms of the member's type from 会员类型. membersWhere and
 * historyQuery build parameterised GridQuery values for the catalogue. shownColumns supplies the
 * column list that keeps 密码 out of member lists.
 */
#include "members/MemberLookup.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Schema.h"

#include <QStringList>
#include <stdexcept>

namespace lanxi::members {

QString normalizedCard(const QString &typed)
{
    // Only outer blanks are removed; case and inner blanks stay, so " A01 " matches "A01" but
    // "a01" does not.
    return typed.trimmed();
}

QString shownColumns()
{
    // Computed on the first call and kept in a function-local static. Every column of 会员管理 except
    // 密码 is quoted, in schema order.
    static const QString list = [] {
        QStringList quoted;
        for (const TableDef &table : schemaTables()) {
            if (QString::fromUtf8(table.name) != QStringLiteral("会员管理"))
                continue;
            for (const ColumnDef &column : table.columns)
                if (QString::fromUtf8(column.name) != QStringLiteral("密码"))
                    quoted << Dialect::quote(QString::fromUtf8(column.name));
        }
        return quoted.join(QStringLiteral(", "));
    }();
    return list;
}

GridQuery membersWhere(const QString &column, const QString &value)
{
    // The column name is pasted into the SQL text rather than bound, so only these two names are
    // accepted; any other name throws invalid_argument.
    if (column != QStringLiteral("会员卡号") && column != QStringLiteral("会员姓名"))
        throw std::invalid_argument("membersWhere: not a member lookup column");
    GridQuery query;
    // The value is bound as a parameter and compared with "=", so it must match exactly, not by
    // "like".
    query.sql = QStringLiteral(R"(select %1 from "会员管理" where %2 = ?)").arg(shownColumns(), Dialect::quote(column));
    query.params = {value};
    query.orderBy = QStringLiteral(R"("会员卡号")");
    query.tieBreak = QStringLiteral(R"("会员卡号")");
    return query;
}

// Each history inner-joins 会员管理 for the name, which drops rows whose card has no member row. The
// goods are left-joined by mainid, so rows of removed goods still appear with an empty goods name.
GridQuery historyQuery(MemberHistory history, const QString &card)
{
    QString sql;
    GridQuery query;
    switch (history) {
    case MemberHistory::Sales:
        sql = QStringLiteral(R"(select s."id", s."会员卡号", m."会员姓名", s."商品编号", g."商品名称", s."定价", s."会员折扣",
                                s."折扣", s."会员价", s."数量", s."合计", s."付款方式", s."销售日期", s."时间", s."操作员"
                                from "会员销售" s join "会员管理" m on m."会员卡号" = s."会员卡号"
                                left join "销售商品" g on g."id" = s."mainid" where s."会员卡号" = ?)");
        query.orderBy = QStringLiteral("\"id\"");
        query.tieBreak = QStringLiteral("\"id\"");
        break;
    case MemberHistory::Rentals:
        sql = QStringLiteral(R"(select r."mainid", r."会员卡号", m."会员姓名", r."商品编号", g."商品名称", r."租出日期", r."时间",
                                r."应还日期", r."押金", r."租金", r."付款方式", r."操作员"
                                from "会员租赁" r join "会员管理" m on m."会员卡号" = r."会员卡号"
                                left join "租赁商品" g on g."id" = r."mainid" where r."会员卡号" = ?)");
        query.orderBy = QStringLiteral("\"租出日期\"");
        query.tieBreak = QStringLiteral("\"mainid\"");
        break;
    case MemberHistory::Returns:
        sql = QStringLiteral(R"(select h."mainid", h."会员卡号", m."会员姓名", h."商品编号", g."商品名称", h."应收租金",
                                h."退还押金", h."租出日期", h."归还日期", h."时间", h."付款方式", h."操作员"
                                from "会员归还" h join "会员管理" m on m."会员卡号" = h."会员卡号"
                                left join "租赁商品" g on g."id" = h."mainid" where h."会员卡号" = ?)");
        query.orderBy = QStringLiteral("\"归还日期\", \"时间\"");
        query.tieBreak = QStringLiteral("\"mainid\"");
        break;
    }
    // Wrapped so that the grid orders by the result's own column names.
    query.sql = QStringLiteral("select * from (%1) t").arg(sql);
    // All three statements have a single placeholder, the card, compared as given without
    // trimming.
    query.params = {card};
    return query;
}

std::optional<Member> findByCard(Db &db, const QString &card)
{
    const QString key = normalizedCard(card);
    if (key.isEmpty())
        return std::nullopt;
    // An empty key returned earlier; no matching row returns nullopt.
    const auto row = db.row(QStringLiteral(R"(select * from "会员管理" where "会员卡号" = ?)"), {key});
    if (!row)
        return std::nullopt;
    Member m;
    m.row = *row;
    // These helpers read 会员管理 columns by name from the fetched row; a missing or null column
    // yields an empty string, a zero Money or an invalid date.
    const auto text = [&](const char *column) { return row->value(QString::fromUtf8(column)).toString(); };
    const auto money = [&](const char *column) { return Money::fromVariant(row->value(QString::fromUtf8(column))); };
    m.card = text("会员卡号");
    m.name = text("会员姓名");
    m.type = text("会员类型");
    m.gender = text("会员性别");
    m.status = text("状态");
    m.password = text("密码");
    m.balance = money("卡内金额");
    m.debt = money("欠帐金额");
    m.openingAmount = money("开户金额");
    m.points = row->value(QStringLiteral("会员积分")).toInt();
    m.hasExpiry = text("有无期限");
    m.expiry = row->value(QStringLiteral("截止日期")).toDate();
    m.issued = row->value(QStringLiteral("办卡日期")).toDate();

    // When the type has no row, typeFound stays false and every type term keeps its default, for
    // example loanLimit 0 and pointsPerAmount 0.
    if (const auto type = db.row(QStringLiteral(R"(select * from "会员类型" where "类型名称" = ?)"), {m.type})) {
        m.typeFound = true;
        m.loanLimit = type->value(QStringLiteral("限借数量")).toInt();
        m.typeDiscount = Money::fromVariant(type->value(QStringLiteral("会员折扣")));
        m.minimumBalance = Money::fromVariant(type->value(QStringLiteral("最低金额")));
        m.pointsAmount = Money::fromVariant(type->value(QStringLiteral("消费金额")));
        m.pointsPerAmount = type->value(QStringLiteral("积分数")).toInt();
    }
    return m;
}

} // namespace lanxi::members
