/*
 * Configures the shared counter confirmation for a walk-in rental, captioning the deposit total
 * and naming the operation shown as 商品零租.
 */
#include "rental/TfrmLingBorrowConfirm.h"

namespace lanxi::rental {

namespace {

counter::ConfirmSetup setup()
{
    counter::ConfirmSetup s;
    s.objectName = "frmLingBorrowConfirm";
    s.caption = QStringLiteral("零租确定");
    s.totalCaption = QStringLiteral("押金总额：");
    s.methodCaption = QStringLiteral("操作方式：");
    s.method = QStringLiteral("商品零租");
    return s;
}

} // namespace

TfrmLingBorrowConfirm::TfrmLingBorrowConfirm(QWidget *parent)
    : counter::CounterConfirm(setup(), parent)
{
}

} // namespace lanxi::rental
