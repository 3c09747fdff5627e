#pragma once
// "租赁商品入库" / "租赁商品修改": enters copies (single or a series) and changes one copy.

#include "goods/GoodsEntryBox.h"
#include "goods/RentalGoods.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::goods {

class TfrmBorrowAddEdit : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    TfrmBorrowAddEdit(AppContext &ctx, Mode mode, qint64 id = 0, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // True once a copy was stored (the catalogue then reloads).
    bool storedAny() const { return m_storedAny; }

    QLineEdit *Edit1 = nullptr;  // 商品编号
    QLineEdit *Edit2 = nullptr;  // 商品名称
    QLineEdit *Edit3 = nullptr;  // 名称拼音
    QLineEdit *Edit4 = nullptr;  // 商品类型
    QLineEdit *Edit5 = nullptr;  // 区域类型
    QLineEdit *Edit6 = nullptr;  // 存放位置
    QLineEdit *Edit7 = nullptr;  // 商品价格
    QLineEdit *Edit8 = nullptr;  // 主演
    QLineEdit *Edit9 = nullptr;  // 导演
    QDateEdit *DateTimePicker1 = nullptr; // 进货日期
    QLineEdit *Edit11 = nullptr; // 供货商
    QPlainTextEdit *Memo1 = nullptr; // 内容简介
    QCheckBox *CheckBox1 = nullptr;  // 该商品为连续剧或批量入库
    QLineEdit *Edit12 = nullptr; // 集数或套数
    QLineEdit *Edit13 = nullptr; // search box of the lower grid
    ui::DataGrid *DBGrid1 = nullptr; // 库存商品信息
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 保存【F3】
    QPushButton *BitBtn2 = nullptr; // 取消【F5】
    QPushButton *BitBtn3 = nullptr; // 选择图片
    QPushButton *BitBtn4 = nullptr; // 取消图片
    QPushButton *BitBtn5 = nullptr; // 复制选中商品
    QPushButton *BitBtn6 = nullptr; // 点此高级查询

public slots:
    void saveClick();
    void choosePictureClick();
    void clearPictureClick();
    void copySelectedClick();
    void searchLower();
    void advancedSearch();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newCopy();
    void loadCopy(const RentalCopy &copy, bool withNumber);
    RentalCopy formCopy() const;
    void showRecentTen();
    // Enter in a field (null: the date) moves on, through the pick-list of a list field.
    void pickNext(QLineEdit *field);

    AppContext &m_ctx;
    Mode m_mode;
    qint64 m_id;
    bool m_storedAny = false;
    std::unique_ptr<GoodsEntryBox> m_box;
};

} // namespace lanxi::goods
