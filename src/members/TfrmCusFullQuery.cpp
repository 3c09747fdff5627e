/*
 * Builds the setup of the top-up query window and hands it to MemberBookWindow, which runs the
 * query on the top-up book, fills the grid, exports and prints. This file only chooses the book,
 * the date caption, the columns with their footers and the printed columns.
 */
#include "members/TfrmCusFullQuery.h"

namespace lanxi::members {

namespace {

members::BookWindowSetup windowSetup()
{
    members::BookWindowSetup s;
    s.objectName = QStringLiteral("frmCusFullQuery");
    s.caption = QStringLiteral("会员充值查询");
    s.book = members::Book::TopUps;
    s.dateCaption = QStringLiteral("充值日期：");
    // Footers: the first column shows the text 合计, 会员姓名 shows the row count, and both amounts are
    // summed.
    s.columns = {{QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计 ")},
                 {QStringLiteral("会员姓名"), {}, FooterKind::Count},
                 {QStringLiteral("会员类型")},
                 {QStringLiteral("充值金额"), {}, FooterKind::Sum},
                 {QStringLiteral("奖励金额"), {}, FooterKind::Sum},
                 {QStringLiteral("充值日期")},
                 {QStringLiteral("时间")},
                 {QStringLiteral("操作员")}};
    s.exportTitle = QStringLiteral("会员充值查询结果");
    // The printed report keeps five columns, leaving out 奖励金额, 时间 and 操作员. Each pair repeats the
    // column's name.
    s.printColumns = {{QStringLiteral("会员卡号"), QStringLiteral("会员卡号")},
                      {QStringLiteral("会员姓名"), QStringLiteral("会员姓名")},
                      {QStringLiteral("会员类型"), QStringLiteral("会员类型")},
                      {QStringLiteral("充值金额"), QStringLiteral("充值金额")},
                      {QStringLiteral("充值日期"), QStringLiteral("充值日期")}};
    return s;
}

} // namespace

TfrmCusFullQuery::TfrmCusFullQuery(AppContext &ctx, QWidget *parent) : members::MemberBookWindow(ctx, windowSetup(), parent)
{
}

} // namespace lanxi::members
