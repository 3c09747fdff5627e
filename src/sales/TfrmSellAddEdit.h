#pragma once
// "添加销售商品信息" / "修改销售商品信息": enters articles of the sale stock (several in a row)
// and changes one, with the automatic goods number, the purchase price from the purchase
// discount, the pick-lists, the picture and the ten articles entered last to copy from.

#include "goods/GoodsEntryBox.h"
#include "sales/SaleStock.h"

#include <QDialog>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::sales {

class TfrmSellAddEdit : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    TfrmSellAddEdit(AppContext &ctx, Mode mode, qint64 id = 0, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // True once an article was stored (the catalogue then reloads).
    bool storedAny() const { return m_storedAny; }

    QLineEdit *Edit1 = nullptr;  // 商品编号
    QLineEdit *Edit2 = nullptr;  // 商品名称
    QLineEdit *Edit3 = nullptr;  // 商品类型
    QLineEdit *Edit4 = nullptr;  // 区域类型
    QLineEdit *Edit5 = nullptr;  // 存放位置
    QLineEdit *Edit6 = nullptr;  // 库存总量
    QLineEdit *Edit7 = nullptr;  // 销售价格 (定    价：)
    QLineEdit *Edit8 = nullptr;  // 会员售价
    QLineEdit *Edit9 = nullptr;  // 进货折扣
    QLineEdit *Edit10 = nullptr; // 采购价格 (进货价格：)
    QLineEdit *Edit11 = nullptr; // 销售折扣
    QLineEdit *Edit12 = nullptr; // 批发折扣
    QLineEdit *Edit13 = nullptr; // 导演 (导演/作者：)
    QLineEdit *Edit14 = nullptr; // 主演 (主要人物：)
    QLineEdit *Edit15 = nullptr; // 出版商 (出版社：)
    QToolButton *SpeedButton1 = nullptr; // "..." publisher pick-list
    QDateEdit *DateTimePicker1 = nullptr; // 进货日期 (登记日期：)
    QPlainTextEdit *Memo1 = nullptr;      // 内容简介
    QLineEdit *Edit16 = nullptr;          // search box of the lower grid
    ui::DataGrid *DBGrid2 = nullptr;      // the ten entered last, or what the search found
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 保存【F3】
    QPushButton *BitBtn2 = nullptr; // 取消【F5】
    QPushButton *BitBtn3 = nullptr; // 选择图片
    QPushButton *BitBtn4 = nullptr; // 取消图片
    QPushButton *BitBtn5 = nullptr; // 复制选中商品
    QPushButton *BitBtn6 = nullptr; // 点此高级查询
    QPushButton *BitBtn7 = nullptr; // 自动获取编号
    QPushButton *BitBtn8 = nullptr; // 设置编号宽度和编号值

public slots:
    void saveClick();
    void autoNumberClick();
    void numberSettingsClick();
    void choosePictureClick();
    void clearPictureClick();
    void copySelectedClick();
    void searchLower();
    void advancedSearch();
    // The purchase price from the list price and the purchase discount (leaving 进货折扣).
    void purchaseDiscountLeft();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newArticle();
    void loadArticle(const SaleArticle &article, bool withNumber);
    SaleArticle formArticle() const;
    void showRecentTen();
    void enterPressed(QLineEdit *field);

    AppContext &m_ctx;
    Mode m_mode;
    qint64 m_id;
    QString m_code;    // 名称拼音
    QString m_supplier;
    bool m_storedAny = false;
    bool m_checkingDiscount = false;
    std::unique_ptr<goods::GoodsEntryBox> m_box;
};

} // namespace lanxi::sales
