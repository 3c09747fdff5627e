#pragma once
// The lines of a counter window, kept in ascending order of their goods number compared as
// text; a new line goes after the lines with the same number. Line types have a QString
// member `goodsNumber`.

#include "core/Money.h"

#include <QList>
#include <algorithm>
#include <functional>

namespace lanxi::counter {

// What a counter window does with its lines without knowing their type (F6 removes one).
class LineStore {
public:
    virtual ~LineStore() = default;
    virtual int size() const = 0;
    virtual void removeAt(int i) = 0;
    bool isIndex(int i) const { return i >= 0 && i < size(); }
};

template <class Line>
class LineList : public LineStore {
public:
    // Inserts the line at its place and returns its index.
    int insert(const Line &line)
    {
        const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), line,
                                         [](const Line &a, const Line &b) { return a.goodsNumber < b.goodsNumber; });
        const int index = int(at - m_lines.begin());
        m_lines.insert(index, line);
        return index;
    }
    void removeAt(int i) override { m_lines.removeAt(i); }
    void clear() { m_lines.clear(); }

    int size() const override { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const Line &at(int i) const { return m_lines.at(i); }
    Line &operator[](int i) { return m_lines[i]; }
    const QList<Line> &lines() const { return m_lines; }

    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }

    template <class Pred>
    bool any(Pred pred) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), pred);
    }

    // The sum of an amount over the lines: `amount` is a member (&Line::deposit) or a function
    // of a line; with `keep` (&Line::ticked, say) over the lines it keeps.
    template <class Amount>
    Money sum(Amount amount) const
    {
        return sum(amount, [](const Line &) { return true; });
    }
    template <class Amount, class Keep>
    Money sum(Amount amount, Keep keep) const
    {
        Money total;
        for (const Line &line : m_lines)
            if (std::invoke(keep, line))
                total += std::invoke(amount, line);
        return total;
    }

    // How many lines `keep` keeps (&Line::ticked, say).
    template <class Keep>
    int count(Keep keep) const
    {
        return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line &line) { return std::invoke(keep, line); }));
    }

private:
    QList<Line> m_lines;
};

} // namespace lanxi::counter
