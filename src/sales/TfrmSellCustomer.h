#pragma once
// "会员销售": a member buys goods of the sale stock. The member is looked up by card, the goods
// by number or initial letters with a quantity, each line priced by the member pricing mode;
// F5 takes the payment by card or in cash and books the sale (MemberSale).

#include "counter/MemberCounterWindow.h"
#include "sales/MemberSale.h"
#include "sales/SalePriceRule.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::counter { class CounterList; }
namespace lanxi::sales { class SaleGoodsBox; }
namespace lanxi::sales { struct SaleLineMaker; }

namespace lanxi::sales {

class TfrmSellCustomer : public counter::MemberCounterWindow {
    Q_OBJECT
public:
    explicit TfrmSellCustomer(AppContext &ctx, QWidget *parent = nullptr);

    const sales::SaleBasket &lines() const { return m_basket; }

    QLineEdit *Edit11 = nullptr;          // 折扣 (member discount of the last goods looked up)
    QLineEdit *Edit5 = nullptr;           // 商品编号:【F3】
    QLineEdit *Edit6 = nullptr;           // 数量:【F9】
    QLineEdit *Edit7 = nullptr;           // 拼音:【F4】
    QCheckBox *CheckBox1 = nullptr;       // 四舍五入
    counter::CounterList *ListView1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 卡内扣除
    QRadioButton *RadioButton2 = nullptr; // 现金支付
    QLineEdit *Edit9 = nullptr;           // 合计金额:￥
    QLineEdit *Edit10 = nullptr;          // 合计数量:
    QPushButton *BitBtn1 = nullptr;       // 销售【F5】
    QPushButton *BitBtn2 = nullptr;       // 取消记录【F6】
    QPushButton *BitBtn3 = nullptr;       // 清空文本【F7】
    QPushButton *BitBtn4 = nullptr;       // 修改售价【F8】
    QPushButton *BitBtn5 = nullptr;       // 关闭ESC

public slots:
    void lookupGoods(sales::GoodsWay way);
    void quantityEntered();
    void sell();       // F5
    void changeLine(); // F8

protected:
    members::Member findMember(const QString &card) override;
    void memberFound(const members::Member &member) override;
    void memberForgotten() override;
    void clearWindow() override;
    void readSettings() override;
    void showLines() override;

private:
    sales::SaleLineMaker lineMaker();
    void lineAdded(int at);

    sales::SaleGoodsBox *m_goods = nullptr;
    sales::SaleBasket m_basket;
    SalePriceRule::Rule m_rule = SalePriceRule::Rule::ListTimesDiscount;
    Money m_discount = Money::fromYuan(1); // member discount of the article looked up
    int m_pointsUnit = 0;
    QString m_linesCard; // the member whose prices the lines carry
};

} // namespace lanxi::sales
