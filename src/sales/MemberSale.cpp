/*
 * Member sale on one Db. It looks up a member under the MemberAdmission rules, reads the member
 * discount of a member and goods type, and works out points from a total. book writes the whole
 * sale inside one Transaction: it checks the member again with the minimum-balance rule, lowers
 * stock, inserts one row per line, charges the card, applies an upgrade, adds points and writes
 * the log row, then commits. receipt builds the printed slip from figures the window passes in.
 */
#include "sales/MemberSale.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "counter/MemberCheck.h"
#include "devices/ReceiptFrame.h"
#include "members/MemberAdmission.h"
#include "rental/RentRules.h"

namespace lanxi::sales {

MemberSale::MemberSale(Db &db) : m_db(db)
{
}

QString MemberSale::notFoundMessage()
{
    return QStringLiteral("没有找到该会员！请检查会员卡号是否输入正确！");
}

namespace {

// The member sale's rules: no package rule; with `balanceRule` (the booking) the minimum.
members::MemberAdmission admission(bool balanceRule)
{
    // The unknown-card refusal points at the card field, and a lost card resets the window. The
    // minimum-balance warning, which closes the window, applies only when balanceRule is set,
    // which only book uses.
    return {.notFound = Refusal(MemberSale::notFoundMessage(), Refusal::Box::Error, counter::MemberCheck::cardField()),
            .lost = Refusal(counter::MemberCheck::lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset),
            .belowMinimum = balanceRule ? std::optional(Refusal(counter::MemberCheck::belowMinimumMessage(),
                                                                Refusal::Box::Warning, {}, Refusal::Then::Close))
                                        : std::nullopt};
}

} // namespace

members::Member MemberSale::findMember(const QString &card)
{
    return admission(false).find(m_db, card);
}

Money MemberSale::memberDiscount(const QString &memberType, const QString &goodsType)
{
    // Both values are bound parameters. With no row, or a null 会员折扣, the discount is 1, so the
    // member pays the list price.
    const auto row = m_db.row(QStringLiteral(R"(select "会员折扣" from "会员设置" where "会员类型" = ? and "商品类型" = ?)"),
                              {memberType, goodsType});
    if (!row || row->value(QStringLiteral("会员折扣")).isNull())
        return Money::fromYuan(1);
    return Money::fromVariant(row->value(QStringLiteral("会员折扣")));
}

int MemberSale::pointsFor(Money total, int unit)
{
    if (unit <= 0)
        return 0;
    // The product is computed in qint64 so unit × scale cannot overflow an int. Division
    // truncates: if scale were 100, a total of 250.00 with unit 100 would give 25000 / 10000 = 2
    // points. A unit of zero or below gives 0.
    return int(total.units() / (qint64(unit) * Money::scale));
}

MemberSaleResult MemberSale::book(const members::Member &member, const SaleBasket &basket, counter::PayChoice pay,
                                  int pointsUnit, const QString &operatorName)
{
    // Date and time are read once, so every row of one sale carries the same stamp.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    const QString card = member.card;
    const Money total = basket.total();
    MemberSaleResult result;

    // Every write below runs inside tx and is kept only by the commit at the end. A throw from any
    // step skips that commit.
    Transaction tx(m_db);
    // The upgrade check below uses the member type read again here, not the one from the earlier
    // lookup.
    const members::HeldMember stored = admission(true).recheck(m_db, card);
    SaleGoods::takeStock(m_db, basket);
    const QString payWord = counter::payWord(pay);
    for (const SaleLine &line : basket)
        m_db.exec(QStringLiteral(R"(insert into "会员销售" ("会员卡号", "商品编号", "定价", "会员折扣", "折扣", "会员价", "数量", "合计",
                       "销售日期", "时间", "操作员", "mainid", "付款方式") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {card, line.goodsNumber, line.listPrice.toVariant(), line.memberDiscount.toVariant(),
                   line.discount.toVariant(), line.unitPrice.toVariant(), line.quantity, line.total.toVariant(), today,
                   now, operatorName, line.goodsId, payWord});
    // Only a card payment touches 卡内金额, and it subtracts exactly the basket total.
    if (pay == counter::PayChoice::Card)
        m_db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" - ? where "会员卡号" = ?)"), {total.toVariant(), card});
    if (m_db.row(QStringLiteral(R"(select 1 from "会员升级" where "升级前类型" = ?)"), {stored.type})) {
        // The sum includes the rows just inserted, because it runs inside the same transaction.
        // For example, 300 spent earlier plus a 50 sale now gives 350 as the figure for the
        // upgrade rule.
        const Money spent = Money::fromVariant(m_db.scalar(QStringLiteral(R"(select sum("合计") from "会员销售" where "会员卡号" = ?)"), {card}));
        result.upgradedTo = rental::RentRules::upgradeTarget(m_db, stored.type, spent);
        if (result.upgradedTo)
            m_db.exec(QStringLiteral(R"(update "会员管理" set "会员类型" = ? where "会员卡号" = ?)"), {*result.upgradedTo, card});
    }
    // Points come from this sale's total only, not from the lifetime sum used for the upgrade.
    result.pointsEarned = pointsFor(total, pointsUnit);
    if (result.pointsEarned != 0)
        m_db.exec(QStringLiteral(R"(update "会员管理" set "会员积分" = "会员积分" + ? where "会员卡号" = ?)"), {result.pointsEarned, card});
    kaoqinNote(m_db, operatorName, QStringLiteral("会员销售"));
    tx.commit();
    return result;
}

devices::Receipt MemberSale::receipt(const devices::ReceiptFrame &session, const members::Member &member,
                                     const SaleBasket &basket, counter::PayChoice pay, const MemberSaleFigures &figures,
                                     const QString &operatorName)
{
    // Static: it reads no database, only the session frame, the basket and the figures the window
    // supplies, so the balance shown is the one from before the sale.
    devices::ReceiptFrame f = saleReceiptFrame(session, QStringLiteral("操作类型: 会员销售"), basket);
    f.summary = {QStringLiteral("会员卡号: ") + member.card,
                 QStringLiteral("会员折扣: ") + figures.memberDiscount,
                 QStringLiteral("共计数量: ") + QString::number(basket.quantity()),
                 QStringLiteral("共计金额: ") + basket.total().plainText(),
                 QStringLiteral("顾客支付: ") + figures.paid,
                 QStringLiteral("找赎金额: ") + figures.change,
                 QStringLiteral("会员积分: ") + QString::number(figures.pointsAfter),
                 QStringLiteral("付款方式: ") + counter::payWord(pay),
                 QStringLiteral("卡内金额: ") + figures.balanceBefore.plainText(),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("销售日期: ") + devices::ReceiptFrame::stamp()};
    f.feedLines = 3;
    return f.receipt();
}

} // namespace lanxi::sales
