/*
 * A dialog that shows a total, takes the paid amount, shows the change, and records in answer
 * whether the operator confirmed or cancelled. The buttons, F3/F4/F5 and Esc end in confirm() or
 * cancel(), and closing goes through closeEvent. Confirming first passes paidCovers(), which
 * refuses a short payment and refocuses the paid box. showEvent clears answer so that each showing
 * starts unanswered.
 */
#include "counter/CounterConfirm.h"
#include "counter/Amounts.h"
#include "counter/Payment.h"
#include "core/Refusal.h"
#include "ui/ShowError.h"
#include "ui/FormKit.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::counter {

CounterConfirm::CounterConfirm(const ConfirmSetup &setup, QWidget *parent)
    : QDialog(parent), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    Edit1 = ui::displayEdit(this, "Edit1");
    Edit2 = ui::lineEdit(this, "Edit2");
    Edit3 = ui::displayEdit(this, "Edit3");
    Edit4 = ui::displayEdit(this, "Edit4");
    // With amounts disabled, the three amount boxes are greyed and paidCovers() always passes.
    setAmountsEnabled(setup.amountsEnabled);
    auto *form = new QFormLayout;
    ui::addRow(form, setup.totalCaption, Edit1);
    ui::addRow(form, setup.paidCaption, Edit2);
    ui::addRow(form, setup.changeCaption, Edit3);
    ui::addRow(form, setup.methodCaption, Edit4);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定(&E)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消(ESC)"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &CounterConfirm::confirm);
    connect(BitBtn2, &QPushButton::clicked, this, &CounterConfirm::cancel);
    connect(Edit2, &QLineEdit::textChanged, this, &CounterConfirm::updateChange);
    // setTotal also resets paid and change to 0, so a new total never shows an earlier payment's
    // change.
    setTotal(QStringLiteral("0"));
    setMethod(setup.method);
}

void CounterConfirm::setTotal(const QString &total)
{
    Edit1->setText(total);
    Edit2->setText(QStringLiteral("0"));
    Edit3->setText(QStringLiteral("0"));
}

void CounterConfirm::setMethod(const QString &method)
{
    Edit4->setText(method);
}

void CounterConfirm::setAmountsEnabled(bool enabled)
{
    m_amountsEnabled = enabled;
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setEnabled(enabled);
}

void CounterConfirm::updateChange()
{
    const std::optional<Money> total = Money::parse(Edit1->text());
    // The change is recomputed only when the total reads as an amount; otherwise the old change
    // stays.
    if (total)
        Edit3->setText(changeFor(Edit2->text(), *total).plainText());
}

bool CounterConfirm::paidCovers()
{
    if (!m_amountsEnabled)
        return true;
    try {
        // An unreadable total counts as zero here.
        checkCashPaid(Edit2->text(), Money::parse(Edit1->text()).value_or(Money()), Edit2->objectName());
    } catch (const Refusal &refusal) {
        ui::showRefusal(this, refusal);
        Edit2->setFocus(Qt::OtherFocusReason);
        Edit2->selectAll();
        return false;
    }
    return true;
}

void CounterConfirm::confirm()
{
    if (!paidCovers())
        return;
    answer = QStringLiteral("确定");
    accept();
}

void CounterConfirm::cancel()
{
    answer = QStringLiteral("取消");
    QDialog::reject();
}

void CounterConfirm::reject()
{
    // Esc, or a runner that gives up on the window.
    cancel();
}

void CounterConfirm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimised, and they
    // keep both the answer and the focus.
    if (event->spontaneous())
        return;
    answer.clear();
    (Edit2->isEnabled() ? Edit2 : static_cast<QWidget *>(BitBtn1))->setFocus();
}

void CounterConfirm::keyPressEvent(QKeyEvent *event)
{
    // Only plain or keypad presses of F3, F4 and F5 are taken here; with Ctrl or Shift held they
    // pass to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_F3:
        case Qt::Key_F4:
            confirm();
            return;
        case Qt::Key_F5:
            cancel();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void CounterConfirm::closeEvent(QCloseEvent *event)
{
    // Closing an unanswered window confirms it when the setup says so, but it still refuses a
    // short payment and keeps the window open.
    if (answer.isEmpty() && m_setup.closeConfirms) {
        if (!paidCovers()) {
            event->ignore();
            return;
        }
        answer = QStringLiteral("确定");
        accept();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace lanxi::counter
