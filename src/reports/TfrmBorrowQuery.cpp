/*
 * Builds the result window of the rental-copy query. One ReportSetup, made by resultSetup from the
 * grid columns with their footers and a shorter list of field and heading pairs, is handed to
 * QueryResultWindow. The constructor then adds a record-count figure.
 */
#include "reports/TfrmBorrowQuery.h"

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    // col builds a plain column from a UTF-8 field name, with no second value and no footer.
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    // Footers: 状态 shows the text 合计, 商品编号 counts the rows and 商品价格 is summed. The second list
    // names only six fields, and 商品价格 appears there under 价格.
    return reports::resultSetup(
        QStringLiteral("frmBorrowQuery"), QStringLiteral("租赁商品资料查询结果"),
        {{QStringLiteral("状态"), {}, FooterKind::Text, QStringLiteral("合计")},
         {QStringLiteral("商品编号"), {}, FooterKind::Count},
         col("商品名称"), col("商品类型"), col("区域类型"), col("存放位置"),
         {QStringLiteral("商品价格"), {}, FooterKind::Sum},
         col("主演"), col("导演"), col("供货商"), col("进货日期"), col("租出次数"), col("操作员")},
        {{QStringLiteral("商品编号"), QStringLiteral("商品编号")},
         {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
         {QStringLiteral("商品类型"), QStringLiteral("商品类型")},
         {QStringLiteral("商品价格"), QStringLiteral("价格")},
         {QStringLiteral("状态"), QStringLiteral("状态")},
         {QStringLiteral("供货商"), QStringLiteral("供货商")}});
}

} // namespace

TfrmBorrowQuery::TfrmBorrowQuery(AppContext &ctx, QWidget *parent) : reports::QueryResultWindow(ctx, windowSetup(), parent)
{
    // The label is kept in recordCount so callers can reach the figure.
    recordCount = addRowCountFigure("recordCount", QStringLiteral("总记录数："));
}

} // namespace lanxi::reports
