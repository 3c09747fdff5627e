/*
 * Monthly-package (包月) operations over the database: opening a package, looking up a package
 * member, building and booking rental and return lists, printing their receipts, and listing,
 * cancelling or removing packages. Each booking runs in one Transaction that first rechecks the
 * member and package through counterAdmission or openingAdmission, so a change since the window's
 * lookup refuses the whole booking. Rental lines come from lineFor, which joins the copy with the
 * member type's 会员设置 row, and return lines from loansOf, which freezes the overdue rent as of the
 * lookup day. Each booking writes a kaoqinNote log row just before the commit.
 */
#include "rental/MonthlyPackage.h"
#include "rental/CopyStates.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
#include "counter/Amounts.h"
#include "counter/MemberCheck.h"
#include "counter/SeriesRange.h"
#include "devices/ReceiptFrame.h"
#include "members/MemberAdmission.h"
#include "rental/MemberReturn.h"
#include "rental/RentRules.h"

namespace lanxi::rental {

namespace {

Money money(const QVariantMap &row, const char *column)
{
    // Reads a money column of a row through Money::fromVariant; `column` is a plain C string
    // wrapped by S.
    return Money::fromVariant(row.value(S(column)));
}

QString dateText(const QDate &d)
{
    // ISO form, used on the opening receipt and in the return list cells.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

Package packageFromRow(const QVariantMap &row)
{
    Package p;
    p.card = row.value(QStringLiteral("会员卡号")).toString();
    p.kind = row.value(QStringLiteral("包月类型")).toString();
    p.fee = money(row, "包月金额");
    p.start = row.value(QStringLiteral("起始日期")).toDate();
    p.end = row.value(QStringLiteral("截止日期")).toDate();
    p.pay = row.value(QStringLiteral("付款方式")).toString();
    // The isUse flag of the row is what marks the package as limited to 允许借阅数量 loans.
    p.limited = row.value(QStringLiteral("isUse")).toBool();
    p.allowed = row.value(QStringLiteral("允许借阅数量")).toInt();
    p.used = row.value(QStringLiteral("累计借阅数量")).toInt();
    return p;
}

QString cardField()
{
    return counter::MemberCheck::cardField();
}

// The opening: a card with a package already, an unknown card (whatever its member type) and
// a lost card (the card field then emptied) are refused.
members::MemberAdmission openingAdmission()
{
    // typeRequired is false, so a card is admitted here whatever its member type; only the
    // lost-card refusal empties the field afterwards.
    return {.notFound = Refusal(QStringLiteral("没有找到该会员，请检查会员卡号输入时候正确！"), Refusal::Box::Error, cardField()),
            .typeRequired = false,
            .packageCard = Refusal(MonthlyPackage::alreadyMessage(), Refusal::Box::Error, cardField()),
            .lost = Refusal(counter::MemberCheck::lostMessage(), Refusal::Box::Error, cardField(), Refusal::Then::Reset)};
}

// The package counter: only a card with a package, not lost.
members::MemberAdmission counterAdmission()
{
    // Unlike the opening, the lost-card refusal here names no field and resets the window.
    return {.notFound = Refusal(MonthlyPackage::notFoundMessage(), Refusal::Box::Error, cardField()),
            .packageRequired = true,
            .lost = Refusal(counter::MemberCheck::lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset)};
}

// The frame of the rental and return receipts: name, goods number and type per line.
devices::ReceiptFrame goodsFrame(const devices::ReceiptFrame &session, const QString &operation)
{
    // Starts from the session's frame so its shop lines stay, then replaces the operation, heading
    // and column widths and drops any rows the session frame carried; callers append one row per
    // goods line.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: ") + operation;
    f.heading = QStringLiteral("商品名            商品号    类型");
    f.widths = {16, 12};
    f.rows.clear();
    f.feedLines = 2;
    return f;
}

QStringList whoLines(const members::Member &member, int count, const QString &operatorName)
{
    return {QStringLiteral("共计数量: ") + QString::number(count), QStringLiteral("会员卡号: ") + member.card, QStringLiteral("会员姓名: ") + member.name,
            QStringLiteral("操作员:   ") + operatorName};
}

} // namespace

QStringList PackageLine::cells() const
{
    // The price shows as a plain number and the overdue rent always with two decimals through
    // Amounts::fixed2.
    return {goodsNumber,       goodsName,         goodsType, QString::number(copyId), price.plainText(),
            QString::number(period), counter::Amounts::fixed2(overdueRent)};
}

bool PackageBasket::containsCopy(int copyId) const
{
    return any([copyId](const PackageLine &l) { return l.copyId == copyId; });
}

QStringList PackageReturnLine::cells() const
{
    // Both dates use the yyyy-MM-dd form; the overdue cell shows the text loansOf chose ("0.0" for
    // a loan not overdue).
    return {goodsNumber, goodsName, goodsType, dateText(rentDate), QString::number(mainid), dateText(dueDate),
            overdueText};
}

MonthlyPackage::MonthlyPackage(Db &db) : m_db(db)
{
}

QStringList MonthlyPackage::kinds()
{
    return {QStringLiteral("包月"), QStringLiteral("包季"), QStringLiteral("包半年"), QStringLiteral("包年"), QStringLiteral("其他")};
}

std::optional<QDate> MonthlyPackage::endFor(const QString &kind, const QDate &start)
{
    // Indexed like kinds(): 包月 1, 包季 3, 包半年 6, 包年 12 months. "其他" sits at index 4, past the end of
    // this list, so it gets nullopt just like an unknown kind (indexOf -1).
    static const QList<int> months{1, 3, 6, 12};
    const qsizetype i = kinds().indexOf(kind);
    if (i < 0 || i >= months.size())
        return std::nullopt;
    // QDate::addMonths keeps the day, or takes the month's last day when it is shorter.
    return start.addMonths(months.at(i));
}

// ---- Opening ---------------------------------------------------------------------------------

QString MonthlyPackage::alreadyMessage()
{
    return QStringLiteral("该会员已经是包月用户！");
}

QString MonthlyPackage::belowMinimumMessage()
{
    return QStringLiteral("卡内金额低于最低设置金额，不能操作！");
}

members::Member MonthlyPackage::findForOpening(const QString &card)
{
    return openingAdmission().find(m_db, card);
}

PackageOpening MonthlyPackage::parseOpening(const QString &card, const QString &kind, const QString &fee,
                                            const QDate &start, const QDate &end, std::optional<counter::PayChoice> pay,
                                            bool limited, const QString &quota)
{
    // Every parse refusal is a warning carrying the object name of the field to select.
    const auto refuse = [](const char *message, const char *field) {
        return Refusal(S(message), Refusal::Box::Warning, S(field));
    };
    PackageOpening o;
    o.card = members::normalizedCard(card);
    // Presence checks come first, in field order, and only then the format checks, so a blank fee
    // is reported as missing rather than as wrong.
    if (o.card.isEmpty())
        throw refuse("请输入会员卡号！", "Edit1");
    o.kind = kind.trimmed();
    if (o.kind.isEmpty())
        throw refuse("请选择包月类型！", "ComboBox1");
    if (fee.trimmed().isEmpty())
        throw refuse("请输入包月金额！", "Edit5");
    // Only card and cash are accepted for an opening; any other choice, debt included, counts as
    // none chosen.
    if (!pay || (*pay != counter::PayChoice::Card && *pay != counter::PayChoice::Cash))
        throw refuse("请选择付款方式！", "ComboBox2");
    o.pay = *pay;
    // A quota of "0" is treated as not entered.
    if (limited && (quota.trimmed().isEmpty() || quota.trimmed() == QStringLiteral("0")))
        throw refuse("您选择了限制借阅数量，请输入数量！", "Edit6");
    // Input the old checks let through.
    const std::optional<Money> amount = Money::parse(fee);
    // A zero fee passes; only a value Money::parse rejects or a negative one is refused.
    if (!amount || amount->isNegative())
        throw refuse("包月金额输入错误！", "Edit5");
    o.fee = *amount;
    if (limited) {
        bool ok = false;
        const int n = quota.trimmed().toInt(&ok);
        // The quota must be a positive integer, so "abc" or "-2" is refused here; o.quota stays
        // nullopt when the package is not limited.
        if (!ok || n <= 0)
            throw refuse("限制借阅数量输入错误！", "Edit6");
        o.quota = n;
    }
    // An end on the start day itself is accepted.
    if (!start.isValid() || !end.isValid() || end < start)
        throw refuse("截止日期不能早于起始日期！", "DateTimePicker2");
    o.start = start;
    o.end = end;
    return o;
}

Money MonthlyPackage::open(const PackageOpening &o, Money cardMinimum, const QString &operatorName)
{
    // The admission recheck inside the transaction returns the member as it is now, so the balance
    // checked below is the current one, not the one the window showed.
    Transaction tx(m_db);
    // A second opening for the same member waits for the member row and then finds the package.
    Money balance = openingAdmission().recheck(m_db, o.card).balance;
    // Worked example: balance 50, fee 30, minimum 30 gives 20, below 30, so the opening is
    // refused; with a minimum of 20 it passes and the row is lowered by 30.
    if (o.pay == counter::PayChoice::Card) {
        balance -= o.fee;
        if (balance < cardMinimum)
            throw Refusal(belowMinimumMessage(), Refusal::Box::Warning);
        // The row is lowered relative to its stored value rather than set to the computed balance.
        m_db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" - ? where "会员卡号" = ?)"),
                  {o.fee.toVariant(), o.card});
    }
    // The unique key on the card number backs this up for a writer that skips the member row.
    m_db.exec(QStringLiteral(R"(insert into "包月会员" ("会员卡号", "包月类型", "包月金额", "起始日期", "截止日期", "操作员",
                                "付款方式", "时间", "isUse", "允许借阅数量", "累计借阅数量")
                                values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0))"),
              {o.card, o.kind, o.fee.toVariant(), o.start, o.end, operatorName, counter::payWord(o.pay), Clock::now(),
               o.quota.has_value(), o.quota.value_or(0)});
    kaoqinNote(m_db, operatorName, QStringLiteral("包月开户"));
    tx.commit();
    // For a cash opening this is the balance unchanged, which the opening receipt prints as 卡内金额.
    return balance;
}

