/*
 * Password-setting window: MemberPasswordWindow with its flag false, where the changing window
 * passes true.
 */
#include "members/TfrmCusPass.h"

namespace lanxi::members {

TfrmCusPass::TfrmCusPass(AppContext &ctx, QWidget *parent)
    : members::MemberPasswordWindow(ctx, "frmCusPass", QStringLiteral("会员密码设置"), false, parent)
{
}

} // namespace lanxi::members
