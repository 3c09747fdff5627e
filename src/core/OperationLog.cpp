/*
 * Writes and manages the rows of the 考勤日志 table. kaoqinNote appends one row stamped with Clock's
 * date and time. OperationLog builds the grid query that lists the rows, and deletes one row or
 * all of them.
 */
#include "core/OperationLog.h"
#include "core/Clock.h"
#include "core/Db.h"

namespace lanxi { inline namespace core {

void kaoqinNote(Db &db, const QString &operatorName, const QString &operation)
{
    db.exec(QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果") values (?, ?, ?, ?, ?))"),
            {Clock::today(), Clock::now(), operatorName, operation, QStringLiteral("成功")});
}

namespace OperationLog {

GridQuery listQuery()
{
    GridQuery query;
    query.sql = QStringLiteral(R"(select "编号", "操作内容", "结果", "日期", "时间", "操作员" from "考勤日志")");
    query.orderBy = QStringLiteral(R"("日期" desc, "时间" desc)");
    // Rows with the same date and time are ordered by 编号, descending.
    query.tieBreak = QStringLiteral(R"("编号" desc)");
    return query;
}

void remove(Db &db, const QVariant &number)
{
    db.exec(QStringLiteral(R"(delete from "考勤日志" where "编号" = ?)"), {number});
}

void clear(Db &db)
{
    db.exec(QStringLiteral(R"(delete from "考勤日志")"));
}

} // namespace OperationLog

} } // namespace lanxi::core