devices::Receipt MonthlyPackage::openingReceipt(const QString &title, const members::Member &member,
                                                const PackageOpening &o, Money balanceAfter,
                                                const QString &operatorName)
{
    devices::Receipt r;
    r.text(QStringLiteral("     ") + title).feed().text(QStringLiteral("操作类型: 包月开户")).rule('=');
    r.text(QStringLiteral("会员卡号: ") + member.card)
        .text(QStringLiteral("会员姓名: ") + member.name)
        .text(QStringLiteral("会员类型: ") + member.type)
        .text(QStringLiteral("卡内金额: ") + balanceAfter.plainText())
        .text(QStringLiteral("包月类型: ") + o.kind)
        .text(QStringLiteral("付款方式: ") + counter::payWord(o.pay))
        .text(QStringLiteral("包月金额: ") + o.fee.plainText())
        .text(QStringLiteral("起始日期: ") + dateText(o.start))
        .text(QStringLiteral("截止日期: ") + dateText(o.end))
        .rule('-')
        .text(QStringLiteral("操作员:   ") + operatorName)
        .text(QStringLiteral("时间: ") + devices::ReceiptFrame::stamp())
        .feed(3);
    return r;
}

// ---- The counter -----------------------------------------------------------------------------

QString MonthlyPackage::notFoundMessage()
{
    return QStringLiteral("没有找到该会员或该会员还没有进行包月开户！");
}

