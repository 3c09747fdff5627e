// Fuzz target: Money parsing, reading database values, text and arithmetic at the limits.

#include "core/Money.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// MoneyRangeError is the expected refusal of out-of-range input; any other exception escapes and
// stops the fuzzer.
template <typename F>
void mayRefuse(F f)
{
    try {
        f();
    } catch (const MoneyRangeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    mayRefuse([&] { Money::fromVariant(QVariant(text)); });
    mayRefuse([&] { Money::fromVariant(QVariant(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))); });
    // The first 8 bytes are read both as a double and as an int64, so each constructor meets
    // extreme values such as NaN or the smallest int64.
    if (size >= 8) {
        double d;
        std::int64_t i;
        std::memcpy(&d, data, 8);
        std::memcpy(&i, data, 8);
        mayRefuse([&] { Money::fromVariant(QVariant(d)); });
        mayRefuse([&] { Money::fromVariant(QVariant(qlonglong(i))); });
        mayRefuse([&] { Money::fromVariant(QVariant(qulonglong(i))); });
        mayRefuse([&] { Money::fromUnits(i); });
        mayRefuse([&] { Money::fromYuan(i); });
    }

    const auto m = Money::parse(text);
    if (!m)
        return 0;
    // A parsed amount must stay within maxUnits on either side.
    if (m->units() > Money::maxUnits || m->units() < -Money::maxUnits)
        std::abort();
    // Every text of an amount reads back as the amount (rounded where it was rounded).
    if (Money::parse(m->plainText()) != m || Money::parse(m->toDecimalText()) != m)
        std::abort();
    // Decimals from -1 to 5, a negative count included; each shown text must parse back as the
    // amount rounded to that many places, guarded because rounding can step out of range.
    for (int decimals = -1; decimals <= 5; ++decimals) {
        const QString shown = m->toString(decimals);
        mayRefuse([&] {
            if (Money::parse(shown) != m->rounded(decimals))
                std::abort();
        });
    }
    std::int64_t n = 0;
    // Takes up to the first 8 bytes; with fewer bytes the rest of n stays zero.
    std::memcpy(&n, data, std::min<std::size_t>(size, sizeof n));
    mayRefuse([&] { (void)(*m + *m); });
    mayRefuse([&] { (void)(*m - -*m); });
    mayRefuse([&] {
        Money a = *m;
        a += *m;
        a -= Money::largest();
    });
    mayRefuse([&] { (void)m->times(*m); });
    mayRefuse([&] { (void)m->times(n); });
    // Division by zero is not tried.
    if (n != 0)
        mayRefuse([&] { (void)m->dividedBy(n); });
    return 0;
}
