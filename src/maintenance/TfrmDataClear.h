#pragma once
// "数据清理": deletes the rows of chosen history tables dated within a range per table.

#include <QDialog>
#include <QVector>

class QCheckBox;
class QDateEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::maintenance {

class TfrmDataClear : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDataClear(AppContext &ctx, QWidget *parent = nullptr);

    // One per table, in the order of DataClearing::clearTables(): CheckBox1.., and the
    // DateTimePicker1.. pairs ("从", "到").
    QVector<QCheckBox *> boxes;
    QVector<QDateEdit *> fromDates;
    QVector<QDateEdit *> toDates;
    QCheckBox *CheckBoxBackup = nullptr; // 清理前先备份数据库 (kept in the settings)
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 关闭

protected:
    void showEvent(QShowEvent *event) override;

private:
    void okClick();

    AppContext &m_ctx;
};

} // namespace lanxi::maintenance
