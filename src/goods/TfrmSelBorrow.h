#pragma once
// "选择租赁商品": a counter screen that finds several copies for a typed number lets the
// operator choose one. `selected` is true when a copy was chosen; current() is its row.

#include <QDialog>
#include <QVariantMap>

class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::ui { class DataGrid; }

namespace lanxi::goods {

class TfrmSelBorrow : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelBorrow(AppContext &ctx, QWidget *parent = nullptr);

    // The copies to choose from: a select over 租赁商品 with its values bound. Throws DbError.
    void setQuery(const QString &sql, const QVariantList &params);
    QVariantMap current() const;

    bool selected = false;
    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 关闭

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();
};

} // namespace lanxi::goods
