#include "members/TfrmCusPass.h"

TfrmCusPass::TfrmCusPass(AppContext &ctx, QWidget *parent)
    : members::MemberPasswordWindow(ctx, "frmCusPass", QStringLiteral("会员密码设置"), false, parent)
{
}
