/*
 * Password-changing window: the same MemberPasswordWindow as the setting window, with the flag set
 * to true.
 */
#include "members/TfrmCusPassEdit.h"

namespace lanxi::members {

TfrmCusPassEdit::TfrmCusPassEdit(AppContext &ctx, QWidget *parent)
    : members::MemberPasswordWindow(ctx, "frmCusPassEdit", QStringLiteral("会员密码修改"), true, parent)
{
}

} // namespace lanxi::members
