/*
 * Carries out the bulk deletes for the clearing and initialisation windows. clear checks every
 * range first, then deletes each chosen table's dated rows inside one Transaction. step() reports
 * progress before each table and checks for cancel there. The operation-log note and the commit
 * come last, so a cancel or a failed delete leaves nothing removed. initialise follows the same
 * pattern over the fixed initTables() list, with deletes that have no condition.
 */
#include "maintenance/DataClearing.h"
#include "core/BackgroundJob.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"

#include <algorithm>

namespace lanxi::maintenance {

namespace DataClearing {

const std::vector<ClearTable> &clearTables()
{
    static const std::vector<ClearTable> tables = {
        {"会员销售表", "会员销售", "销售日期", "销售日期 从"},
        {"会员归还表", "会员归还", "归还日期", "归还日期 从"},
        {"会员充值表", "会员充值", "充值日期", "充值日期 从"},
        {"顾客零售表", "顾客零售", "销售日期", "零售日期 从"},
        {"零租归还表", "零租归还", "归还日期", "归还日期 从"},
        {"会员退卡表", "会员退卡", "退卡日期", "退卡日期 从"},
        {"顾客退货表", "顾客退货", "退货日期", "退货日期 从"},
        {"退回厂家表", "退回厂家", "退货日期", "退货日期 从"},
        {"会员扣费表", "会员扣费", "扣费日期", "退货日期 从"},
        {"批发销售表", "批发销售", "销售日期", "销售日期 从"},
        {"销售进货表", "采购进货", "进货日期", "销售日期 从"},
    };
    return tables;
}

void checkRanges(const std::vector<ClearRange> &ranges)
{
    const auto &tables = clearTables();
    for (const ClearRange &r : ranges) {
        // A negative or past-the-end index is refused before any delete.
        if (r.table < 0 || r.table >= int(tables.size()))
            throw Refusal(QStringLiteral("未知的数据表，未清理任何数据。"));
        // An invalid date counts as a bad range too. from == to is a one-day range, since both
        // bounds are inclusive.
        if (!r.from.isValid() || !r.to.isValid() || r.from > r.to)
            throw Refusal(QStringLiteral("“%1”的开始日期晚于结束日期，未清理任何数据，请重新选择日期！")
                              .arg(QString::fromUtf8(tables[r.table].box)),
                          Refusal::Box::Warning);
    }
}

namespace {

// The step `done` of `total` to the job's progress, then its cancel: thrown inside the
// transaction, which rolls back.
void step(JobControl *job, int done, int total, const QString &text)
{
    if (!job)
        return;
    // The percentage of steps done. With 3 ranges the steps report 0, 33 and 66, then 100 at the
    // commit. std::max keeps a zero total from dividing by zero.
    job->progress(done * 100 / std::max(total, 1), text);
    job->throwIfCancelled();
}

} // namespace

int clear(Db &db, const QString &operatorName, const std::vector<ClearRange> &ranges, JobControl *job)
{
    const auto &tables = clearTables();
    checkRanges(ranges); // every range before the first row goes
    // With no ranges no transaction is opened, no log row is written and 0 is returned.
    if (ranges.empty())
        return 0;
    Transaction tx(db);
    int removed = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const ClearRange &r = ranges[i];
        const ClearTable &t = tables[r.table];
        // Progress and cancel come before each table's delete, so cancelling at table 2 discards
        // table 1's deletes along with the transaction.
        step(job, int(i), int(ranges.size()), QStringLiteral("正在清理“%1”……").arg(QString::fromUtf8(t.box)));
        const QString column = Dialect::quote(QString::fromUtf8(t.dateColumn));
        // Table and column names come only from clearTables() and are quoted by Dialect. The dates
        // are bound as parameters, and the row counts of each delete are summed.
        removed += db.execCount(QStringLiteral("delete from %1 where %2 >= ? and %2 <= ?")
                                    .arg(Dialect::quote(QString::fromUtf8(t.table)), column),
                                {r.from, r.to});
    }
    // This is the last point where a cancel is still possible: after every delete, before the log
    // note and the commit.
    step(job, int(ranges.size()), int(ranges.size()), QStringLiteral("正在提交……"));
    // The log note is written inside the transaction, so it is committed or rolled back together
    // with the deletes.
    kaoqinNote(db, operatorName, QStringLiteral("旧数据清理"));
    tx.commit();
    return removed;
}

const QStringList &initTables()
{
    static const QStringList tables = {
        QStringLiteral("包月会员"), QStringLiteral("存放位置"), QStringLiteral("供应商"),   QStringLiteral("会员归还"), QStringLiteral("顾客零售"), QStringLiteral("顾客零租"), QStringLiteral("会员充值"),
        QStringLiteral("会员预约"), QStringLiteral("会员管理"), QStringLiteral("会员类型"), QStringLiteral("会员设置"), QStringLiteral("会员销售"), QStringLiteral("会员租赁"), QStringLiteral("零租归还"), QStringLiteral("区域类型"),
        QStringLiteral("商品类型"), QStringLiteral("销售商品"), QStringLiteral("租赁商品"), QStringLiteral("零租押金"), QStringLiteral("会员升级"), QStringLiteral("会员退卡"),
    };
    return tables;
}

void initialise(Db &db, const QString &operatorName, JobControl *job)
{
    Transaction tx(db);
    const QStringList &tables = initTables();
    for (int i = 0; i < tables.size(); ++i) {
        // Each table's progress step and cancel check come before its delete, as in clear.
        step(job, i, int(tables.size()), QStringLiteral("正在清空“%1”……").arg(tables[i]));
        db.exec(QStringLiteral("delete from %1").arg(Dialect::quote(tables[i])));
    }
    step(job, int(tables.size()), int(tables.size()), QStringLiteral("正在提交……"));
    // The log note is written before the commit, so it exists only if the tables really were
    // emptied.
    kaoqinNote(db, operatorName, QStringLiteral("数据初始化"));
    tx.commit();
}

} // namespace DataClearing

} // namespace lanxi::maintenance
