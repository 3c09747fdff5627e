#pragma once
// "其他查询": the general condition window. A caller gives it its table and field lists
// (setFields), shows it modally and, when `accepted` is true, runs condition() on its own
// table, for example grid->setQuery(findElse.condition().gridQuery(table, order, key)).
// One window serves the whole run; every showing starts with empty condition and sort lists.

#include "core/Condition.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui {

class TfrmFindElse : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindElse(AppContext &ctx, QWidget *parent = nullptr);

    // Fills the four field lists. Names that are not columns of `table` are left out.
    void setFields(const QString &table, const QStringList &textFields, const QStringList &numberFields,
                   const QStringList &dateFields, const QStringList &sortFields);

    bool accepted = false;
    // The composed condition (valid when accepted).
    const query::Condition &condition() const { return m_condition; }
    // The condition as the operator reads it.
    QString conditionText() const { return m_condition.text; }
    const query::ConditionBuilder &builder() const { return m_builder; }

    // "文本字段"
    QComboBox *ComboBox1 = nullptr;  // field
    QComboBox *ComboBox2 = nullptr;  // operator
    QComboBox *ComboBox10 = nullptr; // value (a list that also takes typed text)
    QComboBox *ComboBox5 = nullptr;  // connector
    QPushButton *Button1 = nullptr;  // 添加条件(&A)
    // "数值字段"
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QPushButton *Button2 = nullptr;  // 添加条件(&B)
    // "日期字段"
    QComboBox *ComboBox7 = nullptr;
    QComboBox *ComboBox8 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QComboBox *ComboBox9 = nullptr;
    QPushButton *Button3 = nullptr;  // 添加条件(&C)
    // The condition list and its buttons
    QTreeWidget *ListView1 = nullptr;
    QPushButton *Button4 = nullptr;  // 删除条件(&D)
    QPushButton *Button5 = nullptr;  // 删除全部(&F)
    // Sort
    QComboBox *ComboBox11 = nullptr; // 排序字段
    QComboBox *ComboBox12 = nullptr; // 排序方法
    QListWidget *ListBox1 = nullptr; // the sort pieces
    QPushButton *Button6 = nullptr;  // 添加排序(&P)
    QPushButton *Button7 = nullptr;  // 删除排序(&O)
    QPushButton *BitBtn1 = nullptr;  // 确定【F3】
    QPushButton *BitBtn2 = nullptr;  // 取消返回

    QString currentField() const { return m_currentField; }

public slots:
    void addTextClick();
    void addNumberClick();
    void addDateClick();
    void deleteClick();
    void deleteAllClick();
    void addSortClick();
    void deleteSortClick();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void fieldChosen(QComboBox *list);
    void fillValues(const QString &field);
    void showRows();
    void refuse(const Refusal &refusal, QWidget *field, QWidget *op, QWidget *value);

    AppContext &m_ctx;
    query::ConditionBuilder m_builder;
    query::Condition m_condition;
    QString m_currentField;
};

} // namespace lanxi::ui
