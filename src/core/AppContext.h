#pragma once
// What every window is given: the data module (connection, settings, folders) and the session.
// Window constructors take (AppContext &ctx, QWidget *parent = nullptr).

#include "core/OperatorSession.h"
#include "core/TDataModule1.h"

namespace lanxi::devices { class CardReader; }

namespace lanxi { inline namespace core {

struct AppContext {
    TDataModule1 &dm;
    OperatorSession &session;
    devices::CardReader *cardReader = nullptr; // the member card reader of the run, if any

    // The open connection; throws DbError("数据库没有连接！") when there is none.
    Db &db() const
    {
        if (Db *d = dm.db())
            return *d;
        throw DbError(QStringLiteral("数据库没有连接！"));
    }
    const ShopFolder &folder() const { return dm.folder(); }
    InitSettings &initIni() const { return dm.initIni(); }
    const QString &operatorName() const { return session.operatorName; }
};

} } // namespace lanxi::core
