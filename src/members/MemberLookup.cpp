#include "members/MemberLookup.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Schema.h"

#include <QStringList>

namespace members {

QString normalizedCard(const QString &typed)
{
    return typed.trimmed();
}

QString shownColumns()
{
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

std::optional<Member> findByCard(Db &db, const QString &card)
{
    const QString key = normalizedCard(card);
    if (key.isEmpty())
        return std::nullopt;
    const auto row = db.row(QStringLiteral(R"(select * from "会员管理" where "会员卡号" = ?)"), {key});
    if (!row)
        return std::nullopt;
    Member m;
    m.row = *row;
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

} // namespace members
