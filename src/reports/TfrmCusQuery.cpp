/*
 * Sets up the member query results. There are fifteen grid columns and eight printed columns with
 * shorter headings, built by resultSetup and handed to QueryResultWindow. The constructor adds a
 * record-count figure. No password column is listed.
 */
#include "reports/TfrmCusQuery.h"

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    // sum builds a column whose footer is summed. It is used for 卡内金额, 欠帐金额 and 开户金额.
    const auto sum = [](const char *field) { return GridColumn{QString::fromUtf8(field), {}, FooterKind::Sum}; };
    // printed pairs a field with its heading. For example, printed("会员姓名", "姓名") puts the name
    // under 姓名.
    const auto printed = [](const char *field, const char *title) {
        return ui::ReportColumn{QString::fromUtf8(field), QString::fromUtf8(title)};
    };
    // 状态 shows 合计 and 会员卡号 counts the rows. 工作单位 carries 住址/单位 as its second value, which matches
    // the Edit5 caption in the condition window.
    return reports::resultSetup(
        QStringLiteral("frmCusQuery"), QStringLiteral("会员资料查询结果"),
        {{QStringLiteral("状态"), {}, FooterKind::Text, QStringLiteral("合计")},
         {QStringLiteral("会员卡号"), {}, FooterKind::Count},
         col("会员姓名"), col("会员类型"), col("会员性别"), col("出生日期"), sum("卡内金额"), sum("欠帐金额"),
         col("会员积分"), sum("开户金额"), col("办卡日期"), col("联系电话"), col("证件号码"),
         {QStringLiteral("工作单位"), QStringLiteral("住址/单位")}, col("操作员")},
        {printed("会员卡号", "会员卡号"), printed("会员姓名", "姓名"), printed("会员类型", "类型"), printed("会员性别", "性别"),
         printed("卡内金额", "卡内金额"), printed("办卡日期", "办卡日期"), printed("状态", "状态"),
         printed("工作单位", "工作单位")});
}

} // namespace

TfrmCusQuery::TfrmCusQuery(AppContext &ctx, QWidget *parent) : reports::QueryResultWindow(ctx, windowSetup(), parent)
{
    recordCount = addRowCountFigure("recordCount", QStringLiteral("总记录数："));
}

} // namespace lanxi::reports
