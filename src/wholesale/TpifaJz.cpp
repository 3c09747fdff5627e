/*
 * Builds the dealer payment dialog: a DealerBox, the amount being paid (Edit6) and the read-only
 * amount still owed after it (Edit7). Choosing a dealer runs query, which shows the figures,
 * recomputes the remainder and moves focus to the amount. Every edit of the amount recomputes the
 * remainder from dealer->owed() through Dealers::owedAfter. Pay checks the dealer and the amount,
 * asks for confirmation, records the payment through Dealers::pay, and then resets the dialog.
 */
#include "wholesale/TpifaJz.h"
#include "core/AppContext.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "wholesale/DealerBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::wholesale {

using wholesale::Dealers;

TpifaJz::TpifaJz(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("pifaJz"));
    setWindowTitle(QStringLiteral("批发商挂账结帐"));
    dealer = new wholesale::DealerBox(ctx, this);
    Edit6 = ui::lineEdit(this, "Edit6");
    Edit7 = ui::displayEdit(this, "Edit7");
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("付款"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("取消"), ui::ButtonRole::Cancel);

    auto *amounts = new QGridLayout;
    ui::addRow(amounts, 0, QStringLiteral("本次付款："), Edit6);
    ui::addRow(amounts, 1, QStringLiteral("本次还欠："), Edit7);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dealer);
    layout->addLayout(amounts);
    layout->addLayout(ui::buttonRow({BitBtn2, BitBtn3}));

    connect(dealer->BitBtn1, &QPushButton::clicked, this, &TpifaJz::query);
    connect(dealer, &wholesale::DealerBox::chosen, this, &TpifaJz::query);
    connect(Edit6, &QLineEdit::textChanged, this, &TpifaJz::paymentChanged);
    // Enter in the amount field takes the same path as the button, including the confirmation
    // question.
    connect(Edit6, &QLineEdit::returnPressed, BitBtn2, &QPushButton::click);
    connect(BitBtn2, &QPushButton::clicked, this, &TpifaJz::pay);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// The dealer box is destroyed after this window's own part: its last focus-out must not reach a
// window that is gone.
TpifaJz::~TpifaJz()
{
    disconnect(dealer, nullptr, this, nullptr);
}

void TpifaJz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TpifaJz::FormShow()
{
    dealer->reset();
    // Setting Edit6 can fire textChanged and so paymentChanged; the next line then forces Edit7 to
    // 0.00, whatever that computed.
    Edit6->setText(QStringLiteral("0.00"));
    Edit7->setText(QStringLiteral("0.00"));
    dealer->ComboBox1->setFocus();
}

void TpifaJz::query()
{
    ui::guardedFocus(this, [this] {
        dealer->showFigures();
        // The owed figure has just changed but Edit6's text has not, so no textChanged fires; the
        // remainder has to be recomputed here.
        paymentChanged();
        Edit6->setFocus();
    });
}

void TpifaJz::paymentChanged()
{
    // When owedAfter gives no value, 本次还欠 shows 0.00.
    const std::optional<Money> left = Dealers::owedAfter(dealer->owed(), Edit6->text());
    Edit7->setText(left ? left->toString(2) : QStringLiteral("0.00"));
}

void TpifaJz::pay()
{
    ui::guardedFocus(this, [this] {
        const QString name = dealer->ComboBox1->currentText();
        // A name that is only spaces counts as no dealer. The Refusal points at ComboBox1 and
        // comes before any parsing or question.
        if (name.trimmed().isEmpty())
            throw Refusal(Dealers::chooseDealerMessage(), Refusal::Box::Warning, QStringLiteral("ComboBox1"));
        // The parsed value is not used: it runs before the question, and pay receives Edit6's text
        // as typed.
        Dealers::parsePayment(Edit6->text());
        if (!ui::Prompts::question(this, QStringLiteral("是否确定收款？")))
            return;
        // The name checked above is passed untrimmed, together with the text of the dealer box's
        // ComboBox2.
        Dealers(m_ctx.db(), m_ctx.session).pay(dealer->ComboBox2->currentText(), name, Edit6->text());
        ui::Prompts::information(this, QStringLiteral("收款成功！"));
        // FormShow clears the dealer and the amounts for the next payment.
        FormShow();
    });
}

} // namespace lanxi::wholesale
