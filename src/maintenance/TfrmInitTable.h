#pragma once
// "数据初始化": empties the master data and the counter history so that a shop starts afresh.

#include <QDialog>

class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::maintenance {

class TfrmInitTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInitTable(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 关闭

private:
    void okClick();

    AppContext &m_ctx;
};

} // namespace lanxi::maintenance
