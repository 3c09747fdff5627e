#pragma once
#include <QDialog>

class QDateEdit;
class QPushButton;
namespace lanxi::reports { class TfrmMoneyTotal; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::reports {

// "请选择时间段": the period of "任意时间段汇总". "确定" shows the summary for the two dates over
// this dialog without blocking; the dialog closes when the summary closes.
class TfrmSelectDate : public QDialog {
    Q_OBJECT
public:
    TfrmSelectDate(AppContext &ctx, QWidget *parent = nullptr);

    // The summary shown by "确定", while it is open.
    TfrmMoneyTotal *summary() const { return m_summary; }

    QDateEdit *DateTimePicker1 = nullptr; // 从：
    QDateEdit *DateTimePicker2 = nullptr; // 到：
    QPushButton *BitBtn1 = nullptr;       // 确定
    QPushButton *BitBtn2 = nullptr;       // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    TfrmMoneyTotal *m_summary = nullptr;
};

} // namespace lanxi::reports
