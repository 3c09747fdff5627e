#pragma once
// Walk-in retail: the booking of a cash sale in one transaction (retail rows, stock, log row)
// and its receipt.

#include "devices/Receipt.h"
#include "sales/SaleEngine.h"

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::sales::RetailSale {

// One 顾客零售 row per line in list order and the stock lowered while it lasts, the log row
// "商品零售". An article sold out meanwhile refuses the whole sale and leaves nothing.
void book(Db &db, const SaleBasket &basket, const QString &operatorName);

// `discount` is the discount field as shown (trimmed on the receipt).
devices::Receipt receipt(const devices::ReceiptFrame &session, const SaleBasket &basket, const QString &discount,
                         const QString &paid, const QString &change, const QString &operatorName);

} // namespace lanxi::sales::RetailSale
