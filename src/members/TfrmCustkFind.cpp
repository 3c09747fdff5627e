/*
 * Opens the member card-return query by handing a fixed setup to the shared member-book window:
 * its object name, caption, the card-returns book, the date caption, seven grid columns and the
 * export title.
 */
#include "members/TfrmCustkFind.h"

namespace lanxi::members {

namespace {

members::BookWindowSetup windowSetup()
{
    members::BookWindowSetup s;
    s.objectName = QStringLiteral("frmCustkFind");
    s.caption = QStringLiteral("会员退卡查询 ");
    s.book = members::Book::CardReturns;
    s.dateCaption = QStringLiteral("退卡日期：");
    // The first column's footer holds the fixed text 合计, and the return-amount column's footer
    // sums that column.
    s.columns = {{QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名")},
                 {QStringLiteral("会员类型")},
                 {QStringLiteral("退卡金额"), {}, FooterKind::Sum},
                 {QStringLiteral("退卡日期")},
                 {QStringLiteral("时间")},
                 {QStringLiteral("操作员")}};
    s.exportTitle = QStringLiteral("会员退卡查询结果");
    return s;
}

} // namespace

TfrmCustkFind::TfrmCustkFind(AppContext &ctx, QWidget *parent) : members::MemberBookWindow(ctx, windowSetup(), parent)
{
}

} // namespace lanxi::members
