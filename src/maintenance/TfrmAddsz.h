#pragma once
// "添加收支": one entry of the income and expense book.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::maintenance {

class TfrmAddsz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddsz(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr;       // 收支类型
    QComboBox *ComboBox2 = nullptr;       // 收支项目
    QLineEdit *Edit1 = nullptr;           // 收支金额
    QDateEdit *DateTimePicker1 = nullptr; // 收支日期
    QPlainTextEdit *Memo1 = nullptr;      // 收支备注
    QPushButton *Button1 = nullptr;       // 保存
    QPushButton *Button2 = nullptr;       // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void directionChosen();
    void saveClick();

    AppContext &m_ctx;
};

} // namespace lanxi::maintenance