QString MonthlyPackage::expiredRentalMessage()
{
    return QStringLiteral("此包月会员卡已经过期，请重新开户！");
}

QString MonthlyPackage::expiredReturnQuestion()
{
    return QStringLiteral("此会员卡包月已经过期，是否继续归还操作？");
}

PackageMember MonthlyPackage::findMember(const QString &card, bool forRental, const QDate &today)
{
    // The admission refuses a card without a package; the package row is then read separately by
    // packageOf.
    const members::Member member = counterAdmission().find(m_db, card);
    PackageMember m{member, packageOf(member.card)};
    // Expiry only blocks renting; for a return the expired package is handed back to the window,
    // which asks with expiredReturnQuestion.
    if (forRental && m.package.expiredOn(today))
        throw Refusal(expiredRentalMessage(), Refusal::Box::Error, cardField());
    return m;
}

QList<OpenLoan> MonthlyPackage::openLoans(const QString &card)
{
    QList<OpenLoan> loans;
    // Reads with the normalized card, ordered by goods number and then copy id so copies sharing a
    // number keep a fixed order.
    for (const QVariantMap &row :
         m_db.rows(QStringLiteral(R"(select l."商品编号", c."商品名称", l."租出日期"
                                     from "会员租赁" l join "租赁商品" c on l."mainid" = c."id"
                                     where l."会员卡号" = ? order by l."商品编号", l."mainid")"),
                   {members::normalizedCard(card)}))
        loans << OpenLoan{row.value(QStringLiteral("商品编号")).toString(), row.value(QStringLiteral("商品名称")).toString(),
                          row.value(QStringLiteral("租出日期")).toDate()};
    return loans;
}

