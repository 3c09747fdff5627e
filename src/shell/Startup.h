#pragma once
// Program start: command line, splash, data module, new shop, main window.

class QWidget;
namespace lanxi { inline namespace core { class TDataModule1; } }

namespace lanxi::shell {

namespace Startup {

// Opens the data module; a failed connection shows "数据库连接错误！". False when it failed.
bool openDataModule(TDataModule1 &dm, QWidget *dialogParent);

int run(int argc, char **argv);

} // namespace Startup

} // namespace lanxi::shell
