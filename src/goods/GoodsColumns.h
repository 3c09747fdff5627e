#pragma once
// The grid columns that several goods lists share.

#include "core/GridQuery.h"

#include <QVector>

namespace lanxi::goods {

// The rental copies as the rental lists show them: 状态 with "合计" under it, the copy count,
// sums of 商品价格 and 租出次数.
QVector<GridColumn> rentalStockColumns();

} // namespace lanxi::goods
