#pragma once
// A range of episodes typed at a counter: the goods number of the series and the numbers
// "从" … "到"; episode e is the copy numbered "<number>-<e>".

#include <QString>

namespace lanxi::counter {

class SeriesRange {
public:
    // Refuses a blank bound ("请输入集数或套数！") and a bound that is not a whole number
    // (Refusal::notANumber). The goods number is taken trimmed.
    static SeriesRange parse(const QString &goodsNumber, const QString &first, const QString &last);

    // The number of episodes; 0 when the last is below the first.
    qint64 size() const;
    // The goods number of the i-th episode, 0 <= i < size().
    QString at(qint64 i) const;

private:
    QString m_number;
    qint64 m_first = 0;
    qint64 m_last = -1;
};

} // namespace lanxi::counter
