#pragma once
// "定时备份设置": whether the running program backs the database up every day, at what time,
// and how many of these copies stay in the Backup folder.

#include "ui/SettingsBinder.h"

#include <QDialog>

namespace lanxi { inline namespace core { class InitSettings; } }
class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace lanxi::maintenance {

class TfrmAutoBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoBackup(InitSettings &settings, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // 每天定时备份数据库
    QTimeEdit *TimeEdit1 = nullptr; // 备份时间
    QSpinBox *SpinEdit1 = nullptr;  // 保留份数
    QPushButton *Button1 = nullptr; // 保存
    QPushButton *Button2 = nullptr; // 取消

private:
    void saveClick();
    void enableFields();

    ui::SettingsBinder m_binder;
};

} // namespace lanxi::maintenance
