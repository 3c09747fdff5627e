/*
 * List editor for goods types with their loan period and walk-in rent terms. The setup declares
 * the name and loan period fields and the grid. The constructor adds a rent group and an overdue
 * group, each holding a radio pair and an amount box and a percentage box registered as fields.
 * The radios are set from isZuBai and isChaoZuBai when a row is shown, are enabled only while
 * editing, and are passed along with the field texts to ReferenceLists for both validation and the
 * row to write.
 */
#include "goods/TfrmObjectType.h"
#include "goods/ReferenceLists.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace lanxi::goods {

namespace {

ui::ListEditorSetup objectTypeSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmObjectType");
    s.caption = QStringLiteral("商品类型设置");
    s.table = QStringLiteral("商品类型");
    // The column is double-quoted as an SQL identifier.
    s.orderBy = QStringLiteral(R"("类型名称")");
    s.fields = {{QStringLiteral("类型名称"), QStringLiteral("类型名称："), {}},
                {QStringLiteral("租借期限"), QStringLiteral("租借期限："), QStringLiteral("天")}};
    s.gridColumns = {{QStringLiteral("类型名称")},
                     {QStringLiteral("每天租金"), QStringLiteral("每日租金")},
                     {QStringLiteral("租金百分比")},
                     {QStringLiteral("租借期限")},
                     {QStringLiteral("超期租金")},
                     {QStringLiteral("超期百分比")}};
    s.nameColumn = QStringLiteral("类型名称");
    s.excelTitle = QStringLiteral("商品类型");
    // Successful saves are reported with a warning-style prompt.
    s.successKind = ui::PromptKind::Warning;
    return s;
}

} // namespace

TfrmObjectType::TfrmObjectType(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, objectTypeSetup(), parent)
{
    // One group per rent: a fixed amount or a percentage of the goods price.
    const auto group = [this](const QString &title, const QString &amountColumn, const QString &amountName,
                              const QString &percentColumn, const QString &percentName, QRadioButton *&direct,
                              QRadioButton *&percent, const char *directObject, const char *percentObject,
                              const char *groupObject) {
        // Each group is placed by addEditWidget, and its two boxes are tied to their column names
        // by registerField.
        auto *box = new QGroupBox(title);
        box->setObjectName(QString::fromLatin1(groupObject));
        direct = new QRadioButton(QStringLiteral("直接输入"), box);
        direct->setObjectName(QString::fromLatin1(directObject));
        percent = new QRadioButton(QStringLiteral("价格百分比"), box);
        percent->setObjectName(QString::fromLatin1(percentObject));
        auto *amountBox = new QLineEdit(box);
        amountBox->setAccessibleName(amountName);
        auto *percentBox = new QLineEdit(box);
        percentBox->setAccessibleName(percentName);
        auto *grid = new QGridLayout(box);
        grid->addWidget(direct, 0, 0);
        grid->addWidget(amountBox, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("元"), box), 0, 2);
        grid->addWidget(percent, 1, 0);
        grid->addWidget(percentBox, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), box), 1, 2);
        // A group starts on the fixed amount until a shown row says otherwise.
        direct->setChecked(true);
        addEditWidget(box);
        registerField(amountColumn, amountBox);
        registerField(percentColumn, percentBox);
    };
    group(QStringLiteral("设置零租每日租金"), QStringLiteral("每天租金"), QStringLiteral("每日租金"),
          QStringLiteral("租金百分比"), QStringLiteral("租金价格百分比"), RadioButton1, RadioButton2, "RadioButton1",
          "RadioButton2", "GroupBox2");
    group(QStringLiteral("设置零租每日超期租金"), QStringLiteral("超期租金"), QStringLiteral("每日超期租金"),
          QStringLiteral("超期百分比"), QStringLiteral("超期租金价格百分比"), RadioButton3, RadioButton4, "RadioButton3",
          "RadioButton4", "GroupBox3");
    // A virtual call made while the base constructor runs never reaches this override, so the
    // initial mode is applied here once the radios exist.
    modeChanged(ButtonFlag());
}

void TfrmObjectType::getflag(const QVariantMap &row)
{
    // A missing flag reads as false and selects the percentage radio.
    const bool direct = row.value(QStringLiteral("isZuBai")).toBool();
    RadioButton1->setChecked(direct);
    RadioButton2->setChecked(!direct);
    const bool directOverdue = row.value(QStringLiteral("isChaoZuBai")).toBool();
    RadioButton3->setChecked(directOverdue);
    RadioButton4->setChecked(!directOverdue);
}

void TfrmObjectType::showRow(const QVariantMap &row)
{
    // The base class fills the fields first; an empty row, as when nothing is selected, leaves the
    // radios untouched.
    ui::ListEditor::showRow(row);
    // In editing mode the choice stays as shown, so a new row starts with the last choice.
    if (!ButtonFlag() && !row.isEmpty())
        getflag(row);
}

void TfrmObjectType::modeChanged(bool editing)
{
    // A radio is skipped while its pointer is still null, before the groups are built.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        if (r)
            r->setEnabled(editing);
}

std::optional<Refusal> TfrmObjectType::validate(const QMap<QString, QString> &texts) const
{
    // RadioButton1 and RadioButton3 checked mean a fixed amount for rent and overdue rent;
    // rowToWrite below passes the same values.
    return ReferenceLists::checkGoodsType({texts, RadioButton1->isChecked(), RadioButton3->isChecked()});
}

QVariantMap TfrmObjectType::rowToWrite(const QMap<QString, QString> &texts) const
{
    return ReferenceLists::goodsTypeRow({texts, RadioButton1->isChecked(), RadioButton3->isChecked()});
}

} // namespace lanxi::goods
