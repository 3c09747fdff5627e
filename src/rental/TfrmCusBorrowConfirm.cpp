/*
 * Builds the CounterConfirm settings for the member rental confirmation: the rent total is shown,
 * the amounts cannot be edited, the method is fixed to pay on return, and closeConfirms is set.
 */
#include "rental/TfrmCusBorrowConfirm.h"

namespace lanxi::rental {

namespace {

counter::ConfirmSetup setup()
{
    counter::ConfirmSetup s;
    s.objectName = "frmCusBorrowConfirm";
    s.caption = QStringLiteral("会员租赁确定");
    s.totalCaption = QStringLiteral("共计租金：");
    s.paidCaption = QStringLiteral("会员支付：");
    s.method = QStringLiteral("归还时付款");
    s.amountsEnabled = false;
    s.closeConfirms = true;
    return s;
}

} // namespace

TfrmCusBorrowConfirm::TfrmCusBorrowConfirm(QWidget *parent)
    : counter::CounterConfirm(setup(), parent)
{
}

} // namespace lanxi::rental
