#pragma once
// The initial-letter code of a goods name (名称拼音): the upper-case first letter of the
// pinyin of each Chinese character, ASCII letters (upper case) and digits kept, anything else
// left out. "大话西游2" gives "DHXY2".

#include <QString>

namespace lanxi::goods {

namespace NameCode {

QString of(const QString &name);

} // namespace NameCode

} // namespace lanxi::goods
