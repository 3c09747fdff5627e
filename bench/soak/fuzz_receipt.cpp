// Fuzz target: the receipt formatter with any text from the database or the settings.

#include "devices/Receipt.h"
#include "devices/ReceiptFrame.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Up to 64 bytes decoded as UTF-8, so invalid sequences reach the formatter in their replaced
// form.
QString textFrom(FuzzedDataProvider &in)
{
    const std::string s = in.ConsumeRandomLengthString(64);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A text line never holds a byte below 0x20: no early line end, no printer command.
void checkTextLine(const QByteArray &line)
{
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    devices::Receipt r;
    r.text(textFrom(in));
    // Checks the last line of the receipt after text() has run.
    checkTextLine(r.lines().last());

    // Widths start at -2, so negative widths are tried; only a width of zero or more must give a
    // cell of exactly that many bytes.
    const int width = in.ConsumeIntegralInRange<int>(-2, 48);
    const QByteArray cell = devices::Receipt::fitColumn(textFrom(in), width);
    if (width >= 0 && cell.size() != width)
        std::abort();

    QStringList cells;
    QList<int> widths;
    const int columns = in.ConsumeIntegralInRange<int>(0, 5);
    for (int i = 0; i < columns; ++i) {
        cells << textFrom(in);
        // Widths may be -1 and are kept at the same count as the cells.
        widths << in.ConsumeIntegralInRange<int>(-1, 40);
    }
    r.columns(cells, widths);

    devices::ReceiptFrame f;
    f.title = textFrom(in);
    f.operation = textFrom(in);
    f.heading = textFrom(in);
    f.widths = widths;
    const int rows = in.ConsumeIntegralInRange<int>(0, 4);
    // Every row reuses the same cells, so each row has as many cells as widths has entries.
    for (int i = 0; i < rows; ++i)
        f.rows << cells;
    f.summary << textFrom(in) << textFrom(in);
    f.end1 = textFrom(in);
    f.end2 = textFrom(in);
    f.feedLines = in.ConsumeIntegralInRange<int>(-1, 5);
    r.append(f.receipt());
    (void)r.bytes();
    return 0;
}
