#pragma once
// Per counter operation: print a receipt, open the cash drawer (setini/print_ini.ini).

#include <QString>
#include <QStringList>
#include <array>

namespace lanxi { inline namespace core { class Profile; } }

namespace lanxi { inline namespace core {

// moc cannot read these names inside a namespace; it needs none of them.
#ifndef Q_MOC_RUN
enum class ReceiptOperation {
    会员销售, 会员租赁, 会员归还, 顾客零售, 顾客零租, 零租归还, 会员开户,
    会员充值, 会员退卡, 包月开户, 包月租赁, 包月归还, 会员扣费,
};
#endif

struct ReceiptFlags {
    bool printReceipt = false; // key "打印小票"
    bool openDrawer = false;   // key "弹出钱箱"
};

class ReceiptOptions {
public:
    static constexpr int count = 13;

    // The section name of an operation, which is also its name.
    static QString section(ReceiptOperation op);
    static QStringList sections();

    // Reads the 26 flags, section by section, default no.
    static ReceiptOptions read(const Profile &printIni);
    // Writes all flags; false when the file could not be written.
    bool write(Profile &printIni) const;

    ReceiptFlags &operator[](ReceiptOperation op) { return m_flags[std::size_t(op)]; }
    const ReceiptFlags &operator[](ReceiptOperation op) const { return m_flags[std::size_t(op)]; }

private:
    std::array<ReceiptFlags, count> m_flags{};
};

} } // namespace lanxi::core
