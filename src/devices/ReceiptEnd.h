#pragma once
// What a receipt printer gets around every receipt, kept in print_ini.ini [ReceiptEnd]:
//
//   ChineseMode=1   FS & (1C 26) before the receipt: the printer reads GBK
//   FeedLines=n     ESC d n (1B 64 n) after it: the last lines come out past the tear bar
//   Cut=1           GS V 1 (1D 56 01) after that: a partial cut
//
// Each command is a line of its own (followed by CR LF, as the receipt's other commands).
// All are off by default, so that a receipt is exactly its lines.

#include "devices/Receipt.h"

namespace lanxi { inline namespace core { class Profile; } }

namespace lanxi::devices {

struct ReceiptEnd {
    bool chineseMode = false;
    int feedLines = 0;
    bool cut = false;

    static ReceiptEnd read(const Profile &printIni);
    bool write(Profile &printIni) const;

    static QByteArray chineseModeCommand() { return QByteArrayLiteral("\x1C\x26"); }
    static QByteArray feedCommand(int lines) { return QByteArrayLiteral("\x1B\x64") + char(quint8(lines)); }
    static QByteArray cutCommand() { return QByteArrayLiteral("\x1D\x56\x01"); }

    // The receipt with these commands around it.
    Receipt around(const Receipt &receipt) const;
};

} // namespace lanxi::devices
