#pragma once
// "会员资料管理": the member catalogue with the member's sale, rental and return history.

#include "ui/CatalogueWindow.h"

class QTabWidget;

namespace lanxi::members {

class TfrmCustomer : public ui::CatalogueWindow {
    Q_OBJECT
public:
    explicit TfrmCustomer(AppContext &ctx, QWidget *parent = nullptr);

    // The registration, edit, delete and data-clearing commands (off for the birthday list).
    void setEditingEnabled(bool on);
    // Lists the members whose birthday falls `days` days from today; returns their count.
    int showBirthdays(int days);

    void registerClick();    // 登记【F3】
    void editClick();        // 修改【F5】
    void deleteClick();      // 删除【F6】
    void birthdayClick();    // 生日提醒
    void reportClick();      // 报表【F8】
    void clearClick(int field); // 数据清零: 0 points, 1 debts, 2 balances
    void findByClick(const QString &field, const QString &prompt);

    QTabWidget *PageControl1 = nullptr;
    ui::DataGrid *historyGrid(int tab) const { return m_history[tab]; }

protected:
    void currentRowChanged(int row) override;

private:
    void loadHistory();
    ui::DataGrid *m_history[3] = {};
};

} // namespace lanxi::members
