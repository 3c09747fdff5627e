#pragma once
// The texts a laid-out chart draws (title, axis names and ticks, bar values), as drawn: a text
// the chart had to cut shows cut here, and its box says where it sits in the chart.

#include <QChart>
#include <QGraphicsTextItem>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <algorithm>

namespace charttext {

struct Text {
    QString text;
    QRectF box; // in the chart's coordinates
};

inline void collect(const QChart *chart, const QGraphicsItem *item, QList<Text> &out)
{
    for (const QGraphicsItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (const auto *t = dynamic_cast<const QGraphicsTextItem *>(child)) {
            const QString text = t->toPlainText().trimmed();
            if (!text.isEmpty())
                out << Text{text, t->mapRectToItem(chart, t->boundingRect())};
        }
        collect(chart, child, out);
    }
}

inline QList<Text> texts(const QChart *chart)
{
    QList<Text> out;
    collect(chart, chart, out);
    return out;
}

// Every text drawn, sorted.
inline QStringList all(const QChart *chart)
{
    QStringList out;
    for (const Text &t : texts(chart))
        out << t.text;
    std::sort(out.begin(), out.end());
    return out;
}

// The value axis' tick labels (under the plot area), left to right.
inline QStringList ticks(const QChart *chart)
{
    QList<Text> under;
    for (const Text &t : texts(chart))
        if (t.box.top() >= chart->plotArea().bottom())
            under << t;
    std::sort(under.begin(), under.end(), [](const Text &a, const Text &b) { return a.box.left() < b.box.left(); });
    QStringList out;
    for (const Text &t : under)
        out << t.text;
    return out;
}

// The texts that stick out of the chart.
inline QStringList outside(const QChart *chart)
{
    const QRectF area(QPointF(0, 0), chart->size());
    QStringList out;
    for (const Text &t : texts(chart))
        if (!area.contains(t.box))
            out << t.text;
    return out;
}

} // namespace charttext
