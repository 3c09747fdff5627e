/*
 * Builds the member condition window over the Members table. It has eight inputs: five edits (card
 * number, name, phone, ID number, 工作单位), a member-type list, a fixed sex choice and operators().
 * Its date range applies to 办卡日期. The query built from them reaches showResult, which opens a
 * TfrmCusQuery.
 */
#include "reports/TfrmCusQueryIf.h"
#include "reports/TfrmCusQuery.h"

namespace lanxi::reports {

namespace {

using reports::QueryIfInput;
using Match = reports::QueryTerm::Match;
using NameLists::NameList;

reports::QueryIfSetup windowSetup()
{
    reports::QueryIfSetup s;
    s.objectName = QStringLiteral("frmCusQueryIf");
    s.caption = QStringLiteral("会员资料查询条件");
    s.groupTitle = QStringLiteral("会员资料查询条件");
    s.table = reports::QueryTable::Members;
    s.inputs = {
        QueryIfInput::edit("Edit1", QStringLiteral("会员卡号："), QStringLiteral("会员卡号")),
        QueryIfInput::edit("Edit2", QStringLiteral("会员姓名："), QStringLiteral("会员姓名")),
        QueryIfInput::names("ComboBox1", QStringLiteral("会员类型："), QStringLiteral("会员类型"), NameList::MemberTypes),
        QueryIfInput::fixed("ComboBox3", QStringLiteral("会员性别："), QStringLiteral("会员性别"), {QStringLiteral("男"), QStringLiteral("女")}),
        QueryIfInput::edit("Edit3", QStringLiteral("联系电话："), QStringLiteral("联系电话")),
        QueryIfInput::edit("Edit4", QStringLiteral("证件号码："), QStringLiteral("证件号码")),
        QueryIfInput::edit("Edit5", QStringLiteral("住址/单位"), QStringLiteral("工作单位")),
        QueryIfInput::operators(),
    };
    s.dateCaption = QStringLiteral("办卡日期：");
    s.dateColumn = QStringLiteral("办卡日期");
    return s;
}

} // namespace

TfrmCusQueryIf::TfrmCusQueryIf(AppContext &ctx, QWidget *parent) : reports::QueryIfWindow(ctx, windowSetup(), parent)
{
}

void TfrmCusQueryIf::showResult(const GridQuery &query)
{
    // Opens the member result window with the query built here.
    openResult<TfrmCusQuery>(query);
}

} // namespace lanxi::reports
