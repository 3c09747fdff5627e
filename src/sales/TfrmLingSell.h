#pragma once
// "商品零售": a walk-in customer buys goods of the sale stock for cash. Goods are entered by
// number or initial letters, each line priced at list price × the discount field × quantity;
// F5 confirms, runs drawer and receipt (the printer initialised before the window's first
// receipt) and books the sale (RetailSale).

#include "counter/CounterWindow.h"
#include "counter/PaymentBox.h"
#include "sales/SaleEngine.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::counter { class CounterList; }
namespace lanxi::sales { class SaleGoodsBox; }
namespace lanxi::sales { struct SaleLineMaker; }

namespace lanxi::sales {

class TfrmLingSell : public counter::CounterWindow {
    Q_OBJECT
public:
    explicit TfrmLingSell(AppContext &ctx, QWidget *parent = nullptr);

    const sales::SaleBasket &lines() const { return m_basket; }
    bool hasUnsavedWork() const override { return !m_basket.isEmpty(); }
    void focusFirstField() override;

    QLineEdit *Edit5 = nullptr;     // 商品编号【F3】
    QLineEdit *Edit7 = nullptr;     // 拼音【F4】
    QLineEdit *Edit8 = nullptr;     // 折扣
    QLineEdit *Edit6 = nullptr;     // 数量
    QCheckBox *CheckBox1 = nullptr; // 四舍五入
    counter::CounterList *ListView1 = nullptr;
    QLineEdit *Edit9 = nullptr;     // 合计金额:￥
    QLineEdit *Edit10 = nullptr;    // 合计数量:
    QPushButton *BitBtn1 = nullptr; // 销 售【F5】
    QPushButton *BitBtn2 = nullptr; // 取消记录【F6】
    QPushButton *BitBtn3 = nullptr; // 清空文本【F7】
    QPushButton *BitBtn4 = nullptr; // 修改售价【F8】
    QPushButton *BitBtn5 = nullptr; // 关闭ESC

public slots:
    void resetWindow() override;
    void lookupGoods(sales::GoodsWay way);
    void quantityEntered();
    void discountEntered();
    void removeLine(); // F6
    void changeLine(); // F8
    void sell();       // F5

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLines();
    sales::SaleLineMaker lineMaker();
    void lineAdded(int at);

    AppContext &m_ctx;
    counter::PaymentBox m_payment;
    sales::SaleGoodsBox *m_goods = nullptr;
    sales::SaleBasket m_basket;
    bool m_discountTyped = false; // the discount field was typed since the last line
};

} // namespace lanxi::sales
