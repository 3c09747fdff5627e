#pragma once
// "会员预约查询": member reservations by state, member, title and reservation date, with the
// usual export and print.

#include "core/GridQuery.h"
#include "ui/ReportWindow.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanxi { inline namespace core { class Dialect; } }

namespace lanxi::reports {

struct ReserveConditions {
    QString state;  // 状态, exactly; empty: every state
    QString card;   // 会员卡号 contains
    QString name;   // 会员姓名 contains
    QString title;  // 商品名称 contains
    bool dated = false;
    QDate from, to; // 预约日期, both ends included
};

class TfrmReserveQuery : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmReserveQuery(AppContext &ctx, QWidget *parent = nullptr);

    // The rows of the conditions, in reservation order.
    static GridQuery query(const Dialect &dialect, const ReserveConditions &c);
    ReserveConditions conditions() const;

    QComboBox *ComboBox1 = nullptr; // 状态：
    QLineEdit *Edit1 = nullptr;     // 会员卡号：
    QLineEdit *Edit2 = nullptr;     // 会员姓名：
    QLineEdit *Edit3 = nullptr;     // 商品名称：
    QCheckBox *CheckBox1 = nullptr; // 预约日期：
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
};

} // namespace lanxi::reports
