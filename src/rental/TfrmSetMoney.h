#pragma once
// "租金计算方式设置": whether rent within the loan period is charged once or per day, for walk-in
// and for member rentals.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lanxi::rental {

class TfrmSetMoney : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetMoney(InitSettings &init, QWidget *parent = nullptr);

    QRadioButton *RadioButton1 = nullptr; // 零租: 期限之内共收取一天的租金
    QRadioButton *RadioButton2 = nullptr; // 零租: 期限之内每天都收取租金
    QRadioButton *RadioButton3 = nullptr; // 会员: 期限之内共收取一天的租金
    QRadioButton *RadioButton4 = nullptr; // 会员: 期限之内每天都收取租金
    QLineEdit *Edit1 = nullptr;           // 预约保留天数： ([SetReserve] HoldDays)
    QPushButton *BitBtn1 = nullptr;       // 确定(&E)
    QPushButton *BitBtn2 = nullptr;       // 关闭

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::SettingsBinder m_binder;
};

} // namespace lanxi::rental
