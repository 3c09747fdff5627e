/*
 * Sets up the walk-in return confirmation with read-only amounts, and fills in the deposit, the
 * rent and their difference from the caller's totals.
 */
#include "rental/TfrmLingReturnCon.h"

#include <QLineEdit>

namespace lanxi::rental {

namespace {

counter::ConfirmSetup setup()
{
    counter::ConfirmSetup s;
    s.objectName = "frmLingReturnCon";
    s.caption = QStringLiteral("零租归还");
    s.totalCaption = QStringLiteral("退还押金：");
    s.paidCaption = QStringLiteral("租金总额：");
    s.changeCaption = QStringLiteral("应退金额：");
    s.methodCaption = QStringLiteral("操作方式：");
    s.method = QStringLiteral("零租归还");
    s.amountsEnabled = false;
    return s;
}

} // namespace

TfrmLingReturnCon::TfrmLingReturnCon(QWidget *parent)
    : counter::CounterConfirm(setup(), parent)
{
}

void TfrmLingReturnCon::setAmounts(Money deposit, Money rent)
{
    setTotal(deposit.plainText());
    Edit2->setText(rent.plainText());
    // Deposit less rent: a deposit of 50.00 and rent of 12.00 show 38.00.
    Edit3->setText((deposit - rent).plainText());
}

} // namespace lanxi::rental
