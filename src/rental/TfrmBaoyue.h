#pragma once
// "包月会员": the counter screen of monthly-package members, with the tabs "包月租赁" and
// "包月归还". F5 rents out, F6 returns (each on its own tab, which comes to the front), Esc
// closes.

#include "counter/CounterWindow.h"

class QTabWidget;
namespace lanxi::rental { class TfrmBaoyueRent; }
namespace lanxi::rental { class TfrmBaoyueReturn; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::rental {

class TfrmBaoyue : public counter::CounterWindow {
    Q_OBJECT
public:
    explicit TfrmBaoyue(AppContext &ctx, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    TfrmBaoyueRent *TabSheet1 = nullptr;   // 包月租赁
    TfrmBaoyueReturn *TabSheet2 = nullptr; // 包月归还

    bool hasUnsavedWork() const override;
    void focusFirstField() override;

public slots:
    void rentOut();     // F5
    void returnLoans(); // F6
};

} // namespace lanxi::rental
