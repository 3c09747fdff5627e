#pragma once
// The confirmation window of the counter windows: the total, the amount paid, the change
// (paid less total, recomputed as the paid amount is typed, never below 0) and the payment or
// operation. A cash payment typed below the total, or not a number, is refused and the window
// stays open with the focus on it.
// "确定(&E)", F3 and F4 confirm; "取消(ESC)", Esc and F5 cancel. Each counter window
// configures it with its captions.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanxi::counter {

struct ConfirmSetup {
    const char *objectName = "frmConfirm";
    QString caption;                                   // window caption
    QString totalCaption = QStringLiteral("共计金额：");
    QString paidCaption = QStringLiteral("顾客支付：");
    QString changeCaption = QStringLiteral("找赎金额：");
    QString methodCaption = QStringLiteral("付款方式：");
    QString method;                                    // the payment or operation shown
    bool amountsEnabled = true;                        // the operator may type the amount paid
    bool closeConfirms = false;                        // closing the window by its close box confirms
};

class CounterConfirm : public QDialog {
    Q_OBJECT
public:
    explicit CounterConfirm(const ConfirmSetup &setup, QWidget *parent = nullptr);

    // Sets the total; the amount paid and the change start at "0".
    void setTotal(const QString &total);
    void setMethod(const QString &method);
    // Whether the operator may type the amount paid.
    void setAmountsEnabled(bool enabled);

    // "确定" or "取消" once the window has closed.
    QString answer;
    bool confirmed() const { return answer != QStringLiteral("取消"); }

    QLineEdit *Edit1 = nullptr;     // the total
    QLineEdit *Edit2 = nullptr;     // paid
    QLineEdit *Edit3 = nullptr;     // change
    QLineEdit *Edit4 = nullptr;     // payment or operation
    QPushButton *BitBtn1 = nullptr; // 确定(&E)
    QPushButton *BitBtn2 = nullptr; // 取消(ESC)

public slots:
    void confirm();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateChange();
    // The typed payment passes checkCashPaid; else the refusal is shown and false.
    bool paidCovers();

    ConfirmSetup m_setup;
    bool m_amountsEnabled = true;
};

} // namespace lanxi::counter
