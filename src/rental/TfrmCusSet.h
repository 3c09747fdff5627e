#pragma once
// "会员参数设置": the rental terms of a member type for a goods type.

#include "rental/RentalTerms.h"

#include <QDialog>

namespace lanxi { inline namespace core { struct AppContext; } }
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lanxi::rental {

class TfrmCusSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCusSet(AppContext &ctx, QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;       // 会员类型
    QListWidget *ListBox2 = nullptr;       // 商品类型
    QLineEdit *Edit9 = nullptr;            // 设置会员销售折扣：
    QRadioButton *RadioButton1 = nullptr;  // 输入每日租金
    QLineEdit *Edit2 = nullptr;            //   元
    QRadioButton *RadioButton2 = nullptr;  // 输入价格百分比
    QLineEdit *Edit3 = nullptr;            //   %
    QRadioButton *RadioButton3 = nullptr;  // 输入超期租金
    QLineEdit *Edit5 = nullptr;
    QRadioButton *RadioButton4 = nullptr;  // 输入价格百分比 (overdue)
    QLineEdit *Edit6 = nullptr;
    QRadioButton *RadioButton5 = nullptr;  // 输入超期租金 (monthly package)
    QLineEdit *Edit7 = nullptr;
    QRadioButton *RadioButton6 = nullptr;  // 输入价格百分比 (monthly package)
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit4 = nullptr;            // 正常租借期限设置：
    QLineEdit *Edit1 = nullptr;            // 包月租借期限设置：
    QComboBox *ComboBox1 = nullptr;        // 是否允许进行租借：
    QPushButton *BitBtn1 = nullptr;        // 保存(&S)
    QPushButton *BitBtn2 = nullptr;        // 帮助
    QPushButton *BitBtn3 = nullptr;        // 退出

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void showPair();
    RentalTerms::TermsInput typed() const;

    AppContext &m_ctx;
};

} // namespace lanxi::rental
