#pragma once
// Texts written in the source (UTF-8) as QString: S("会员卡号").

#include <QString>

namespace lanxi { inline namespace core {

inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} } // namespace lanxi::core
