#pragma once
// A shop for the maintenance tests: the tables, a first operator logged in as "admin", and the
// operation-log rows of an operation.

#include "TestShop.h"
#include "Namespaces.h"

struct MaintenanceShop : testdb::TestShop {
    explicit MaintenanceShop(const QString &engine) : TestShop(engine)
    {
        create();
        session.operatorName = QStringLiteral("admin");
    }
    int logRows(const QString &operation, const QString &result = QStringLiteral("成功"))
    {
        return db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = ? and "结果" = ?)", {operation, result}).toInt();
    }
};
