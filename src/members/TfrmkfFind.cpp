/*
 * Configures the shared member book window for the Charges book and adds no behavior of its own.
 * It sets the caption, the date label and the columns with their footers ("合计" under the card, a
 * count under the name, a sum of 扣费金额), plus the export title.
 */
#include "members/TfrmkfFind.h"

namespace lanxi::members {

namespace {

members::BookWindowSetup windowSetup()
{
    members::BookWindowSetup s;
    s.objectName = QStringLiteral("frmkfFind");
    s.caption = QStringLiteral("会员扣费查询");
    s.book = members::Book::Charges;
    s.dateCaption = QStringLiteral("扣费日期：");
    s.columns = {{QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名"), {}, FooterKind::Count},
                 {QStringLiteral("会员类型")},
                 {QStringLiteral("扣费金额"), {}, FooterKind::Sum},
                 {QStringLiteral("操作员")},
                 {QStringLiteral("扣费日期")},
                 {QStringLiteral("时间")}};
    s.exportTitle = QStringLiteral("会员扣费查询结果");
    return s;
}

} // namespace

TfrmkfFind::TfrmkfFind(AppContext &ctx, QWidget *parent) : members::MemberBookWindow(ctx, windowSetup(), parent)
{
}

} // namespace lanxi::members
