#pragma once
// The dealer part of the payment and statement windows: the dealer name and number drop-downs
// (typed text allowed), address and phone, "查询" and the three figures of the dealer's
// account. Choosing a name or a number fills the other fields and asks for the query.

#include "wholesale/Dealers.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::wholesale {

class DealerBox : public QGroupBox {
    Q_OBJECT
public:
    DealerBox(AppContext &ctx, QWidget *parent = nullptr);

    // Both drop-downs filled from the dealers, address and phone empty, figures "0.00".
    void reset();
    // Shows the figures of the trimmed name; a Refusal when it is empty.
    DealerBalance showFigures();
    // The owed figure as last shown (0 after a reset).
    Money owed() const { return m_owed; }

    QComboBox *ComboBox1 = nullptr; // 批发商名称
    QComboBox *ComboBox2 = nullptr; // 批发商编号
    QLineEdit *Edit1 = nullptr;     // 地址
    QLineEdit *Edit2 = nullptr;     // 电话
    QPushButton *BitBtn1 = nullptr; // 查询
    QLineEdit *Edit3 = nullptr;     // 欠账总额
    QLineEdit *Edit4 = nullptr;     // 已付总额
    QLineEdit *Edit5 = nullptr;     // 未付金额

signals:
    // A dealer was chosen by name or number: the window runs its query.
    void chosen();

private:
    void chooseName();
    void chooseNumber();
    void showDealer(const std::optional<Dealer> &dealer, bool byName);
    void showFigures(const DealerBalance &balance);

    AppContext &m_ctx;
    Money m_owed;
};

} // namespace lanxi::wholesale
