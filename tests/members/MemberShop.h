#pragma once
// A shop for the member tests: a fresh database of the engine with the tables, a session of
// operator "张三", member types and members added by the test, the operation log, and a
// receipt printer that is a file of the shop folder.

#include "TestShop.h"
#include "core/AppContext.h"
#include "core/OperatorSession.h"
#include "core/ReceiptOptions.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "core/Money.h"
#include "core/Schema.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include "Namespaces.h"

struct MemberShop : testdb::TestShop {
    explicit MemberShop(const QString &engine) : TestShop(engine)
    {
        Schema::create(db());
        session.operatorName = QStringLiteral("张三");
        session.PrintTitle = QStringLiteral("岚溪书屋");
    }

    void addType(const QString &name, int loanLimit = 3)
    {
        db().exec(R"(insert into "会员类型" ("类型名称", "限借数量", "最低金额", "消费金额", "积分数") values (?, ?, ?, ?, ?))",
                  {name, loanLimit, Money::fromYuan(0).toVariant(), Money::fromYuan(10).toVariant(), 1});
    }

    void addMember(const QString &card, const QString &name, const QString &type, const QString &balance,
                   int points = 0, const QString &status = QStringLiteral("正常"), const QString &password = {})
    {
        db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "会员性别", "卡内金额", "开户金额", "欠帐金额", )"
                  R"("会员积分", "有无期限", "办卡日期", "密码", "状态", "操作员") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))",
                  {card, name, type, QStringLiteral("男"), Money::parse(balance)->toVariant(), Money().toVariant(),
                   Money().toVariant(), points, QStringLiteral("无"), QDate(2024, 1, 1), password, status,
                   QStringLiteral("李四")});
    }

    void addLoan(const QString &card)
    {
        db().exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "应还日期") values (?, ?, ?, ?, ?))",
                  {card, QStringLiteral("B001"), 1, QDate(2024, 3, 1), QDate(2024, 3, 4)});
    }

    void addReturn(const QString &card)
    {
        db().exec(R"(insert into "会员归还" ("会员卡号", "商品编号", "mainid", "租出日期", "归还日期") values (?, ?, ?, ?, ?))",
                  {card, QStringLiteral("B002"), 2, QDate(2024, 2, 1), QDate(2024, 2, 3)});
    }

    QVariantMap member(const QString &card)
    {
        return db().row(R"(select * from "会员管理" where "会员卡号" = ?)", {card}).value_or(QVariantMap());
    }

    Money balance(const QString &card) { return Money::fromVariant(member(card).value("卡内金额")); }

    QVector<QVariantMap> rows(const QString &table)
    {
        return db().rows(QStringLiteral("select * from %1").arg(Dialect::quote(table)));
    }

    // 操作内容 of the operation log in order.
    QStringList log()
    {
        QStringList list;
        for (const QVariantMap &row : db().rows(R"(select "操作内容", "操作员", "结果" from "考勤日志" order by "编号")"))
            list << row.value("操作内容").toString();
        return list;
    }

    // Receipts (and drawer pulses) of the operation go to a file of the shop folder.
    QString usePrinterFile(ReceiptOperation op, bool print = true, bool drawer = false)
    {
        const QString path = home.filePath("printer.out");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.close();
        session.PrintPost = path;
        dm.receiptOptions[op] = ReceiptFlags{print, drawer};
        return path;
    }

    QByteArray printed()
    {
        QFile f(home.filePath("printer.out"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

};

// The bytes a receipt of these lines gives: GBK, CR LF after each line; "\n" stands for a line
// holding one line feed.
inline QByteArray receiptBytes(const QStringList &lines)
{
    QStringEncoder gbk("GBK");
    QByteArray out;
    for (const QString &line : lines)
        out += QByteArray(gbk.encode(line)) + "\r\n";
    return out;
}
