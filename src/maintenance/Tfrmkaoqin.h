#pragma once
// "考勤日志": the operation log, newest first, with clearing and printing.

#include <QDialog>

class QPushButton;
class QSqlQueryModel;
class QTableView;
struct AppContext;

class Tfrmkaoqin : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmkaoqin(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 关闭
    QPushButton *BitBtn2 = nullptr; // 删除全部
    QPushButton *BitBtn3 = nullptr; // 打印记录
    QPushButton *BitBtn4 = nullptr; // 删除单个
    QSqlQueryModel *model() const { return m_model; }

public slots:
    void reload();
    void deleteAllClick();
    void deleteOneClick();
    void printClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    QSqlQueryModel *m_model = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
