#pragma once
// The member sale price rule ([cusSell]).

namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi::sales {

namespace SalePriceRule {

// ---- Member sale price rule ([cusSell]) ------------------------------------------------------

enum class Rule {
    MemberPrice,        // cusPrice: the stored member price
    ListTimesDiscount,  // cusZhekou: list price times 会员折扣
    ListTimesSaleAndMemberDiscount, // lingZhekou: list price times 销售折扣 times 会员折扣
};
// The first key that is true in the order cusPrice, cusZhekou, lingZhekou; cusZhekou when none
// is. Its settings window (TfrmSetCusSell) shows and writes the same keys.
Rule salePriceRule(const InitSettings &init);

} // namespace SalePriceRule

} // namespace lanxi::sales
