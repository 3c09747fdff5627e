/*
 * Lists the member types and goods types, and for the pair selected in the two lists shows and
 * saves that pair's rental terms. Each non-spontaneous show refills both lists from NameLists and
 * selects their first rows. Any change of either selection reloads the fields through
 * RentalTerms::show. "保存" collects every field with typed() and hands it to RentalTerms::save,
 * then reports with RentalTerms::savedMessage. The three rent groups share one builder, so each
 * has a fixed-amount field and a percentage-of-price field with a choice between them.
 */
#include "rental/TfrmCusSet.h"
#include "core/AppContext.h"
#include "core/NameLists.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::rental {

namespace {

// A rent group: a fixed amount or a percentage of the copy's price.
QGroupBox *rentGroup(QWidget *parent, const QString &title, const char *groupName, QRadioButton *&fixed,
                     const char *fixedName, const QString &fixedCaption, QLineEdit *&amount, const char *amountName,
                     QRadioButton *&percent, const char *percentName, QLineEdit *&percentBox, const char *percentBoxName)
{
    // The two radio buttons share this box as their parent, so Qt makes them exclusive within the
    // group only, and the three groups choose independently.
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(groupName));
    fixed = new QRadioButton(fixedCaption, box);
    fixed->setObjectName(QString::fromLatin1(fixedName));
    percent = new QRadioButton(QStringLiteral("输入价格百分比"), box);
    percent->setObjectName(QString::fromLatin1(percentName));
    amount = ui::lineEdit(box, amountName);
    // The title is part of each accessible name, so the three identical "输入价格百分比" fields can be
    // told apart.
    amount->setAccessibleName(title + QStringLiteral("：") + fixedCaption);
    percentBox = ui::lineEdit(box, percentBoxName);
    percentBox->setAccessibleName(title + QStringLiteral("：输入价格百分比"));
    // A new group starts on the fixed amount; showPair changes this only when the pair has a
    // stored row.
    fixed->setChecked(true);
    auto *grid = new QGridLayout(box);
    grid->addWidget(fixed, 0, 0);
    grid->addWidget(amount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), box), 0, 2);
    grid->addWidget(percent, 1, 0);
    grid->addWidget(percentBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), box), 1, 2);
    return box;
}

// Selects the fixed-amount button when isFixed is true, otherwise the percentage button; the other
// button in the group clears by exclusivity.
void choose(QRadioButton *fixed, QRadioButton *percent, bool isFixed)
{
    (isFixed ? fixed : percent)->setChecked(true);
}

} // namespace

