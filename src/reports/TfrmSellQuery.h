#pragma once
// "销售商品资料查询结果": the sale goods a condition named, or with "分类盘点" the whole stock of
// one goods type; the status bar gives the rows, the pieces in stock and their purchase value.

#include "reports/QueryResultWindow.h"
#include "reports/StockQueries.h"

class QComboBox;

namespace lanxi::reports {

class TfrmSellQuery : public reports::QueryResultWindow {
    Q_OBJECT
public:
    explicit TfrmSellQuery(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr; // 分类盘点
    QLabel *recordCount = nullptr;  // 总记录数：
    QLabel *stockCount = nullptr;   // 库存总数量
    QLabel *stockValue = nullptr;   // 总金额

public slots:
    // "分类盘点": the whole sale stock of the type ("全部": of every type).
    void countType(const QString &goodsType);

private:
    reports::StockTotals m_totals;
};

} // namespace lanxi::reports
