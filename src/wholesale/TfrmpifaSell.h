#pragma once
// "批发销售": the wholesale counter. It lives for the whole run and is only hidden when closed;
// every opening discards the operator's leftover work lines. Lines are found by goods number
// or initial letters and kept in 临时批发; F6 books them for the chosen dealer, paid ("结帐") or
// on credit ("挂账"); F7 prints the sales voucher.

#include "counter/CounterWindow.h"
#include "counter/PaymentBox.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::ui { class DataGrid; }
namespace lanxi::wholesale { class WholesaleCounter; }
namespace lanxi::wholesale { struct GoodsMatch; }
namespace lanxi::wholesale { struct LineValues; }

namespace lanxi::wholesale {

class TfrmpifaSell : public counter::CounterWindow {
    Q_OBJECT
public:
    explicit TfrmpifaSell(AppContext &ctx, QWidget *parent = nullptr);
    ~TfrmpifaSell() override;

    bool persistent() const override { return true; }
    bool hasUnsavedWork() const override;
    void focusFirstField() override;

    QLineEdit *Edit1 = nullptr;           // goods number or initial letters
    QLineEdit *Edit2 = nullptr;           // quantity
    QPushButton *SpeedButton1 = nullptr;  // 查询【F5】
    QPushButton *SpeedButton5 = nullptr;  // 修改【F4】
    QPushButton *SpeedButton2 = nullptr;  // 删除【Del】
    ui::DataGrid *DBGrid1 = nullptr;      // the work lines
    QComboBox *ComboBox1 = nullptr;       // dealer
    QLineEdit *Edit9 = nullptr;           // 顾客支付
    QLineEdit *Edit5 = nullptr;           // 应收金额
    QLineEdit *Edit7 = nullptr;           // 找零金额
    QPushButton *SpeedButton3 = nullptr;  // 确定【F6】
    QPushButton *SpeedButton6 = nullptr;  // 打印[F7]
    QPushButton *SpeedButton4 = nullptr;  // 取消【ESC】

    counter::PaymentBox &payment() { return *m_payment; }

public slots:
    void resetWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    wholesale::WholesaleCounter logic() const;
    void FormShow();
    void showLines();
    void showDue();
    void showChange();
    void clearAmounts();
    void addLine();
    void onCurrentLine(const std::function<bool(const QVariantMap &)> &change);
    void changeLine();
    void removeLine();
    void book();
    void print();
    // The goods chosen among several found; nullopt when the choice was cancelled.
    std::optional<int> chooseGoods(const wholesale::GoodsMatch &match);
    // The line price window on the line's values; false when it was cancelled.
    bool editLine(wholesale::LineValues &values);

    void makeGrid();

    AppContext &m_ctx;
    std::unique_ptr<counter::PaymentBox> m_payment;
    QVBoxLayout *m_layout = nullptr;
    Db *m_gridDb = nullptr; // the connection DBGrid1 reads through
};

} // namespace lanxi::wholesale
