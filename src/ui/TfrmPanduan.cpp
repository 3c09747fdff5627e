/*
 * Asks a yes/no question in a modal dialog with a read-only text box. ask resets confirmed, runs
 * the dialog through ModalRunner and returns the flag that the 是 or 否 button set.
 */
#include "ui/TfrmPanduan.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::ui {

TfrmPanduan::TfrmPanduan(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPanduan"));
    setWindowTitle(QStringLiteral("提示"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("提示"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("是"));
    // As the default button, 是 answers Enter.
    BitBtn1->setDefault(true);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("否"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirmed = true; accept(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { confirmed = false; reject(); });
    resize(360, 200);
}

bool TfrmPanduan::ask(const QString &question)
{
    // Reset first, so closing the window with Escape or the close box, which sets nothing, counts
    // as no.
    confirmed = false;
    Memo1->setPlainText(question);
    ui::ModalRunner::exec(*this);
    return confirmed;
}

} // namespace lanxi::ui