bool MonthlyPackage::quotaReached(const Package &package, int lines)
{
    return package.limited && package.used + lines >= package.allowed;
}

bool MonthlyPackage::rangeOverQuota(const Package &package, int lines)
{
    return package.limited && package.allowed < package.used + lines;
}

QString MonthlyPackage::quotaMessage(const Package &package)
{
    return QStringLiteral("该会员有效期内允许借阅数量为：") + QString::number(package.allowed) + QStringLiteral("，已经累计借阅：")
           + QString::number(package.used) + QStringLiteral("，本次操作后将会超出允许范围！");
}

QString MonthlyPackage::copyNotFoundMessage()
{
    return MemberRental::notFoundMessage(AddWay::ByRange);
}

QString MonthlyPackage::goodsField()
{
    return MemberRental::entryField(AddWay::ByNumber);
}

QList<int> MonthlyPackage::findCopies(const QString &number, const QString &memberType, int limit)
{
    // The rental search is built with its second argument true and asked by whole number.
    return MemberRental(m_db, true).findCopies(AddWay::ByNumber, number, memberType, limit);
}

void MonthlyPackage::choiceQuery(const QString &number, const QString &memberType, QString *sql,
                                 QVariantList *params) const
{
    MemberRental(m_db, true).choiceQuery(AddWay::ByNumber, number, memberType, sql, params);
}

PackageLine MonthlyPackage::lineFor(int copyId, const QString &memberType, bool byRange, const PackageBasket &basket,
                                    const QString &card)
{
    // The join on 会员设置 keeps only copies whose goods type has terms for this member type, so a
    // copy without such terms reads as not found.
    const auto read = [&] {
        return m_db.row(
            QStringLiteral(R"(select c."id", c."商品编号", c."商品名称", c."商品类型", c."商品价格", c."状态", s."包月期限",
                                     s."包月超期租金", s."包月价格百分比", s."isBaoChaoBai", s."允许租借"
                              from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                              where c."id" = ? and s."会员类型" = ?)"),
            {copyId, memberType.trimmed()});
    };
    // Read once, then again when Reservations::checkHeld returns true, so the state checked below
    // is what it is after that check.
    auto row = read();
    // A held copy: its hold may have run out (then it passes on), and only its member may rent it.
    if (row && Reservations(m_db, m_holdDays).checkHeld(copyId, row->value(QStringLiteral("状态")).toString(), card, goodsField()))
        row = read();
    if (!row)
        throw Refusal(copyNotFoundMessage(), Refusal::Box::Error, goodsField());
    const QString state = row->value(QStringLiteral("状态")).toString();
    // A copy held for a reservation ("heldCopyState") passes here as well as "待租"; checkHeld has
    // already refused it when the hold is for another member.
    if (state != QStringLiteral("待租") && state != heldCopyState())
        throw Refusal(QStringLiteral("该商品已经借出！"), Refusal::Box::Warning, goodsField());
    // The 允许租借 check applies only to a copy typed by number; a range episode skips it.
    if (!byRange && row->value(QStringLiteral("允许租借")).toString() != QStringLiteral("是"))
        throw Refusal(QStringLiteral("当前包月会员不允许租借此类商品！"), Refusal::Box::Warning, goodsField(), Refusal::Then::Stay,
                      QStringLiteral("警告"));
    if (basket.containsCopy(copyId))
        throw Refusal(QStringLiteral("此商品已经被选中！"), Refusal::Box::Error, goodsField());
    PackageLine line;
    line.copyId = copyId;
    // Recorded so bookRental can hand the held copies to Reservations::collect for the member.
    line.held = state == heldCopyState();
    line.goodsNumber = row->value(QStringLiteral("商品编号")).toString();
    line.goodsName = row->value(QStringLiteral("商品名称")).toString();
    line.goodsType = row->value(QStringLiteral("商品类型")).toString();
    line.price = money(*row, "商品价格");
    line.period = row->value(QStringLiteral("包月期限")).toInt();
    // The per-day overdue rent comes from RentRules::rate using the fixed 包月超期租金, the 包月价格百分比, the
    // isBaoChaoBai flag and the copy's price, rounded to two decimals, and is later frozen into
    // the loan row.
    line.overdueRent = RentRules::rate(money(*row, "包月超期租金"), money(*row, "包月价格百分比"),
                                       row->value(QStringLiteral("isBaoChaoBai")).toBool(), line.price)
                           .rounded(2);
    return line;
}

