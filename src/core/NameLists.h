#pragma once
// The small lists whose names are offered for choosing (pick-lists, drop-downs, conditions).

#include <QStringList>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

namespace NameLists {

enum class NameList { GoodsTypes, AreaTypes, Places, Suppliers, Publishers, MemberTypes, Operators };
// The names of a list, ordered by name.
QStringList names(Db &db, NameList list);

} // namespace NameLists

} } // namespace lanxi::core
