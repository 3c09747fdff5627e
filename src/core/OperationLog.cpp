#include "core/OperationLog.h"
#include "core/Clock.h"
#include "core/Db.h"

void kaoqinNote(Db &db, const QString &operatorName, const QString &operation)
{
    db.exec(QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果") values (?, ?, ?, ?, ?))"),
            {Clock::today(), Clock::now(), operatorName, operation, QStringLiteral("成功")});
}
