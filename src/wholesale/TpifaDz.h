#pragma once
// "批发商对账": a dealer's statement: the account figures and the list of payments, of which one
// can be deleted (with the right 挂账结账).

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::ui { class DataGrid; }
namespace lanxi::wholesale { class DealerBox; }

namespace lanxi::wholesale {

class TpifaDz : public QDialog {
    Q_OBJECT
public:
    explicit TpifaDz(AppContext &ctx, QWidget *parent = nullptr);
    ~TpifaDz() override;

    wholesale::DealerBox *dealer = nullptr;
    QCheckBox *CheckBox1 = nullptr;           // 付款日期
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn2 = nullptr;           // 打印付款记录
    QPushButton *BitBtn3 = nullptr;           // 关闭
    QPushButton *BitBtn4 = nullptr;           // 删除
    ui::DataGrid *DBGrid1 = nullptr;          // 付款记录

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void query();
    void removePayment();
    void print();

    AppContext &m_ctx;
};

} // namespace lanxi::wholesale
