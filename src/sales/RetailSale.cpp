/*
 * Books a walk-in cash sale and builds its receipt. book lowers the stock through
 * SaleGoods::takeStock, then writes one 顾客零售 row per basket line and a log row, all inside one
 * Transaction that is committed last. receipt starts from the shared sale frame and appends the
 * cash summary lines.
 */
#include "sales/RetailSale.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "devices/ReceiptFrame.h"

namespace lanxi::sales::RetailSale {

void book(Db &db, const SaleBasket &basket, const QString &operatorName)
{
    // Date and time are read once, so every row of one sale carries the same stamp.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    Transaction tx(db);
    // Stock goes first: takeStock throws a Refusal when a line's stock no longer holds, so no
    // retail row is written and commit is never reached.
    SaleGoods::takeStock(db, basket);
    for (const SaleLine &line : basket)
        db.exec(QStringLiteral(R"(insert into "顾客零售" ("商品编号", "定价", "数量", "折扣", "合计", "销售日期", "时间", "操作员", "mainid")
                     values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                {line.goodsNumber, line.listPrice.toVariant(), line.quantity, line.discount.toVariant(),
                 line.total.toVariant(), today, now, operatorName, line.goodsId});
    kaoqinNote(db, operatorName, QStringLiteral("商品零售"));
    // Reached only when every stock step and insert succeeded.
    tx.commit();
}

devices::Receipt receipt(const devices::ReceiptFrame &session, const SaleBasket &basket, const QString &discount,
                         const QString &paid, const QString &change, const QString &operatorName)
{
    devices::ReceiptFrame f = saleReceiptFrame(session, QStringLiteral("操作类型: 商品销售"), basket);
    f.summary = {QStringLiteral("商品折扣: ") + discount.trimmed(),
                 QStringLiteral("共计数量: ") + QString::number(basket.quantity()),
                 QStringLiteral("共计金额: ") + basket.total().plainText(),
                 QStringLiteral("顾客支付: ") + paid,
                 QStringLiteral("找赎金额: ") + change,
                 QStringLiteral("付款方式: 现金支付"),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("销售日期: ") + devices::ReceiptFrame::stamp()};
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::sales::RetailSale