void MonthlyPackage::addRange(const Package &package, const QString &memberType, PackageBasket &basket,
                              const QString &goodsNumber, const QString &first, const QString &last)
{
    // SeriesRange::parse turns the number and the first and last episodes into the episode numbers
    // looked up below.
    const counter::SeriesRange range = counter::SeriesRange::parse(goodsNumber, first, last);
    if (rangeOverQuota(package, basket.size()))
        throw Refusal(quotaMessage(package), Refusal::Box::Warning, goodsField());
    for (qint64 i = 0; i < range.size(); ++i) {
        // Each episode is looked up by its whole number, taking at most one copy.
        const QList<int> ids = MemberRental(m_db, true).findCopies(AddWay::ByRange, range.at(i), memberType, 1);
        if (ids.isEmpty())
            throw Refusal(copyNotFoundMessage(), Refusal::Box::Error, goodsField());
        // Inserted one by one into the caller's basket, so when a later episode is refused the
        // earlier ones stay listed; passing the basket lets lineFor refuse an episode already
        // listed.
        basket.insert(lineFor(ids.first(), memberType, true, basket, package.card));
    }
}

QString MonthlyPackage::changedMessage()
{
    return QStringLiteral("该会员的包月信息已经改变，本次操作没有保存！请重新输入会员卡号。");
}

Package MonthlyPackage::packageOf(const QString &card)
{
    // Reads every column so packageFromRow can fill all of Package.
    const auto row = m_db.row(QStringLiteral(R"(select * from "包月会员" where "会员卡号" = ?)"), {card});
    if (!row) // cancelled meanwhile
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    return packageFromRow(*row);
}

void MonthlyPackage::recheck(const QString &card, bool forRental)
{
    counterAdmission().recheck(m_db, card);
    // Expiry is judged against the clock now, not the day the window looked the member up.
    if (forRental && packageOf(card).expiredOn(Clock::today()))
        throw Refusal(expiredRentalMessage(), Refusal::Box::Error, cardField());
}

