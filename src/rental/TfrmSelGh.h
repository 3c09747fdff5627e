#pragma once
// "选择归还商品": several open loans of the typed copy number; the operator chooses one.
// `selected` is true when a loan was chosen; current() is its row (会员卡号, mainid, ...).

#include <QDialog>
#include <QVariantMap>

class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::ui { class DataGrid; }

namespace lanxi::rental {

class TfrmSelGh : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelGh(AppContext &ctx, QWidget *parent = nullptr);

    // The loans of the copies numbered so. Throws DbError.
    void setGoodsNumber(const QString &goodsNumber);
    QVariantMap current() const;

    bool selected = false;
    ui::DataGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 选择
    QPushButton *BitBtn2 = nullptr; // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();
};

} // namespace lanxi::rental
