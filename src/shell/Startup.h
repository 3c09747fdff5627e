#pragma once
// Program start: command line, splash, data module, new shop, main window.

class QWidget;
namespace lanxi { inline namespace core { class TDataModule1; } }

namespace lanxi::shell {

namespace Startup {

// Opens the data module; a failed connection shows "数据库连接错误！". False when it failed.
bool openDataModule(TDataModule1 &dm, QWidget *dialogParent);

// Readies the opened shop's tables: a shop of a newer program is refused, an older one is
// copied into the backup folder and then upgraded, and the operator is told where the copy is.
// False when the shop must not be opened (the reason shown, its data untouched). `splash`, when
// given, is hidden before a message. A failing upgrade throws DbError (nothing changed).
bool prepareTables(TDataModule1 &dm, QWidget *splash);

int run(int argc, char **argv);

} // namespace Startup

} // namespace lanxi::shell
