#pragma once
// "挂失解挂": reports a member's card lost or lifts the report, for the member chosen in the
// grid (found by card number or by name).

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::members {

class TfrmGsjg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGsjg(AppContext &ctx, QWidget *parent = nullptr);

    QRadioButton *RadioButton1 = nullptr; // 会员挂失 (default)
    QRadioButton *RadioButton2 = nullptr; // 解除挂失
    QLineEdit *Edit1 = nullptr;           // 会员卡号
    QLineEdit *Edit2 = nullptr;           // 会员姓名
    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;       // 确定 (also a double-click in the grid)
    QPushButton *BitBtn2 = nullptr;       // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void list(const char *column, const QString &value);
    AppContext &m_ctx;
};

} // namespace lanxi::members
