#pragma once
// Program start: command line, splash, data module, new shop, main window.

namespace Startup {

int run(int argc, char **argv);

} // namespace Startup
