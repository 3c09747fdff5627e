#pragma once
// The condition window of a label window: captioned inputs for goods number, name, the lists,
// actors, director, and the stock count (sale goods) or state and operator (rental goods), an
// optional purchase-date range; "开始查询(&E)" (Enter) leaves the query of the inputs,
// "关闭ESC" (Esc) the query of every row. Closing by the title bar leaves the last query.

#include "core/AppContext.h"
#include "core/GridQuery.h"
#include "goods/GoodsConditions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanxi::goods {

class GoodsFindIfWindow : public QDialog {
    Q_OBJECT
public:
    GoodsFindIfWindow(AppContext &ctx, LabelStock stock, QWidget *parent = nullptr);

    // What the label window loads when this window has closed: the query with its bound values;
    // `querySet` is false until the first search or "关闭ESC".
    GridQuery querySql;
    bool querySet = false;

    void clearClick(); // 清空文本
    void findClick();  // 开始查询(&E)
    void closeClick(); // 关闭ESC
    // Fills the lists from their tables again.
    void reloadLists();
    GoodsConditionInputs inputs() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppContext &m_ctx;
    LabelStock m_stock;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5 = nullptr;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5 = nullptr, *ComboBox6 = nullptr;
    QCheckBox *CheckBox1;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
};

} // namespace lanxi::goods
