#pragma once
// "资金汇总": the money of a period by kind of business, payment and operator, with its printed
// statement "帐目清单". An operator without the right 本月帐单汇总 sees only their own figures.

#include "reports/FundSummary.h"
#include "ui/ReportPrinter.h"

#include <QDate>
#include <QDialog>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::reports {

class TfrmMoneyTotal : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Today, Month, Period };

    // Opens for today; Month from the first of the month to today; Period for from..to.
    TfrmMoneyTotal(AppContext &ctx, QWidget *parent = nullptr, Mode mode = Mode::Today, const QDate &from = {},
                   const QDate &to = {});

    Mode mode() const { return m_mode; }
    // The statement "帐目清单" as printed: each value the text of its field.
    ui::PrintedReport statement() const;

    QDateEdit *DateTimePicker1 = nullptr; // 从
    QDateEdit *DateTimePicker2 = nullptr; // 到
    QComboBox *ComboBox1 = nullptr;       // 操作员
    QPushButton *btnQuery = nullptr;      // 查询
    QPushButton *btnPrint = nullptr;      // 打印
    QPushButton *btnClose = nullptr;      // 关闭

    // The money group, in screen order: cash, card, whole of each row.
    std::array<std::array<QLineEdit *, 3>, FundSummary::incomeRows> incomeFields{};
    std::array<std::array<QLineEdit *, 3>, FundSummary::expenseRows> expenseFields{};
    std::array<QLabel *, 3> incomeTotal{}; // "￥" figures of the subtotal and net rows
    std::array<QLabel *, 3> expenseTotal{};
    std::array<QLabel *, 3> net{};

    // The counts group.
    QLineEdit *quantitySold = nullptr; // 销售数量
    QLineEdit *profit = nullptr;       // 销售利润
    QLineEdit *cost = nullptr;         // 销售成本
    QLineEdit *documents = nullptr;    // 证件数量
    QLineEdit *rentedOut = nullptr;    // 租出数量
    QLineEdit *cardsOpened = nullptr;  // 办卡数量

public slots:
    // "查询": computes for the dates and the operator box as they stand.
    void compute();
    // "打印": the print preview of the statement.
    void print();

private:
    void showResult(const FundSummary::Result &result);

    AppContext &m_ctx;
    Mode m_mode;
};

} // namespace lanxi::reports
