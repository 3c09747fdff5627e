#pragma once
// "设置编号宽度和编号值": the width and next value of the automatic sale goods numbers.

#include <QDialog>

namespace lanxi { inline namespace core { class Db; } }
class QLineEdit;
class QPushButton;

namespace lanxi::goods {

class TfrmSetNumWid : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetNumWid(Db &db, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // 编号宽度：
    QLineEdit *Edit2 = nullptr;     // 编号数值：
    QPushButton *BitBtn1 = nullptr; // 保存
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
};

} // namespace lanxi::goods
