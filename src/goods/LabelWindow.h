#pragma once
// A label window: a grid of goods rows, loaded by "全部(&A)" or through the condition window
// ("筛选(&S)"), and "打印(&P)", which shows the labels of the grid's rows in the print preview
// (print or save as PDF from there). The main window keeps one, so it shows its last rows again.

#include "core/AppContext.h"
#include "goods/GoodsLabels.h"

#include <QDialog>

namespace lanxi::ui { class DataGrid; }

namespace lanxi::goods {

class GoodsFindIfWindow;

// The labels of the query's rows in the print preview; a warning first names the numbers that
// get no bars. Nothing happens when the query has no rows. Shown through ui::ModalRunner.
void previewLabels(QWidget *parent, Db &db, LabelStock stock, const GridQuery &query);

class LabelWindow : public QDialog {
    Q_OBJECT
public:
    LabelWindow(AppContext &ctx, LabelStock stock, GoodsFindIfWindow *conditions, QWidget *parent = nullptr);

    void filterClick(); // 筛选(&S)
    void allClick();    // 全部(&A)
    void printClick();  // 打印(&P)

    ui::DataGrid *grid() const { return m_grid; }
    GoodsFindIfWindow &conditionWindow() const { return *m_conditions; }

private:
    void load(const GridQuery &query);
    AppContext &m_ctx;
    LabelStock m_stock;
    GoodsFindIfWindow *m_conditions;
    ui::DataGrid *m_grid;
};

} // namespace lanxi::goods
