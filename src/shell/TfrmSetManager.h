#pragma once
// "管理员设置": operators and their rights, with a browse and an edit state.

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::shell {

// One check box of the rights window: its group, caption and the right column it edits.
struct RightCheckDef {
    const char *group;
    int line; // line within the group
    const char *caption;
    const char *column;
};

const std::vector<RightCheckDef> &rightCheckBoxes();

class TfrmSetManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetManager(AppContext &ctx, QWidget *parent = nullptr);

    enum class State { Browse, Adding, Editing };
    State state() const { return m_state; }

    QListWidget *DBGrid1 = nullptr; // operators
    QLineEdit *Edit1 = nullptr;     // 用户名
    QLineEdit *Edit2 = nullptr;     // 密码
    QLineEdit *Edit3 = nullptr;     // 确认
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnExit = nullptr;
    QCheckBox *checkBox(const QString &column) const { return m_boxes.value(column); }
    // The check box in front of a group of rights: ticks or unticks the whole group.
    QCheckBox *groupBox(const QString &group) const { return m_groups.value(group); }

public slots:
    void addClick();
    void editClick();
    void deleteClick();
    void saveClick();
    void cancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(const QString &select = {});
    void showOperator();
    void setState(State state);
    void showGroups();
    void groupClicked(const QString &group);
    AppContext &m_ctx;
    QHash<QString, QCheckBox *> m_boxes;
    QHash<QString, QCheckBox *> m_groups;
    QHash<QString, QString> m_groupOf; // right column -> group
    State m_state = State::Browse;
};

} // namespace lanxi::shell
