/*
 * Lets the operator pick a member from a grid filtered by card number or by name, then either
 * reports that member's card lost or lifts the report, depending on which radio button is checked.
 * Each edit in either search box replaces the grid's query through list. Confirming is done with
 * the button or by activating a grid row. It asks a yes/no question naming the card and the
 * member, then writes the change through MemberAccounts::setLost. The dialog closes with accept
 * only when that write returns without error.
 */
#include "members/TfrmGsjg.h"
#include "core/AppContext.h"
#include "members/MemberAccounts.h"
#include "members/MemberLookup.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

TfrmGsjg::TfrmGsjg(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmGsjg"));
    setWindowTitle(QStringLiteral("挂失解挂"));
    setModal(true);
    resize(820, 480);

    auto *kind = new QGroupBox(QStringLiteral("操作类型 "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("会员挂失"), kind);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("解除挂失"), kind);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Reporting a loss is the default, so confirming without touching the radios reports the card
    // lost.
    RadioButton1->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(RadioButton1);
    kindLayout->addWidget(RadioButton2);

    auto *find = new QGroupBox(QStringLiteral("查询条件 "), this);
    Edit1 = ui::lineEdit(find, "Edit1");
    Edit2 = ui::lineEdit(find, "Edit2");
    auto *findLayout = new QFormLayout(find);
    ui::addRow(findLayout, QStringLiteral("会员卡号："), Edit1);
    ui::addRow(findLayout, QStringLiteral("会员姓名："), Edit2);

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("会员"));
    // The footers count the rows under the card number and sum the balances under 卡内金额.
    DBGrid1->setColumns({{QStringLiteral("状态")},
                         {QStringLiteral("会员卡号"), {}, FooterKind::Count},
                         {QStringLiteral("会员姓名")},
                         {QStringLiteral("会员类型")},
                         {QStringLiteral("会员性别")},
                         {QStringLiteral("出生日期")},
                         {QStringLiteral("卡内金额"), {}, FooterKind::Sum},
                         {QStringLiteral("办卡日期")},
                         {QStringLiteral("证件号码")},
                         {QStringLiteral("联系电话")},
                         {QStringLiteral("工作单位")}});

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定 "));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消 "));

    auto *top = new QHBoxLayout;
    top->addWidget(kind);
    top->addWidget(find, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    // The card number is trimmed before searching but the name is passed as typed. Each box
    // searches on its own column only and ignores what the other box holds.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) { list("会员卡号", text.trimmed()); });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &text) { list("会员姓名", text); });
    // Activating a row goes through the same question and write as the OK button.
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, &TfrmGsjg::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmGsjg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGsjg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program itself triggers moves focus to the card box, so restoring the window
    // leaves focus where the operator left it.
    if (event->spontaneous())
        return;
    Edit1->setFocus();
}

void TfrmGsjg::list(const char *column, const QString &value)
{
    // A failure while building or running the query is reported by guarded instead of escaping the
    // slot.
    ui::guarded(this, [&] { DBGrid1->setQuery(members::membersWhere(QString::fromUtf8(column), value)); });
}

void TfrmGsjg::BitBtn1Click()
{
    // With no rows or no current row there is nothing to act on, and the click is ignored
    // silently.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    const QString card = DBGrid1->currentValue(QStringLiteral("会员卡号")).toString();
    const QString name = DBGrid1->currentValue(QStringLiteral("会员姓名")).toString();
    // The radio state at the moment of the click decides; an unchecked RadioButton1 means lifting
    // the report.
    const bool lost = RadioButton1->isChecked();
    const QString question = lost ? QStringLiteral("是否确定挂失卡号：") + card + QStringLiteral("，姓名:") + name
                                        + QStringLiteral("？（Y/N）")
                                  : QStringLiteral("是否确定解除卡号：") + card + QStringLiteral("，姓名:") + name
                                        + QStringLiteral("？（Y/N）");
    // Answering no leaves the dialog open with the same selection.
    if (!ui::Prompts::question(this, question))
        return;
    // If setLost throws, guarded reports it and returns false, so no success message is shown and
    // the dialog stays open.
    if (!ui::guarded(this, [&] { members::MemberAccounts(m_ctx.db(), m_ctx.session).setLost(card, lost); }))
        return;
    ui::Prompts::information(this, lost ? QStringLiteral("会员卡挂失成功！") : QStringLiteral("会员卡解除成功！"));
    accept();
}

} // namespace lanxi::members
