/*
 * Publisher pick-list with a search box above the grid. Every text change reruns the query, and
 * listQuery builds that query from ReferenceLists::publishers with the current text. A show from
 * code empties the box before the base class shows the list.
 */
#include "goods/TfrmSelectCbs.h"
#include "core/Db.h"
#include "goods/ReferenceLists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace lanxi::goods {

namespace {

ui::PickListSetup listSetup()
{
    ui::PickListSetup s;
    s.objectName = QStringLiteral("frmSelectCbs");
    s.caption = QStringLiteral("选择出版社");
    s.table = QStringLiteral("出版社");
    s.nameColumn = QStringLiteral("出版社名称");
    s.orderBy = QStringLiteral(R"("出版社名称")");
    s.columns = {{QStringLiteral("出版社名称"), QStringLiteral("出版社名")}, {QStringLiteral("出版地")}};
    return s;
}

} // namespace

TfrmSelectCbs::TfrmSelectCbs(Db &db, QWidget *parent) : ui::PickList(db, listSetup(), parent)
{
    auto *search = new QWidget(this);
    Edit1 = new QLineEdit(search);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *label = new QLabel(QStringLiteral("按出版社名查询："), search);
    label->setBuddy(Edit1);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(Edit1, 1);
    addAboveGrid(search);
    // textChanged also fires on clear() and setText, which is why showEvent blocks it.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { requery(); });
}

GridQuery TfrmSelectCbs::listQuery() const
{
    // With no search box the text counts as empty, which lists every publisher.
    return ReferenceLists::publishers(grid()->model()->db().dialect(), Edit1 ? Edit1->text() : QString());
}

void TfrmSelectCbs::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // Emptying the box lists every publisher again (the base class reruns the query).
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
    }
    ui::PickList::showEvent(event);
}

} // namespace lanxi::goods
