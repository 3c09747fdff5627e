#include "counter/Payment.h"

namespace counter {

QString payWord(PayChoice pay)
{
    switch (pay) {
    case PayChoice::Card: return QStringLiteral("卡内扣除");
    case PayChoice::Cash: return QStringLiteral("现金支付");
    case PayChoice::Debt: return QStringLiteral("欠帐");
    case PayChoice::OnReturn: break;
    }
    return QStringLiteral("归还时付款");
}

} // namespace counter
