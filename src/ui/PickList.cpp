/*
 * Builds the pick-list dialog: a DataGrid of the table above the 选择 and 取消 buttons. Each show made
 * by the program clears selected and reruns listQuery into the grid. Choosing sets selected from
 * whether the grid has a current row and then accepts or rejects. pickInto reads selected after
 * the modal run and copies the name column into an edit box.
 */
#include "ui/PickList.h"
#include "core/Db.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::ui {

PickList::PickList(Db &db, const PickListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setModal(true);
    resize(420, 380);

    m_grid = new DataGrid(db, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setAccessibleName(setup.caption);
    m_grid->setColumns(setup.columns);

    BitBtn1 = new QPushButton(QStringLiteral("选择"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_grid, 1);
    m_layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &PickList::chooseClick);
    connect(BitBtn2, &QPushButton::clicked, this, &PickList::cancelClick);
    // Activating a row goes through the same path as 选择.
    connect(m_grid, &DataGrid::rowActivated, this, &PickList::chooseClick);
}

void PickList::addAboveGrid(QWidget *widget)
{
    m_layout->insertWidget(0, widget);
}

QString PickList::selectedName() const
{
    return m_grid->currentValue(m_setup.nameColumn).toString();
}

GridQuery PickList::listQuery() const
{
    GridQuery q;
    q.sql = QStringLiteral("select * from %1").arg(Dialect::quote(m_setup.table));
    q.orderBy = m_setup.orderBy;
    return q;
}

void PickList::requery()
{
    guarded(this, [this] { m_grid->setQuery(listQuery()); });
}

void PickList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system keeps the current list and choice.
    if (event->spontaneous())
        return;
    // Cleared on each show, so closing by Escape, which rejects without cancelClick, leaves it
    // false.
    selected = false;
    requery();
    m_grid->setFocus();
}

void PickList::chooseClick()
{
    // Nothing to choose from an empty list: the caller's field stays as it is.
    selected = m_grid->currentRow() >= 0;
    if (selected)
        accept();
    else
        reject();
}

void PickList::cancelClick()
{
    selected = false;
    reject();
}

bool PickList::pickInto(PickList &list, QLineEdit *target, QWidget *next)
{
    // The dialog result is ignored; selected, set by chooseClick or cancelClick, decides what is
    // taken.
    ModalRunner::exec(list);
    const bool taken = list.selected;
    if (taken && target)
        target->setText(list.selectedName());
    if (next)
        next->setFocus();
    return taken;
}

} // namespace lanxi::ui
