#pragma once
// Tests and benchmarks name the program's classes as the windows and logic of one folder
// name those of another: through the folder namespaces, all of them visible here.

namespace lanxi {
inline namespace core {
}
namespace ui {
}
namespace devices {
}
namespace goods {
}
namespace members {
}
namespace counter {
}
namespace rental {
}
namespace sales {
}
namespace stock {
}
namespace wholesale {
}
namespace reports {
}
namespace maintenance {
}
namespace shell {
}
} // namespace lanxi

using namespace lanxi;
using namespace lanxi::ui;
using namespace lanxi::devices;
using namespace lanxi::goods;
using namespace lanxi::members;
using namespace lanxi::counter;
using namespace lanxi::rental;
using namespace lanxi::sales;
using namespace lanxi::stock;
using namespace lanxi::wholesale;
using namespace lanxi::reports;
using namespace lanxi::maintenance;
using namespace lanxi::shell;
