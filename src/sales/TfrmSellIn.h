#pragma once
// "已有商品进货": a quick restock of the article current in the sale catalogue. The quantity,
// and the article's number, name, list price and purchase price as they may be corrected.

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::sales {

class TfrmSellIn : public QDialog {
    Q_OBJECT
public:
    // `row` is the article's row as the catalogue shows it.
    TfrmSellIn(AppContext &ctx, qint64 id, const QVariantMap &row, QWidget *parent = nullptr);

    // True once the restock was stored.
    bool stored() const { return m_stored; }

    QLineEdit *Edit1 = nullptr;     // 进货数量：
    QLineEdit *Edit2 = nullptr;     // 商品编号：
    QLineEdit *Edit3 = nullptr;     // 商品名称：
    QLineEdit *Edit4 = nullptr;     // 销售价格：
    QLineEdit *Edit5 = nullptr;     // 采购价格：
    QPushButton *BitBtn1 = nullptr; // 确定(&E)
    QPushButton *BitBtn2 = nullptr; // 关闭

public slots:
    void BitBtn1Click();

private:
    AppContext &m_ctx;
    qint64 m_id;
    bool m_stored = false;
};

} // namespace lanxi::sales
