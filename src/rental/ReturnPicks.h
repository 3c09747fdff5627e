#pragma once
// Which lines of a return list the cashier chose and which a lookup only listed along with
// them. A lookup lists its lines ticked, so that a return without any scan takes them all. Once
// the cashier starts picking copies (scanning them one by one), the ticks follow the picks: the
// lines still ticked only because a lookup listed them are unticked, and lines listed later
// along with a scanned copy come in unticked. Ticking by hand, F8 and F9 count as choosing.
//
// Basket is a LineList of lines with `int mainid` and `bool ticked`.

#include <QSet>
#include <utility>

namespace lanxi::rental {

template <class Basket>
class ReturnPicks {
public:
    // A new list: cleared, or replaced by a lookup.
    void reset()
    {
        m_listedOnly.clear();
        m_picking = false;
    }

    // The line was listed by a lookup without being chosen: ticked, unless copies are being
    // picked.
    void listed(Basket &basket, int mainid)
    {
        m_listedOnly.insert(mainid);
        setTick(basket, mainid, !m_picking);
    }

    // The cashier set this line's tick, or every line's.
    void chosen(int mainid) { m_listedOnly.remove(mainid); }
    void allChosen() { m_listedOnly.clear(); }

    bool isListedOnly(int mainid) const { return m_listedOnly.contains(mainid); }
    bool picking() const { return m_picking; }

    // From now on only the lines chosen are ticked.
    void startPicking(Basket &basket)
    {
        for (const int mainid : std::as_const(m_listedOnly))
            setTick(basket, mainid, false);
        m_listedOnly.clear();
        m_picking = true;
    }

    // A listed copy was scanned: when a lookup had only listed it, picking starts; it is ticked.
    void scanned(Basket &basket, int mainid)
    {
        if (m_listedOnly.contains(mainid))
            startPicking(basket);
        setTick(basket, mainid, true);
    }

private:
    static void setTick(Basket &basket, int mainid, bool on)
    {
        for (int i = 0; i < basket.size(); ++i)
            if (basket.at(i).mainid == mainid)
                basket[i].ticked = on;
    }

    QSet<int> m_listedOnly;
    bool m_picking = false;
};

} // namespace lanxi::rental
