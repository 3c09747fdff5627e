/*
 * Chooses the member-sale pricing rule from three settings flags, checked in order, with the first
 * set flag winning. When none is set, the rule falls back to ListTimesDiscount.
 */
#include "sales/SalePriceRule.h"
#include "core/InitSettings.h"

namespace lanxi::sales {

namespace SalePriceRule {

// ---- Member sale price rule --------------------------------------------------------------------

Rule salePriceRule(const InitSettings &init)
{
    if (init.flag(SettingKeys::cusPrice, false))
        return Rule::MemberPrice;
    if (init.flag(SettingKeys::cusZhekou, false))
        return Rule::ListTimesDiscount;
    if (init.flag(SettingKeys::lingZhekou, false))
        return Rule::ListTimesSaleAndMemberDiscount;
    return Rule::ListTimesDiscount;
}

} // namespace SalePriceRule

} // namespace lanxi::sales