TfrmCusSet::TfrmCusSet(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmCusSet"));
    setWindowTitle(QStringLiteral("会员参数设置"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    auto *lists = new QHBoxLayout;
    // Each list gets a caption above it, and the stretch factor 1 gives the list the column's
    // spare height.
    for (auto [list, title] : {std::pair{ListBox1, QStringLiteral("会员类型")}, std::pair{ListBox2, QStringLiteral("商品类型")}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(ui::caption(title, list));
        column->addWidget(list, 1);
        lists->addLayout(column);
    }

    Edit9 = ui::lineEdit(this, "Edit9");
    Edit9->setToolTip(QStringLiteral("八折输入0.8"));
    Edit9->setPlaceholderText(QStringLiteral("八折输入0.8"));
    auto *discount = new QHBoxLayout;
    discount->addWidget(ui::caption(QStringLiteral("设置会员销售折扣："), Edit9));
    discount->addWidget(Edit9);

    auto *rent = rentGroup(this, QStringLiteral("设置正常每日租金"), "GroupBox1", RadioButton1, "RadioButton1", QStringLiteral("输入每日租金"),
                           Edit2, "Edit2", RadioButton2, "RadioButton2", Edit3, "Edit3");
    auto *overdue = rentGroup(this, QStringLiteral("设置正常每日超期租金"), "GroupBox2", RadioButton3, "RadioButton3",
                              QStringLiteral("输入超期租金"), Edit5, "Edit5", RadioButton4, "RadioButton4", Edit6, "Edit6");
    auto *monthly = rentGroup(this, QStringLiteral("设置包月每日超期租金"), "GroupBox3", RadioButton5, "RadioButton5",
                              QStringLiteral("输入超期租金"), Edit7, "Edit7", RadioButton6, "RadioButton6", Edit8, "Edit8");

    auto *periods = new QGroupBox(QStringLiteral("期限设置"), this);
    periods->setObjectName(QStringLiteral("GroupBox4"));
    Edit4 = ui::lineEdit(periods, "Edit4");
    Edit1 = ui::lineEdit(periods, "Edit1");
    auto *periodGrid = new QGridLayout(periods);
    ui::addRow(periodGrid, 0, QStringLiteral("正常租借期限设置："), Edit4, QStringLiteral("天"));
    ui::addRow(periodGrid, 1, QStringLiteral("包月租借期限设置："), Edit1, QStringLiteral("天"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("是"), QStringLiteral("否")});
    // No entry is selected until a pair is shown. showPair later sets the index with findText,
    // which gives -1, and so a blank box, for any stored text other than "是" or "否".
    ComboBox1->setCurrentIndex(-1);
    auto *allowed = new QHBoxLayout;
    allowed->addWidget(ui::caption(QStringLiteral("是否允许进行租借："), ComboBox1));
    allowed->addWidget(ComboBox1, 1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&S)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("帮助"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("退出"), ui::ButtonRole::Cancel);

    auto *fields = new QVBoxLayout;
    fields->addLayout(discount);
    fields->addWidget(rent);
    fields->addWidget(overdue);
    fields->addWidget(monthly);
    fields->addWidget(periods);
    fields->addLayout(allowed);
    fields->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(lists, 1);
    body->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3}));

    // Either list's row change reloads the fields for the new pair, so the fields always belong to
    // the two rows currently selected.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TfrmCusSet::showPair);
    connect(ListBox2, &QListWidget::currentRowChanged, this, &TfrmCusSet::showPair);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCusSet::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmCusSet::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCusSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows requested by the application reload. Spontaneous shows from the window system,
    // such as restoring from minimised, keep what has been typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCusSet::FormShow()
{
    QStringList memberTypes, goodsTypes;
    // If the read fails, a list whose names were not read stays empty, and its list box is left
    // empty below.
    ui::guarded(this, [&] {
        memberTypes = NameLists::names(m_ctx.db(), NameLists::NameList::MemberTypes);
        goodsTypes = NameLists::names(m_ctx.db(), NameLists::NameList::GoodsTypes);
    });
    for (auto [list, names] : {std::pair{ListBox1, memberTypes}, std::pair{ListBox2, goodsTypes}}) {
        // Without the blocker, clear() and setCurrentRow(0) would each emit currentRowChanged and
        // call showPair while the other list is still stale. One showPair runs after both lists
        // are filled.
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(names);
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
    showPair();
}

void TfrmCusSet::showPair()
{
    // With no current row, an empty type name is passed on to RentalTerms::show and later to save.
    const QString memberType = ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString();
    const QString goodsType = ListBox2->currentItem() ? ListBox2->currentItem()->text() : QString();
    RentalTerms::ShownTerms shown;
    // On failure the fields keep the previous pair's values.
    if (!ui::guarded(this, [&] { shown = RentalTerms::show(m_ctx.db(), memberType, goodsType); }))
        return;
    const RentalTerms::TermsInput &in = shown.input;
    Edit9->setText(in.discount);
    Edit2->setText(in.dailyRent);
    Edit3->setText(in.rentPercent);
    Edit5->setText(in.overdueRent);
    Edit6->setText(in.overduePercent);
    Edit7->setText(in.monthlyOverdueRent);
    Edit8->setText(in.monthlyPercent);
    Edit4->setText(in.loanDays);
    Edit1->setText(in.monthlyDays);
    ComboBox1->setCurrentIndex(ComboBox1->findText(in.allowed));
    // Without a row the choices stay as they were.
    if (shown.found) {
        choose(RadioButton1, RadioButton2, in.fixedRent);
        choose(RadioButton3, RadioButton4, in.fixedOverdue);
        choose(RadioButton5, RadioButton6, in.fixedMonthlyOverdue);
    }
}

RentalTerms::TermsInput TfrmCusSet::typed() const
{
    RentalTerms::TermsInput in;
    in.memberType = ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString();
    in.goodsType = ListBox2->currentItem() ? ListBox2->currentItem()->text() : QString();
    in.discount = Edit9->text();
    // Only the first button of each group is read; false means the percentage button is chosen.
    in.fixedRent = RadioButton1->isChecked();
    in.dailyRent = Edit2->text();
    in.rentPercent = Edit3->text();
    in.fixedOverdue = RadioButton3->isChecked();
    in.overdueRent = Edit5->text();
    in.overduePercent = Edit6->text();
    in.fixedMonthlyOverdue = RadioButton5->isChecked();
    in.monthlyOverdueRent = Edit7->text();
    in.monthlyPercent = Edit8->text();
    in.loanDays = Edit4->text();
    in.monthlyDays = Edit1->text();
    in.allowed = ComboBox1->currentText();
    return in;
}

void TfrmCusSet::BitBtn1Click()
{
    const RentalTerms::TermsInput in = typed();
    // On failure no confirmation is shown and the fields stay as typed.
    if (!ui::guardedFocus(this, [&] { RentalTerms::save(m_ctx.db(), in); }))
        return;
    ui::Prompts::information(this, RentalTerms::savedMessage(in));
}

void TfrmCusSet::BitBtn2Click()
{
    ui::Prompts::information(this, QStringLiteral("帮助说明：先选中会员类型，在选中商品类型，在设置每个参数，保存即可。正常每日租金和正常每日超期租金是非包月会员的参数；价格百分比是指按商品的价格比例来收取租金。"));
}

} // namespace lanxi::rental