void MonthlyPackage::bookRental(const PackageMember &member, const PackageBasket &basket, const QString &operatorName)
{
    // Date and time are read once, so every loan row of this booking carries the same stamp.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    const QString card = member.member.card;
    Transaction tx(m_db);
    recheck(card, true);
    // The count moves on only from what the lookup saw, so two counters cannot both use the
    // last loans of a quota, and a second press cannot count the loans twice.
    if (m_db.execCount(QStringLiteral(R"(update "包月会员" set "累计借阅数量" = "累计借阅数量" + ?
                                         where "会员卡号" = ? and "累计借阅数量" = ?)"),
                       {basket.size(), card, member.package.used})
        != 1)
        throw Refusal(changedMessage(), Refusal::Box::Error, cardField(), Refusal::Then::Reset);
    // Only copies marked held when their line was made are collected.
    QList<qint64> held;
    for (const PackageLine &line : basket)
        if (line.held)
            held << line.copyId;
    Reservations(m_db, m_holdDays).collect(held, card);
    // lendCopies returns the index of the first copy it could not lend, or a negative value when
    // every copy was lent; the refusal names that copy.
    const int taken = lendCopies(m_db, basket.size(), [&](int i) { return qint64(basket.at(i).copyId); });
    if (taken >= 0)
        throw MemberRental::notLent(m_db, basket.at(taken).copyId, basket.at(taken).goodsNumber);
    for (const PackageLine &line : basket) {
        // Each loan is due today plus the copy's 包月期限 days, paid as "包月", and keeps the line's
        // overdue rent so a later return does not depend on the settings then.
        m_db.exec(QStringLiteral(R"(insert into "会员租赁" ("会员卡号", "商品编号", "租出日期", "应还日期", "付款方式", "mainid",
                                    "超期租金", "操作员", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {card, line.goodsNumber, today, today.addDays(line.period), QStringLiteral("包月"), line.copyId,
                   line.overdueRent.toVariant(), operatorName, now});
    }
    kaoqinNote(m_db, operatorName, QStringLiteral("包月租赁"));
    tx.commit();
}

devices::Receipt MonthlyPackage::rentalReceipt(const devices::ReceiptFrame &session, const members::Member &member,
                                               const PackageBasket &basket, const QString &operatorName)
{
    devices::ReceiptFrame f = goodsFrame(session, QStringLiteral("包月租赁"));
    for (const PackageLine &line : basket)
        f.rows << QStringList{line.goodsName, line.goodsNumber, line.goodsType};
    f.summary = whoLines(member, basket.size(), operatorName);
    f.summary << QStringLiteral("租赁日期: ") + devices::ReceiptFrame::stamp();
    return f.receipt();
}

PackageReturnBasket MonthlyPackage::loansOf(const members::Member &member, const QDate &today)
{
    const auto rows = m_db.rows(
        QStringLiteral(R"(select l."mainid", l."会员卡号", l."商品编号", c."商品名称", c."商品类型", l."租出日期", l."应还日期",
                                 l."超期租金"
                          from "会员租赁" l join "租赁商品" c on l."mainid" = c."id"
                          where l."会员卡号" = ? order by l."商品编号", l."mainid")"),
        {member.card});
    // An empty list refuses the return before any basket exists.
    if (rows.isEmpty())
        throw Refusal(QStringLiteral("该会员还没有租借商品！"), Refusal::Box::Warning, {}, Refusal::Then::Reset);
    PackageReturnBasket basket;
    for (const QVariantMap &row : rows) {
        PackageReturnLine line;
        line.mainid = row.value(QStringLiteral("mainid")).toInt();
        line.card = row.value(QStringLiteral("会员卡号")).toString();
        line.goodsNumber = row.value(QStringLiteral("商品编号")).toString();
        line.goodsName = row.value(QStringLiteral("商品名称")).toString();
        line.goodsType = row.value(QStringLiteral("商品类型")).toString();
        line.rentDate = row.value(QStringLiteral("租出日期")).toDate();
        line.dueDate = row.value(QStringLiteral("应还日期")).toDate();
        // Example: 超期租金 0.50 and a due date three days before today gives 0.50 × 3 = 1.50, shown
        // as "1.50"; a return on the due date itself, or a loan without a valid due date, shows
        // "0.0".
        if (line.dueDate.isValid() && today > line.dueDate) {
            line.overdue = money(row, "超期租金").times(line.dueDate.daysTo(today)).rounded(2);
            line.overdueText = counter::Amounts::fixed2(line.overdue);
        } else {
            line.overdueText = QStringLiteral("0.0");
        }
        basket.insert(line);
    }
    return basket;
}

QList<Hold> MonthlyPackage::bookReturn(const PackageMember &member, const PackageReturnBasket &basket,
                                       counter::PayChoice pay, const QString &operatorName)
{
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    const QString card = member.member.card;
    // The total is taken from the ticked lines as they were looked up, before the transaction
    // opens.
    const Money total = basket.overdueTotal();
    Transaction tx(m_db);
    recheck(card, false);
    // Unticked lines return nullopt and are skipped; takeBackLoans returns the index of the first
    // ticked loan no longer found under its card, or a negative value when all were taken back.
    const int gone = takeBackLoans(m_db, basket.size(), [&](int i) -> std::optional<LoanBack> {
        const PackageReturnLine &line = basket.at(i);
        if (!line.ticked)
            return std::nullopt;
        return LoanBack{qint64(line.mainid), "会员租赁", "会员卡号", line.card};
    });
    if (gone >= 0)
        throw Refusal(MemberReturn::goneMessage(basket.at(gone).goodsNumber));
    QList<qint64> copies;
    for (const PackageReturnLine &line : basket)
        if (line.ticked)
            copies << line.mainid;
    // Reservations are offered the returned copies after the loans are gone and before the history
    // rows are written.
    const QList<Hold> holds = Reservations(m_db, m_holdDays).offer(copies);
    for (const PackageReturnLine &line : basket) {
        if (!line.ticked)
            continue;
        // The history row records each line's frozen overdue rent as 应收租金 and the way paid.
        m_db.exec(QStringLiteral(R"(insert into "会员归还" ("会员卡号", "商品编号", "租出日期", "归还日期", "mainid", "应收租金",
                                    "操作员", "时间", "付款方式") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {line.card, line.goodsNumber, line.rentDate, today, line.mainid, line.overdue.toVariant(), operatorName,
                   now, counter::payWord(pay)});
    }
    // Only a card payment touches the balance, and only when there is something to take; a cash
    // return changes no member row.
    if (pay == counter::PayChoice::Card && !total.isZero())
        m_db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" - ? where "会员卡号" = ?)"),
                  {total.toVariant(), card});
    kaoqinNote(m_db, operatorName, QStringLiteral("包月归还"));
    tx.commit();
    return holds;
}

