/*
 * Declares the dealer payment dialog: a DealerBox, the amount and remaining-debt fields, and
 * private steps for showing, querying, recomputing and paying. It holds the AppContext by
 * reference, so the context must outlive the dialog.
 */
#pragma once
// "批发商挂账结帐": a payment against a dealer's credit.

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::wholesale { class DealerBox; }

namespace lanxi::wholesale {

class TpifaJz : public QDialog {
    Q_OBJECT
public:
    explicit TpifaJz(AppContext &ctx, QWidget *parent = nullptr);
    ~TpifaJz() override;

    wholesale::DealerBox *dealer = nullptr;
    QLineEdit *Edit6 = nullptr;     // 本次付款
    QLineEdit *Edit7 = nullptr;     // 本次还欠
    QPushButton *BitBtn2 = nullptr; // 付款
    QPushButton *BitBtn3 = nullptr; // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void query();
    void paymentChanged();
    void pay();

    AppContext &m_ctx;
};

} // namespace lanxi::wholesale
