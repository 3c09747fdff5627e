/*
 * Edits the 会员升级 table, whose rows hold a type before, a type after and an amount threshold, using
 * the generic ListEditor. ListEditor supplies the grid, the modes and the writing. This class adds
 * two editable type combos and an amount box, and refills the combos with member type names on
 * each program-triggered show. It passes row checking and building to MemberSettings.
 */
#include "members/Tfrmhysj.h"
#include "core/AppContext.h"
#include "members/MemberSettings.h"
#include "core/NameLists.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QWidget>

namespace lanxi::members {

namespace {

ui::ListEditorSetup upgradeSetup()
{
    ui::ListEditorSetup s;
    s.objectName = QStringLiteral("frmhysj");
    s.caption = QStringLiteral("会员升级设置");
    s.table = QStringLiteral("会员升级");
    s.orderBy = MemberSettings::upgradeRuleOrder();
    s.gridColumns = {{QStringLiteral("升级前类型")}, {QStringLiteral("升级后类型")}, {QStringLiteral("金额标准")}};
    s.nameColumn = QStringLiteral("升级前类型");
    // Adding a row puts focus on the amount box.
    s.addFocus = QStringLiteral("金额标准");
    return s;
}

QComboBox *typeBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Editable with NoInsert: the typed text stays in the line edit, which the list reads, but is
    // not added to the dropdown.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

Tfrmhysj::Tfrmhysj(AppContext &ctx, QWidget *parent) : ui::ListEditor(ctx, upgradeSetup(), parent)
{
    auto *editors = new QWidget;
    DBComboBox1 = typeBox(editors, "DBComboBox1");
    DBComboBox2 = typeBox(editors, "DBComboBox2");
    DBEdit1 = new QLineEdit(editors);
    auto *grid = new QGridLayout(editors);
    grid->setContentsMargins(0, 0, 0, 0);
    ui::addRow(grid, 0, QStringLiteral("可从类型："), DBComboBox1);
    ui::addRow(grid, 1, QStringLiteral("升级到："), DBComboBox2);
    ui::addRow(grid, 2, QStringLiteral("会员消费满："), DBEdit1, QStringLiteral("元后"));
    addEditWidget(editors);
    // The boxes are filled, cleared, enabled and checked with the list's other fields.
    registerField(QStringLiteral("升级前类型"), DBComboBox1->lineEdit());
    registerField(QStringLiteral("升级后类型"), DBComboBox2->lineEdit());
    registerField(QStringLiteral("金额标准"), DBEdit1);
    // Brings the combos into step with the list's current mode from the start.
    modeChanged(ButtonFlag());
}

void Tfrmhysj::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        QStringList types;
        // On a database error the combos end up empty rather than the window failing to open.
        try {
            types = NameLists::names(context().db(), NameLists::NameList::MemberTypes);
        } catch (const DbError &) {
            // The list shows the database's message when it reads its rows.
        }
        for (QComboBox *box : {DBComboBox1, DBComboBox2}) {
            // Clearing first keeps repeated shows from listing each name twice.
            box->clear();
            box->addItems(types);
        }
    }
    // The base show runs after the combos are filled.
    ui::ListEditor::showEvent(event);
}

void Tfrmhysj::modeChanged(bool editing)
{
    for (QComboBox *box : {DBComboBox1, DBComboBox2})
        if (box)
            box->setEnabled(editing);
}

std::optional<Refusal> Tfrmhysj::validate(const QMap<QString, QString> &texts) const
{
    return MemberSettings::checkUpgradeRule(texts);
}

QVariantMap Tfrmhysj::rowToWrite(const QMap<QString, QString> &texts) const
{
    return MemberSettings::upgradeRuleRow(texts);
}

} // namespace lanxi::members
