/*
 * Gives the shared counter confirm dialog its retail object name, caption and cash payment method;
 * the constructor adds nothing else.
 */
#include "sales/TfrmLingSellConfirm.h"

namespace lanxi::sales {

namespace {

counter::ConfirmSetup setup()
{
    counter::ConfirmSetup s;
    s.objectName = "frmLingSellConfirm";
    s.caption = QStringLiteral("零售确定");
    s.method = QStringLiteral("现金支付");
    return s;
}

} // namespace

TfrmLingSellConfirm::TfrmLingSellConfirm(QWidget *parent) : counter::CounterConfirm(setup(), parent)
{
}

} // namespace lanxi::sales
