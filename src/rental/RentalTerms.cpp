/*
 * Reads, checks and writes the rental terms of one member type and goods type pair in 会员设置. It
 * also tells a counter the first setup step a new shop still lacks, and checks rest days. Stored
 * values go through numberOf, so text and numeric columns read alike, and missing or odd values
 * fall back to 0 (the discount to 1). The window path is show, then check, then save; save runs
 * check itself and writes only the chosen side of each rent group. Each missing* function returns
 * the first gap in a fixed order, as a warning naming its remedy command.
 */
#include "rental/RentalTerms.h"
#include "core/Utf8.h"
#include "core/Db.h"
#include "core/SettingsInput.h"
#include "rental/RentRules.h"

#include <QDir>

namespace lanxi::rental {

namespace RentalTerms {

using namespace SettingsInput;

namespace {

// A stored number; nullopt for null and for anything that is not a number.
std::optional<Money> numberOf(const QVariant &v)
{
    // Null and invalid values are no number rather than zero, so each caller picks its own
    // default.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        // Text goes through Money::parse as it stands, and bytes are read as Latin-1 text first.
        return Money::parse(v.toString());
    case QMetaType::QByteArray:
        return Money::parse(QString::fromLatin1(v.toByteArray()));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Money::fromVariant(v);
    // Any other type, such as a bool or a date, counts as no number.
    default:
        return std::nullopt;
    }
}

QString shownNumber(const QVariant &v, const QString &otherwise)
{
    const auto m = numberOf(v);
    return m ? m->plainText() : otherwise;
}

int wholeDays(const QVariant &v)
{
    const auto m = numberOf(v);
    // A fractional value counts as no period: 7.5 gives 0 days, while 7 and 7.00 give 7.
    if (!m || m->units() % Money::scale != 0)
        return 0;
    return int(m->units() / Money::scale);
}

// Empty, or a number equal to zero.
bool emptyOrZero(const QString &text)
{
    // For a required rent, "0" and "0.00" count as not entered. Text that does not parse returns
    // false and is left for the number check.
    if (blank(text))
        return true;
    const auto m = Money::parse(text.trimmed());
    return m && m->isZero();
}

// Shared by find and show so both read the same row of the pair.
const QString selectPair = QStringLiteral(R"(select * from "会员设置" where "会员类型" = ? and "商品类型" = ?)");

} // namespace

// ---- Terms of a pair ---------------------------------------------------------------------------

Money Terms::dailyRate(Money price) const
{
    // Each rate passes its group's flag, so only one of the fixed amount and the percentage takes
    // part.
    return RentRules::rate(dailyRent, rentPercent, fixedRent, price);
}

Money Terms::overdueRate(Money price) const
{
    return RentRules::rate(overdueRent, overduePercent, fixedOverdue, price);
}

Money Terms::monthlyOverdueRate(Money price) const
{
    return RentRules::rate(monthlyOverdueRent, monthlyPercent, fixedMonthlyOverdue, price);
}

namespace {

Refusal setupGap(const QString &message, const QString &command)
{
    // Every setup gap is a warning whose remedy is the settings command that fills it.
    return Refusal(message, Refusal::Box::Warning).withRemedy(command);
}

} // namespace

std::optional<Refusal> missingMemberType(Db &db, const QString &memberType)
{
    const QString member = memberType.trimmed();
    // The empty table is checked first, so a shop with no member types gets the general message
    // even when the given type name is blank.
    if (db.scalar(QStringLiteral(R"(select count(*) from "会员类型")")).toInt() == 0)
        return setupGap(QStringLiteral("还没有设置会员类型，柜台找不到会员。请先在【系统设置】的“会员类型设置”里添加会员类型，"
                          "再在“会员参数设置”里为每个会员类型设置租金参数。"),
                        QStringLiteral("会员类型设置"));
    // A blank type skips the name check, leaving only the empty-table check.
    if (!member.isEmpty()
        && db.scalar(QStringLiteral(R"(select count(*) from "会员类型" where "类型名称" = ?)"), {member}).toInt() == 0)
        return setupGap(QStringLiteral("会员类型“%1”不存在。请在【系统设置】的“会员类型设置”里添加这个类型，"
                          "或在“会员资料管理”里修改该会员的会员类型。")
                            .arg(member),
                        QStringLiteral("会员类型设置"));
    return std::nullopt;
}

std::optional<Refusal> missingForMember(Db &db, const QString &card, bool rental, const QString &cardField)
{
    const QVariant type = db.scalar(QStringLiteral(R"(select "会员类型" from "会员管理" where "会员卡号" = ?)"),
                                    {card.trimmed()});
    // An invalid result means the card names no member, so nothing is reported.
    if (!type.isValid())
        return std::nullopt;
    // The rental call passes no goods type, so only the checks that do not depend on one run.
    const auto missing = rental ? missingForRental(db, type.toString()) : missingMemberType(db, type.toString());
    if (!missing)
        return std::nullopt;
    // Keeps the message, box and remedy, but places the refusal on the card field.
    return Refusal(missing->message(), missing->box(), cardField).withRemedy(missing->remedy());
}

std::optional<Refusal> missingForRental(Db &db, const QString &memberType, const QString &goodsType)
{
    const QString member = memberType.trimmed();
    const QString goods = goodsType.trimmed();
    const auto count = [&db](const QString &sql, const QVariantList &params = {}) {
        return db.scalar(sql, params).toInt();
    };
    const auto gap = setupGap;
    const QString goodsTypes = QStringLiteral("商品类型设置");
    const QString terms = QStringLiteral("会员参数设置");
    // Each check assumes the earlier ones passed. The operator is led one step at a time: any
    // goods type, the member type, that type's terms, the goods type, and the pair's terms.
    if (count(QStringLiteral(R"(select count(*) from "商品类型")")) == 0)
        return gap(QStringLiteral("还没有设置商品类型，会员不能租借。请先在【系统设置】的“商品类型设置”里添加商品类型，"
                     "再在“会员参数设置”里为每个会员类型设置租金参数。"),
                   goodsTypes);
    if (auto missing = missingMemberType(db, member))
        return missing;
    if (!member.isEmpty()) {
        if (count(QStringLiteral(R"(select count(*) from "会员设置" where "会员类型" = ?)"), {member}) == 0)
            return gap(QStringLiteral("会员类型“%1”还没有设置租金参数。请在【系统设置】的“会员参数设置”里为它和每个商品类型"
                         "设置租借期限和租金。")
                           .arg(member),
                       terms);
    }
    if (!goods.isEmpty()) {
        if (count(QStringLiteral(R"(select count(*) from "商品类型" where "类型名称" = ?)"), {goods}) == 0)
            return gap(QStringLiteral("商品类型“%1”不存在。请在【系统设置】的“商品类型设置”里添加这个类型，"
                         "或在“租赁库存管理”里修改该商品的商品类型。")
                           .arg(goods),
                       goodsTypes);
        // Example: a member type with terms only for goods type A, asking about goods type B,
        // passes the member-terms check and stops here.
        if (!member.isEmpty()
            && count(QStringLiteral(R"(select count(*) from "会员设置" where "会员类型" = ? and "商品类型" = ?)"),
                     {member, goods})
                   == 0)
            return gap(QStringLiteral("会员类型“%1”租借“%2”类商品的租金参数还没有设置。请在【系统设置】的“会员参数设置”里设置。")
                           .arg(member, goods),
                       terms);
    }
    return std::nullopt;
}

std::optional<Terms> find(Db &db, const QString &memberType, const QString &goodsType)
{
    // Only a missing row gives nullopt. A row whose 允许租借 is not 是 still returns terms, and mayRent
    // is what tells the counter.
    const auto row = db.row(selectPair, {memberType, goodsType});
    if (!row)
        return std::nullopt;
    // A missing or non-numeric amount becomes 0, so an unreadable cell charges nothing instead of
    // throwing.
    const auto money = [&](const char *column) { return numberOf(row->value(S(column))).value_or(Money()); };
    Terms t;
    t.memberType = memberType;
    t.goodsType = goodsType;
    t.fixedRent = row->value(QStringLiteral("isZcBai")).toBool();
    t.dailyRent = money("每天租金");
    t.rentPercent = money("价格百分比");
    t.fixedOverdue = row->value(QStringLiteral("isZcChaoBai")).toBool();
    t.overdueRent = money("超期租金");
    t.overduePercent = money("超期价格百分比");
    t.fixedMonthlyOverdue = row->value(QStringLiteral("isBaoChaoBai")).toBool();
    t.monthlyOverdueRent = money("包月超期租金");
    t.monthlyPercent = money("包月价格百分比");
    // A fractional or unreadable period reads as 0 days.
    t.loanDays = wholeDays(row->value(QStringLiteral("租借期限")));
    t.monthlyDays = wholeDays(row->value(QStringLiteral("包月期限")));
    t.allowed = row->value(QStringLiteral("允许租借")).toString();
    // The discount falls back to 1 rather than 0, matching memberDiscount when there is no row.
    t.discount = numberOf(row->value(QStringLiteral("会员折扣"))).value_or(Money::fromYuan(1));
    return t;
}

Money memberDiscount(Db &db, const QString &memberType, const QString &goodsType)
{
    const auto t = find(db, memberType, goodsType);
    return t ? t->discount : Money::fromYuan(1);
}

ShownTerms show(Db &db, const QString &memberType, const QString &goodsType)
{
    ShownTerms shown;
    shown.input.memberType = memberType;
    shown.input.goodsType = goodsType;
    const auto row = db.row(selectPair, {memberType, goodsType});
    if (!row)
        return shown;
    shown.found = true;
    TermsInput &in = shown.input;
    // Numbers are shown as stored. A period of 7.5 shows as 7.5 even though find reads it as 0,
    // and check refuses a save until it is changed.
    const auto number = [&](const char *column) { return shownNumber(row->value(S(column)), QStringLiteral("0")); };
    in.discount = shownNumber(row->value(QStringLiteral("会员折扣")), QStringLiteral("1"));
    in.fixedRent = row->value(QStringLiteral("isZcBai")).toBool();
    in.dailyRent = number("每天租金");
    in.rentPercent = number("价格百分比");
    in.fixedOverdue = row->value(QStringLiteral("isZcChaoBai")).toBool();
    in.overdueRent = number("超期租金");
    in.overduePercent = number("超期价格百分比");
    in.fixedMonthlyOverdue = row->value(QStringLiteral("isBaoChaoBai")).toBool();
    in.monthlyOverdueRent = number("包月超期租金");
    in.monthlyPercent = number("包月价格百分比");
    in.loanDays = number("租借期限");
    in.monthlyDays = number("包月期限");
    const QString allowed = row->value(QStringLiteral("允许租借")).toString();
    // Any other stored text shows blank, so check refuses a save until one of the two is picked.
    in.allowed = allowed == QStringLiteral("是") || allowed == QStringLiteral("否") ? allowed : QString();
    return shown;
}

std::optional<Refusal> check(const TermsInput &in)
{
    // The focus goes to whichever list is still unselected, the member list first.
    if (in.memberType.isEmpty())
        return Refusal(QStringLiteral("请先选中会员类型和商品类型！"), Refusal::Box::Warning, QStringLiteral("ListBox1"));
    if (in.goodsType.isEmpty())
        return Refusal(QStringLiteral("请先选中会员类型和商品类型！"), Refusal::Box::Warning, QStringLiteral("ListBox2"));

    if (blank(in.discount))
        return Refusal(QStringLiteral("请输入会员折扣！"), Refusal::Box::Warning, QStringLiteral("Edit9"), Refusal::Then::Stay, QStringLiteral("提示"));
    // A blank, an unparseable and an over-1 discount each get their own message; 0 is accepted.
    const auto discount = Money::parse(in.discount.trimmed());
    // A negative factor would make negative prices: refused like any other wrong number.
    if (!discount || discount->isNegative())
        return Refusal(QStringLiteral("会员折扣输入错误！"), Refusal::Box::Warning, QStringLiteral("Edit9"), Refusal::Then::Stay, QStringLiteral("提示"));
    if (*discount > Money::fromYuan(1))
        return Refusal(QStringLiteral("会员折扣不能大于１"), Refusal::Box::Warning, QStringLiteral("Edit9"), Refusal::Then::Stay, QStringLiteral("提示"));

    // One rent group: the chosen side must be given (and for the ordinary rents not be 0) and
    // be a number not below zero.
    struct Side {
        bool chosen;
        // A reference into `in`; the array lives only within this call.
        const QString &text;
        // True only for the monthly overdue group, where 0 is a valid rent.
        bool zeroAllowed;
        const char *missing;
        const char *wrong;
        const char *field;
    };
    const Side sides[] = {
        {in.fixedRent, in.dailyRent, false, "输入正常每日租金！", "正常每日租金必须是不小于0的数字！", "Edit2"},
        {!in.fixedRent, in.rentPercent, false, "输入正常每日租金价格百分比！",
         "正常每日租金价格百分比必须是不小于0的数字！", "Edit3"},
        {in.fixedOverdue, in.overdueRent, false, "输入正常每日超期租金！", "正常每日超期租金必须是不小于0的数字！",
         "Edit5"},
        {!in.fixedOverdue, in.overduePercent, false, "输入正常每日超期租金价格百分比！",
         "正常每日超期租金价格百分比必须是不小于0的数字！", "Edit6"},
        {in.fixedMonthlyOverdue, in.monthlyOverdueRent, true, "输入包月每日超期租金！",
         "包月每日超期租金必须是不小于0的数字！", "Edit7"},
        {!in.fixedMonthlyOverdue, in.monthlyPercent, true, "输入包月每日超期租金价格百分比！",
         "包月每日超期租金价格百分比必须是不小于0的数字！", "Edit8"},
    };
    for (const Side &s : sides) {
        // The unchosen side is not checked. With fixedRent true, rentPercent may hold any text,
        // because save writes it as 0.
        if (!s.chosen)
            continue;
        // Example: fixedRent true and dailyRent "0" gives the missing message on Edit2, while
        // monthlyOverdueRent "0" passes because zero is allowed there.
        if (s.zeroAllowed ? blank(s.text) : emptyOrZero(s.text))
            return Refusal(S(s.missing), Refusal::Box::Warning, S(s.field));
        // Text that amountOf does not accept gets the wrong-number message on the same field.
        if (!amountOf(s.text))
            return Refusal(S(s.wrong), Refusal::Box::Warning, S(s.field));
    }

    if (in.allowed != QStringLiteral("是") && in.allowed != QStringLiteral("否"))
        return Refusal(QStringLiteral("请选择是否允许租借！"), Refusal::Box::Warning, QStringLiteral("ComboBox1"), Refusal::Then::Stay, QStringLiteral("警告"));

    // The periods are whole days.
    if (!wholeOf(in.loanDays))
        return Refusal(QStringLiteral("正常租借期限必须是不小于0的整数！"), Refusal::Box::Warning, QStringLiteral("Edit4"));
    if (!wholeOf(in.monthlyDays))
        return Refusal(QStringLiteral("包月租借期限必须是不小于0的整数！"), Refusal::Box::Warning, QStringLiteral("Edit1"));
    return std::nullopt;
}

void save(Db &db, const TermsInput &in)
{
    if (const auto refusal = check(in))
        throw *refusal;
    // Only chosen sides are dereferenced, and check has accepted each of them, so amountOf has a
    // value there; unchosen sides are stored as 0.
    const auto side = [](bool chosen, const QString &text) {
        return (chosen ? *amountOf(text) : Money()).toVariant();
    };
    // This order matches the column lists of both the update and the insert. The pair's two types
    // are appended last, for the where clause or the last two columns.
    const QVariantList values = {
        side(in.fixedRent, in.dailyRent),
        side(!in.fixedRent, in.rentPercent),
        in.fixedRent,
        side(in.fixedOverdue, in.overdueRent),
        side(!in.fixedOverdue, in.overduePercent),
        in.fixedOverdue,
        side(in.fixedMonthlyOverdue, in.monthlyOverdueRent),
        side(!in.fixedMonthlyOverdue, in.monthlyPercent),
        in.fixedMonthlyOverdue,
        *wholeOf(in.loanDays),
        *wholeOf(in.monthlyDays),
        in.allowed,
        Money::parse(in.discount.trimmed())->toVariant(),
    };
    Transaction tx(db);
    const int changed = db.execCount(QStringLiteral(R"(update "会员设置" set "每天租金" = ?, "价格百分比" = ?, "isZcBai" = ?,
                                              "超期租金" = ?, "超期价格百分比" = ?, "isZcChaoBai" = ?,
                                              "包月超期租金" = ?, "包月价格百分比" = ?, "isBaoChaoBai" = ?,
                                              "租借期限" = ?, "包月期限" = ?, "允许租借" = ?, "会员折扣" = ?
                                          where "会员类型" = ? and "商品类型" = ?)"),
                                     values + QVariantList{in.memberType, in.goodsType});
    // No changed row means the pair has no row yet, so it is inserted with the same values inside
    // the same transaction.
    if (changed == 0)
        db.exec(QStringLiteral(R"(insert into "会员设置" ("每天租金", "价格百分比", "isZcBai", "超期租金", "超期价格百分比",
                                           "isZcChaoBai", "包月超期租金", "包月价格百分比", "isBaoChaoBai",
                                           "租借期限", "包月期限", "允许租借", "会员折扣", "会员类型", "商品类型")
                     values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                values + QVariantList{in.memberType, in.goodsType});
    tx.commit();
}

QString savedMessage(const TermsInput &in)
{
    return QStringLiteral("[") + in.memberType + QStringLiteral("] 的 [") + in.goodsType + QStringLiteral("] 商品类型参数设置完毕！");
}

// ---- Rest days ---------------------------------------------------------------------------------

std::optional<Refusal> checkRestDay(Db &db, const QDate &date, const std::optional<QDate> &original)
{
    if (!date.isValid())
        return Refusal(QStringLiteral("日期输入错误！"), Refusal::Box::Warning, QStringLiteral("日期"));
    // Keeping a row's own date passes without a lookup, so editing only the note of a rest day is
    // not refused as a duplicate.
    if (original && *original == date)
        return std::nullopt;
    if (db.scalar(QStringLiteral(R"(select count(*) from "公休日" where "日期" = ?)"), {date}).toInt() > 0)
        return Refusal(QStringLiteral("该日期已经设置为公休日！"), Refusal::Box::Warning, QStringLiteral("日期"));
    return std::nullopt;
}

QVariantMap restDayRow(const QDate &date, const QString &note)
{
    // An empty note is stored as null rather than as an empty string.
    return {{QStringLiteral("日期"), date}, {QStringLiteral("说明"), note.isEmpty() ? QVariant() : QVariant(note)}};
}

QString restDayOrder()
{
    // A quoted column name, for use as the list's order by clause.
    return QStringLiteral(R"("日期")");
}

} // namespace RentalTerms

} // namespace lanxi::rental