devices::Receipt MonthlyPackage::returnReceipt(const devices::ReceiptFrame &session, const members::Member &member,
                                               const PackageReturnBasket &basket, const QString &operatorName,
                                               const QList<Hold> &holds)
{
    devices::ReceiptFrame f = goodsFrame(session, QStringLiteral("包月归还"));
    for (const PackageReturnLine &line : basket)
        if (line.ticked)
            f.rows << QStringList{line.goodsName, line.goodsNumber, line.goodsType};
    // The count and the rows cover only the ticked lines, and each hold made adds its own receipt
    // lines after the date.
    f.summary = whoLines(member, basket.tickedCount(), operatorName);
    f.summary << QStringLiteral("归还日期: ") + devices::ReceiptFrame::stamp();
    for (const Hold &h : holds)
        f.summary << h.receiptLines();
    return f.receipt();
}

// ---- The package list ------------------------------------------------------------------------

namespace {

// The packages with their members' names and types, under a condition on the package (alias p).
GridQuery packagesWhere(const QString &condition, const QVariantList &params)
{
    GridQuery q;
    // The condition goes inside the inner query, where the alias p exists; the outer select over x
    // lets the ordering use the plain column name. The join leaves out packages whose card has no
    // 会员管理 row.
    q.sql = QStringLiteral(R"(select * from (select p."会员卡号", m."会员姓名", m."会员类型", p."包月类型", p."包月金额",
                                                    p."起始日期", p."截止日期", p."操作员", p."累计借阅数量",
                                                    p."允许借阅数量", p."isUse"
                                             from "包月会员" p join "会员管理" m on m."会员卡号" = p."会员卡号"%1) x)")
                .arg(condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    q.params = params;
    q.orderBy = QStringLiteral(R"("会员卡号")");
    q.tieBreak = QStringLiteral(R"("会员卡号")");
    return q;
}

} // namespace

GridQuery MonthlyPackage::listQuery(bool expiredOnly, const QDate &today)
{
    // Expired means an end date before today, so a package ending today is still listed as
    // current.
    if (!expiredOnly)
        return packagesWhere({}, {});
    return packagesWhere(QStringLiteral(R"(p."截止日期" < ?)"), {today});
}

GridQuery MonthlyPackage::openedOnQuery(const QDate &day)
{
    // A package counts as opened on `day` when its start date equals it.
    return packagesWhere(QStringLiteral(R"(p."起始日期" = ?)"), {day});
}

int MonthlyPackage::loansOut(const QString &card)
{
    // Counted with the normalized card, every open loan on the card whatever its payment.
    return m_db.scalar(QStringLiteral(R"(select count(*) from "会员租赁" where "会员卡号" = ?)"),
                       {members::normalizedCard(card)})
        .toInt();
}

QString MonthlyPackage::noRightMessage()
{
    return QStringLiteral("您没有取消包月会员记录的权限！");
}

void MonthlyPackage::cancel(const QString &card, const OperatorSession &session)
{
    // The right is checked before any transaction is opened.
    if (!session.删除包月会员)
        throw Refusal(noRightMessage());
    Transaction tx(m_db);
    // Exactly one row must go; a card without a package, cancelled meanwhile, is refused and
    // nothing is logged.
    if (m_db.execCount(QStringLiteral(R"(delete from "包月会员" where "会员卡号" = ?)"), {members::normalizedCard(card)})
        != 1)
        throw Refusal(notFoundMessage());
    kaoqinNote(m_db, session.operatorName, QStringLiteral("取消包月"));
    tx.commit();
}

int MonthlyPackage::deleteExpired(const QDate &today, const OperatorSession &session)
{
    if (!session.删除包月会员)
        throw Refusal(noRightMessage());
    Transaction tx(m_db);
    // Uses the same rule as listQuery's expired list; the log row is written even when no package
    // was deleted.
    const int n = m_db.execCount(QStringLiteral(R"(delete from "包月会员" where "截止日期" < ?)"), {today});
    kaoqinNote(m_db, session.operatorName, QStringLiteral("删除到期包月"));
    tx.commit();
    return n;
}

} // namespace lanxi::rental
