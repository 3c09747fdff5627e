/*
 * Sets up the member-sale confirm dialog, which differs from CounterConfirm's setup only by its
 * object name and caption.
 */
#include "sales/TfrmSellCusConfirm.h"

namespace lanxi::sales {

namespace {

counter::ConfirmSetup setup()
{
    counter::ConfirmSetup s;
    s.objectName = "frmSellCusConfirm";
    s.caption = QStringLiteral("会员销售确定");
    return s;
}

} // namespace

TfrmSellCusConfirm::TfrmSellCusConfirm(QWidget *parent) : counter::CounterConfirm(setup(), parent)
{
}

} // namespace lanxi::sales
