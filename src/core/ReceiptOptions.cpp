#include "core/ReceiptOptions.h"
#include "core/Profile.h"

namespace {
const char *const sectionNames[ReceiptOptions::count] = {
    "会员销售", "会员租赁", "会员归还", "顾客零售", "顾客零租", "零租归还", "会员开户",
    "会员充值", "会员退卡", "包月开户", "包月租赁", "包月归还", "会员扣费",
};
const QString printKey = QStringLiteral("打印小票");
const QString drawerKey = QStringLiteral("弹出钱箱");
} // namespace

QString ReceiptOptions::section(ReceiptOperation op)
{
    return QString::fromUtf8(sectionNames[std::size_t(op)]);
}

QStringList ReceiptOptions::sections()
{
    QStringList list;
    for (const char *name : sectionNames)
        list << QString::fromUtf8(name);
    return list;
}

ReceiptOptions ReceiptOptions::read(const Profile &printIni)
{
    ReceiptOptions options;
    for (int i = 0; i < count; ++i) {
        const QString s = QString::fromUtf8(sectionNames[i]);
        options.m_flags[i].printReceipt = printIni.readBool(s, printKey, false);
        options.m_flags[i].openDrawer = printIni.readBool(s, drawerKey, false);
    }
    return options;
}

bool ReceiptOptions::write(Profile &printIni) const
{
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const QString s = QString::fromUtf8(sectionNames[i]);
        ok = printIni.writeBool(s, printKey, m_flags[i].printReceipt) && ok;
        ok = printIni.writeBool(s, drawerKey, m_flags[i].openDrawer) && ok;
    }
    return ok;
}
