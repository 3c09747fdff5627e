/*
 * Shows a counter window's lines in a read-only, single-selection list built from column
 * descriptions, and reports item events as line indexes: a tick change in column 0, an activation,
 * and the one new or changed line that showLines finds by comparing its lines with those it showed
 * before. showLines clears the list and fills it again, so m_filling mutes tick reports during the
 * refill, and m_shown keeps the previous lines for the next comparison.
 */
#include "counter/CounterList.h"

#include <utility>

#include <QHeaderView>

namespace lanxi::counter {

CounterList::CounterList(const char *objectName, const QList<ListColumn> &columns, bool tickBoxes, QWidget *parent)
    : QTreeWidget(parent), m_tickBoxes(tickBoxes)
{
    setObjectName(QString::fromLatin1(objectName));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setColumnCount(int(columns.size()));
    QStringList titles;
    for (const ListColumn &c : columns)
        titles << c.title;
    setHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        setColumnHidden(i, columns[i].hidden);
    }
    header()->setSectionsMovable(false);
    // During a refill, lists without tick boxes and changes outside column 0 send nothing, so only
    // an operator's tick reaches tickChanged.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_filling || !m_tickBoxes || column != 0)
            return;
        emit tickChanged(indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { emit lineActivated(indexOfTopLevelItem(item)); });
}

void CounterList::showLines(const QList<QStringList> &lines, const QList<bool> &ticked)
{
    // The flag covers the whole refill, so any itemChanged the refill causes is not reported as an
    // operator's tick.
    m_filling = true;
    clear();
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < lines.size(); ++i) {
        auto *item = new QTreeWidgetItem(lines[i]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (m_tickBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        if (m_tickBoxes)
            item->setCheckState(0, ticked.value(i, true) ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    addTopLevelItems(items);
    m_filling = false;
    // No line is current after a refill, so currentLine() is -1 until the operator or
    // setCurrentLine picks one.
    setCurrentItem(nullptr);
    // A line added or changed: the one line that was not shown before. Lists filled at once
    // (a member's loans) are no such line.
    QList<QStringList> before = std::exchange(m_shown, lines);
    // Only a refill with the same count or one more line can hold a single new line. With 3 lines
    // before, 5 lines now or 2 lines now emit nothing.
    if (lines.size() > before.size() + 1 || lines.size() < before.size())
        return;
    for (int i = 0; i < lines.size(); ++i) {
        // Each shown line uses up one equal line of `before`, so duplicates are matched one for
        // one. Before [A, B], now [A, C]: A is used up, C has no match, and lineAdded(1) is
        // emitted. Identical lists emit nothing.
        if (!before.removeOne(lines[i])) {
            emit lineAdded(i);
            break;
        }
    }
}

QString CounterList::cellTitled(int line, const QStringList &titles) const
{
    QTreeWidgetItem *head = headerItem();
    // Titles are tried in the given order, and hidden columns count. With {"售价", "押金"}, the 售价
    // column wins even if 押金 comes first in the list.
    for (const QString &title : titles)
        for (int c = 0; c < columnCount(); ++c)
            if (head->text(c) == title)
                return cell(line, c);
    return {};
}

int CounterList::currentLine() const
{
    QTreeWidgetItem *item = currentItem();
    // A current item that is not selected counts as no line.
    return item && item->isSelected() ? indexOfTopLevelItem(item) : -1;
}

void CounterList::setCurrentLine(int line)
{
    // An index out of range, -1 included, clears the current line.
    if (QTreeWidgetItem *item = topLevelItem(line)) {
        setCurrentItem(item);
        item->setSelected(true);
    } else {
        setCurrentItem(nullptr);
    }
}

QString CounterList::cell(int line, int column) const
{
    QTreeWidgetItem *item = topLevelItem(line);
    return item ? item->text(column) : QString();
}

bool CounterList::isTicked(int line) const
{
    QTreeWidgetItem *item = topLevelItem(line);
    return item && item->checkState(0) == Qt::Checked;
}

} // namespace lanxi::counter
