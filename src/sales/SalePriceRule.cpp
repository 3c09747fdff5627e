#include "sales/SalePriceRule.h"
#include "core/InitSettings.h"
#include "core/SettingsInput.h"
#include "core/Utf8.h"

namespace SalePriceRule {

using namespace SettingsInput;

// ---- Member sale price rule --------------------------------------------------------------------

Rule salePriceRule(const InitSettings &init)
{
    const Profile &p = init.profile();
    const QString section = S("cusSell");
    if (p.readBool(section, S("cusPrice"), false))
        return Rule::MemberPrice;
    if (p.readBool(section, S("cusZhekou"), false))
        return Rule::ListTimesDiscount;
    if (p.readBool(section, S("lingZhekou"), false))
        return Rule::ListTimesSaleAndMemberDiscount;
    return Rule::ListTimesDiscount;
}

void saveSalePriceRule(InitSettings &init, Rule rule)
{
    written(init.setCusPrice(rule == Rule::MemberPrice), init);
    written(init.setCusZhekou(rule == Rule::ListTimesDiscount), init);
    written(init.setLingZhekou(rule == Rule::ListTimesSaleAndMemberDiscount), init);
}

} // namespace SalePriceRule
