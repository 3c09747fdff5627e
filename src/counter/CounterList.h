#pragma once
// The list of a counter window: one read-only line per goods row, columns with their titles
// (some hidden), optionally a tick box in front of each line. The window keeps the lines and
// shows them again after every change.

#include <QList>
#include <QStringList>
#include <QTreeWidget>

namespace lanxi::counter {

struct ListColumn {
    QString title;
    int width = 80;
    bool hidden = false;
};

class CounterList : public QTreeWidget {
    Q_OBJECT
public:
    CounterList(const char *objectName, const QList<ListColumn> &columns, bool tickBoxes, QWidget *parent = nullptr);

    // Shows these lines (cells in column order), with no line current. `ticked` gives the tick
    // of each line when the list has tick boxes.
    void showLines(const QList<QStringList> &lines, const QList<bool> &ticked = {});

    int lineCount() const { return topLevelItemCount(); }
    // The current line, -1 when none.
    int currentLine() const;
    void setCurrentLine(int line);
    QString cell(int line, int column) const;
    bool isTicked(int line) const;
    // The cell of the first column with one of these titles; empty when none.
    QString cellTitled(int line, const QStringList &titles) const;

signals:
    // The operator ticked or unticked a line.
    void tickChanged(int line, bool ticked);
    // A line was double-clicked (or Enter pressed on it).
    void lineActivated(int line);
    // showLines() shows one line that was not there before (a new goods line, a changed
    // quantity), with at most one line more than before.
    void lineAdded(int line);

private:
    bool m_tickBoxes;
    bool m_filling = false;
    QList<QStringList> m_shown;
};

} // namespace lanxi::counter
