/*
 * Builds the supplier pick list over the 供应商 table, showing number and name and sorted by number,
 * then restyles its grid. The constructor sets alternating row colours and gives the view a
 * delegate that underlines each cell in blue. It also hides the grid lines and draws the selection
 * blue with white text.
 */
#include "goods/TfrmSelectProvider.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace lanxi::goods {

namespace {

ui::PickListSetup listSetup()
{
    ui::PickListSetup s;
    s.objectName = QStringLiteral("frmSelectProvider");
    s.caption = QStringLiteral("选择进货商");
    s.table = QStringLiteral("供应商");
    s.nameColumn = QStringLiteral("供应商名称");
    s.orderBy = QStringLiteral(R"("供应商编号")");
    s.columns = {{QStringLiteral("供应商编号")}, {QStringLiteral("供应商名称")}};
    return s;
}

// A blue line under each cell.
class UnderlinedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Save and restore keep the blue pen from reaching the painting of later cells.
        painter->save();
        painter->setPen(QColor(Qt::blue));
        // The line runs along the cell's own bottom edge, so each row gets one rule in place of
        // the hidden grid.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TfrmSelectProvider::TfrmSelectProvider(Db &db, QWidget *parent) : ui::PickList(db, listSetup(), parent)
{
    // Odd record numbers on light green, even ones on the tooltip background.
    grid()->model()->setRowColors(QColor(191, 255, 223), palette().color(QPalette::ToolTipBase));
    // The view becomes the delegate's QObject parent, so the delegate is deleted with the view.
    grid()->view()->setItemDelegate(new UnderlinedCells(grid()->view()));
    grid()->view()->setShowGrid(false);
    grid()->view()->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: blue; selection-color: white; }"));
}

} // namespace lanxi::goods
