/*
 * Member type list editor: ListEditor works on the 会员类型 table, ordered by name, and validate and
 * rowToWrite forward to the static check and row. check refuses in a fixed order, naming the
 * column to focus. row turns the texts into typed values, storing a blank or unreadable number as
 * null.
 */
#include "members/TfrmCusType.h"
#include "core/Utf8.h"
#include "core/Money.h"

namespace lanxi::members {

namespace {

ui::ListEditorSetup listSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmCusType");
    s.caption = QStringLiteral("会员类型设置");
    s.table = QStringLiteral("会员类型");
    s.orderBy = QStringLiteral(R"("类型名称")");
    s.fields = {{QStringLiteral("类型名称"), QStringLiteral("类型名称："), {}},
                {QStringLiteral("限借数量"), QStringLiteral("限借数量："), {}},
                {QStringLiteral("最低金额"), QStringLiteral("卡内最低金额："), QStringLiteral("元")},
                {QStringLiteral("消费金额"), QStringLiteral("消费金额满"), QStringLiteral("元积")},
                {QStringLiteral("积分数"), QStringLiteral("积分数："), QStringLiteral("分")}};
    s.gridColumns = {{QStringLiteral("类型名称")},
                     {QStringLiteral("限借数量")},
                     {QStringLiteral("最低金额"), QStringLiteral("卡内最低金额")},
                     {QStringLiteral("消费金额"), QStringLiteral("满消费金额")},
                     {QStringLiteral("积分数")}};
    s.nameColumn = QStringLiteral("类型名称");
    s.excelTitle = QStringLiteral("会员类型");
    s.successKind = ui::PromptKind::Information;
    return s;
}

// Reads a trimmed whole number: " 12 " gives 12, while "1.5" and "" give none.
std::optional<int> whole(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

TfrmCusType::TfrmCusType(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, listSetup(), parent)
{
}

std::optional<Refusal> TfrmCusType::check(const QMap<QString, QString> &t)
{
    const auto refuse = [](const char *message, const char *field) {
        return Refusal(S(message), Refusal::Box::Error, S(field));
    };
    if (t.value(QStringLiteral("类型名称")).trimmed().isEmpty())
        return refuse("类型名称必须填写！", "类型名称");
    // The points text is trimmed once and used by both the zero test and the later range test.
    const QString points = t.value(QStringLiteral("积分数")).trimmed();
    // Any way of writing zero: the points rule divides by it.
    if (!points.isEmpty() && whole(points) == 0)
        return refuse("积分数不能为0！", "积分数");
    // Numbers are checked here; the database would keep text in a number column.
    const QString limit = t.value(QStringLiteral("限借数量")).trimmed();
    // A blank limit passes. Otherwise it must be a whole number of at least 0, so "-1" and "2.5"
    // are refused.
    if (!limit.isEmpty() && (!whole(limit) || *whole(limit) < 0))
        return refuse("限借数量输入错误！", "限借数量");
    // A blank amount passes. Otherwise Money::parse must read it and the result must not be
    // negative.
    const auto amountOk = [](const QString &text) {
        const QString v = text.trimmed();
        const auto m = Money::parse(v);
        return v.isEmpty() || (m && !m->isNegative());
    };
    if (!amountOk(t.value(QStringLiteral("最低金额"))))
        return refuse("卡内最低金额输入错误！", "最低金额");
    if (!amountOk(t.value(QStringLiteral("消费金额"))))
        return refuse("消费金额输入错误！", "消费金额");
    // Points that passed the zero test may still be unreadable ("abc", since none is not 0) or
    // negative ("-5"). Both are refused here, after the amount checks.
    if (!points.isEmpty() && (!whole(points) || *whole(points) < 0))
        return refuse("积分数输入错误！", "积分数");
    return std::nullopt;
}

QVariantMap TfrmCusType::row(const QMap<QString, QString> &t)
{
    // A blank or unreadable number becomes a null value, not 0.
    const auto number = [&](const char *column) {
        const auto n = whole(t.value(S(column)));
        return n ? QVariant(*n) : QVariant();
    };
    const auto money = [&](const char *column) {
        // Unlike whole, the amount text is trimmed here before parsing.
        const auto m = Money::parse(t.value(S(column)).trimmed());
        return m ? m->toVariant() : QVariant();
    };
    QVariantMap row;
    // The name is stored trimmed, matching the blank test in check.
    row.insert(QStringLiteral("类型名称"), t.value(QStringLiteral("类型名称")).trimmed());
    row.insert(QStringLiteral("限借数量"), number("限借数量"));
    row.insert(QStringLiteral("最低金额"), money("最低金额"));
    row.insert(QStringLiteral("消费金额"), money("消费金额"));
    row.insert(QStringLiteral("积分数"), number("积分数"));
    return row;
}

std::optional<Refusal> TfrmCusType::validate(const QMap<QString, QString> &texts) const
{
    return check(texts);
}

QVariantMap TfrmCusType::rowToWrite(const QMap<QString, QString> &texts) const
{
    return row(texts);
}

} // namespace lanxi::members
