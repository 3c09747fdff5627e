#pragma once
// The application object of the program: the last safety net for an exception that leaves an
// event handler or a slot not guarded on its own. The operator gets the box the guarded work
// would have shown and the program goes on; nothing is thrown through Qt's event loop.

#include <QApplication>

namespace lanxi::ui {

class ShopApplication : public QApplication {
public:
    ShopApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace lanxi::ui
