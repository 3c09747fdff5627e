/*
 * Reads the first worksheet of an .xlsx or .xls file into a Sheet, choosing the reader by the
 * file's first eight bytes. Both readers pass cells one at a time to a SheetBuilder, which refuses
 * positions and sizes beyond the SheetLimits and keeps only non-empty cells. Its take() then sorts
 * and de-duplicates the cells if they came out of order, and sets the last row and column. The
 * .xlsx reader finds the first sheet's part through the workbook and its relationships, then loads
 * the shared strings. It then streams the sheet's XML through a ZipEntry that unpacks in chunks
 * and stops at partBytes. Every failure leaves as a Refusal carrying one of the reader's three
 * messages.
 */
#include "stock/SpreadsheetReader.h"

#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cmath>

namespace lanxi::stock {

namespace {

// Every unreadable or malformed input ends here, so callers get one kind of Refusal with the
// damaged-file text.
[[noreturn]] void damaged()
{
    throw Refusal(SpreadsheetReader::damagedMessage(), Refusal::Box::Warning);
}

// Thrown as soon as a declared or actual size passes a SheetLimits bound, before memory is taken
// for it.
[[noreturn]] void tooLarge()
{
    throw Refusal(SpreadsheetReader::tooLargeMessage(), Refusal::Box::Warning);
}

} // namespace

// Gathers the cells of a worksheet within its limits.
class SheetBuilder {
public:
    explicit SheetBuilder(const SheetLimits &limits) : m_limits(limits) {}

    // Row and column from 0; a position outside the limits is refused even for an empty cell.
    void set(qint64 row, qint64 column, QVariant value)
    {
        // A negative position can only come from a broken reference and counts as damage; a
        // position at or past a limit counts as too large.
        if (row < 0 || column < 0)
            damaged();
        if (row >= m_limits.rows || column >= m_limits.columns)
            tooLarge();
        // Empty cells and empty strings are dropped here, so only cells with content count against
        // limits.cells.
        if (!value.isValid())
            return;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (text.isEmpty())
                return;
            if (text.size() > m_limits.cellText)
                tooLarge();
        }
        // The count is checked before the append, so at most limits.cells cells are kept: with
        // cells = 2, the third non-empty cell throws.
        if (m_sheet.m_cells.size() >= m_limits.cells)
            tooLarge();
        Sheet::Cell cell{int(row), int(column), std::move(value)};
        // A well-formed file gives cells strictly by row, then column. A cell not after the
        // previous one, such as (3,1) after (3,4) or (3,4) twice, marks the sheet for sorting in
        // take().
        if (!m_sheet.m_cells.isEmpty() && !before(m_sheet.m_cells.last(), cell))
            m_unordered = true;
        m_sheet.m_cells.append(std::move(cell));
    }
    const SheetLimits &limits() const { return m_limits; }

    // Call once, after the last set(): the sheet is moved out, so the builder is left empty.
    Sheet take()
    {
        auto &cells = m_sheet.m_cells;
        if (cells.isEmpty())
            throw Refusal(SpreadsheetReader::emptyMessage(), Refusal::Box::Warning);
        if (m_unordered) {
            // Rows or cells out of order, or a cell named twice: the last one named counts.
            std::stable_sort(cells.begin(), cells.end(), before);
            // kept is the write index. Once the cells are sorted, a cell not after the last kept
            // one has the same position, so it overwrites that one instead of taking a new slot.
            qsizetype kept = 0;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                if (kept > 0 && !before(cells[kept - 1], cells[i]))
                    cells[kept - 1] = std::move(cells[i]);
                else
                    cells[kept++] = std::move(cells[i]);
            }
            cells.resize(kept);
        }
        // Drops the spare capacity left by appending and compaction.
        cells.squeeze();
        // The cells are sorted, so the last one has the highest row. Counting from 1, a last cell
        // in row index 4 gives lastRow 5. Columns are not ordered across rows, so their maximum
        // needs the scan.
        m_sheet.m_lastRow = cells.last().row + 1;
        for (const Sheet::Cell &c : cells)
            m_sheet.m_lastColumn = std::max(m_sheet.m_lastColumn, c.column + 1);
        return std::move(m_sheet);
    }

private:
    // A strict row-then-column order; equal positions are neither before nor after each other,
    // which is how duplicates are found.
    static bool before(const Sheet::Cell &a, const Sheet::Cell &b)
    {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    }

    SheetLimits m_limits;
    Sheet m_sheet;
    bool m_unordered = false;
};

namespace {

// --- .xls --------------------------------------------------------------------------------

Sheet readXls(const QString &path, const SheetLimits &limits)
{
    // Closer holds a reference to the handle, so whatever freexl_open produced is closed even when
    // damaged() or tooLarge() throws further down.
    const void *handle = nullptr;
    const QByteArray file = QFile::encodeName(path);
    struct Closer {
        const void *&h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    if (freexl_open(file.constData(), &handle) != FREEXL_OK)
        damaged();
    unsigned int sheets = 0;
    // Only worksheet 0 is read; a workbook that reports no sheets is damaged.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        damaged();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        damaged();
    // The declared dimensions are checked before the cell loop, so an oversized sheet is refused
    // without reading any cell.
    if (rows > unsigned(limits.rows) || columns > limits.columns)
        tooLarge();
    SheetBuilder sheet(limits);
    // Every position within the dimensions is asked for, blanks included; set() drops the empty
    // ones.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                damaged();
            switch (cell.type) {
            // Integers are stored as doubles, like .xlsx numbers, so cellText prints both kinds
            // the same way.
            case FREEXL_CELL_INT:
                sheet.set(r, c, double(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                sheet.set(r, c, cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Dates and times come from freexl as text and stay text.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                sheet.set(r, c, QString::fromUtf8(cell.value.text_value));
                break;
            // Any other cell type is left out and reads back as an empty cell.
            default:
                break;
            }
        }
    }
    return sheet.take();
}

// --- .xlsx -------------------------------------------------------------------------------

// The open entry of a zip file, unpacked in chunks as it is read; reading past `limit` bytes
// fails and marks the entry too large.
class ZipEntry : public QIODevice {
public:
    // Opened unbuffered, so every read goes straight to readData and each chunk is counted against
    // the limit.
    ZipEntry(unzFile file, qint64 limit) : m_file(file), m_limit(limit) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    bool tooLarge() const { return m_tooLarge; }

    // Reads what is left (for the checksum) and closes the entry; false when it is broken.
    bool finish()
    {
        // Draining the rest lets minizip check the entry as a whole when unzCloseCurrentFile
        // closes it. The 64 KiB scratch buffer lives on the stack.
        char scratch[65536];
        while (!m_failed && readData(scratch, sizeof scratch) > 0) {
        }
        close();
        return unzCloseCurrentFile(m_file) == UNZ_OK && !m_failed;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failed)
            return -1;
        // At most 1 MiB is asked for per call, which keeps the length within the unsigned argument
        // minizip takes.
        const int n = unzReadCurrentFile(m_file, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        // The limit is checked after a chunk is counted. With a 64 MiB limit, the read that brings
        // the total to one byte past it fails as too large.
        m_read += n;
        if (m_read > m_limit) {
            m_failed = m_tooLarge = true;
            return -1;
        }
        return n;
    }
    // The entry is read-only; any write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_file;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_failed = false;
    bool m_tooLarge = false;
};

class Zip {
public:
    // unzOpen64 gives null when the file is no zip; readXlsx checks isOpen() before any other
    // call.
    Zip(const QString &path, qint64 partLimit)
        : m_file(unzOpen64(QFile::encodeName(path).constData())), m_partLimit(partLimit)
    {
    }
    ~Zip()
    {
        if (m_file)
            unzClose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    // Locating an entry also makes it the current one, which parse() relies on for the info and
    // open calls that follow.
    bool has(const QString &name) { return unzLocateFile(m_file, name.toUtf8().constData(), 0) == UNZ_OK; }

    // Runs `reader` over the XML of the entry, unpacked as it reads. A missing, broken or
    // malformed entry is a damaged file; one that declares or unpacks to more than the limit is
    // refused as too large.
    template <class Reader>
    void parse(const QString &name, Reader &&reader)
    {
        if (!has(name))
            damaged();
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            damaged();
        // The declared size is checked first; the ZipEntry limit still stops an entry that unpacks
        // to more than it declares.
        if (info.uncompressed_size > quint64(m_partLimit))
            tooLarge();
        if (unzOpenCurrentFile(m_file) != UNZ_OK)
            damaged();
        ZipEntry entry(m_file, m_partLimit);
        QXmlStreamReader xml(&entry);
        // A reader that refuses because its input was cut at the limit is reported as too large
        // rather than damaged.
        try {
            reader(xml);
        } catch (const Refusal &) {
            if (entry.tooLarge())
                tooLarge(); // the parser saw the part cut at the limit
            throw;
        }
        // The reader may stop early, as firstSheetPath does, so the rest is drained here. The
        // limit is tested before damage, so a part cut at the limit gets the too-large message
        // even though the XML then has an error.
        const bool whole = entry.finish();
        if (entry.tooLarge())
            tooLarge();
        if (!whole || xml.hasError())
            damaged();
    }

private:
    unzFile m_file;
    qint64 m_partLimit;
};

// The path inside the package of the workbook's first worksheet.
QString firstSheetPath(Zip &zip)
{
    QString relation;
    zip.parse(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader &xml) {
        // Stops at the first <sheet> that has an attribute named id with the prefix r.
        while (!xml.atEnd() && relation.isEmpty()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r"))
                    relation = a.value().toString();
        }
    });
    // Without a relation id or a relationships part, the usual first-sheet path is assumed.
    if (relation.isEmpty() || !zip.has(QStringLiteral("xl/_rels/workbook.xml.rels")))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString path;
    zip.parse(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader &xml) {
        while (!xml.atEnd() && path.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("Id")) == relation) {
                const QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A Target that starts with '/' is taken from the package root; any other is
                // relative to xl/: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
                path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
    });
    return path.isEmpty() ? QStringLiteral("xl/worksheets/sheet1.xml") : path;
}

// The text of an <si> or <is> element: its <t> pieces, rich runs included, phonetic hints left
// out; longer than a cell holds is refused.
QString stringItem(QXmlStreamReader &xml, const SheetLimits &limits)
{
    QString text;
    // Called with the reader on the <si> or <is> start tag; depth counts open elements and ends
    // the loop at the matching end tag.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // skipCurrentElement also consumes </rPh>, so depth stays as it was.
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
            // readElementText consumes through </t>, so the increment above is undone here. The
            // length is checked after each piece, so a string split into many runs is bounded by
            // its total.
            if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (text.size() > limits.cellText)
                    tooLarge();
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList sharedStrings(Zip &zip, const SheetLimits &limits)
{
    QStringList strings;
    // With no shared strings part, any cell of type "s" later refuses as damaged, since every
    // index is out of range.
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    zip.parse(QStringLiteral("xl/sharedStrings.xml"), [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("sst")) {
                // The count the file declares is a hint, never more than a sheet may hold.
                const qint64 count = xml.attributes().value(QLatin1String("uniqueCount")).toLongLong();
                // Capping the reserve at limits.cells means a huge declared uniqueCount cannot
                // force a large allocation.
                if (count > 0)
                    strings.reserve(qsizetype(std::min(count, limits.cells)));
            } else if (xml.name() == QLatin1String("si")) {
                // More shared strings than a sheet may hold cells is refused.
                if (strings.size() >= limits.cells)
                    tooLarge();
                strings << stringItem(xml, limits);
            }
        }
    });
    return strings;
}

// A row number of the file ("12"), from 1: -1 when it is not a number; numbers beyond any sheet
// are cut to one past the limit.
qint64 rowNumber(QStringView digits, const SheetLimits &limits)
{
    if (digits.isEmpty())
        return -1;
    qint64 n = 0;
    for (QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
        // Clamping each step to rows + 1 keeps n from overflowing on long digit runs. With rows =
        // 1048576, "99999999999999999999" gives 1048577, which the caller refuses as too large.
        n = std::min<qint64>(n * 10 + (ch.unicode() - '0'), qint64(limits.rows) + 1);
    }
    return n;
}

// A cell reference "BC12": its column (from 0, 54 here) and its row (from 0, 11 here; -1 when the
// reference names no row). Positions beyond the limits are cut to one past them.
bool cellReference(QStringView ref, const SheetLimits &limits, qint64 &column, qint64 &row)
{
    qint64 c = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t u = ref.at(i).unicode();
        int letter = 0;
        // Letters are read case-insensitively as base-26 digits from 1: "BC" is 2 × 26 + 3 = 55,
        // so column 54.
        if (u >= 'A' && u <= 'Z')
            letter = u - 'A' + 1;
        else if (u >= 'a' && u <= 'z')
            letter = u - 'a' + 1;
        else
            break;
        // The clamp makes an overlong column come out as limits.columns, which set() refuses as
        // too large.
        c = std::min<qint64>(c * 26 + letter, qint64(limits.columns) + 1);
    }
    // A reference without leading letters names no column and is rejected.
    if (i == 0)
        return false;
    column = c - 1;
    row = -1;
    // Letters alone name a column only; row stays -1 and the caller keeps its current row.
    if (i == ref.size())
        return true;
    const qint64 r = rowNumber(ref.mid(i), limits);
    // Trailing characters that are not digits, or row 0, reject the reference.
    if (r <= 0)
        return false;
    row = r - 1;
    return true;
}

Sheet readXlsx(const QString &path, const SheetLimits &limits)
{
    Zip zip(path, limits.partBytes);
    if (!zip.isOpen())
        damaged();
    // The shared strings are read whole before the sheet, since its cells refer to them by index.
    const QStringList strings = sharedStrings(zip, limits);
    SheetBuilder sheet(limits);
    zip.parse(firstSheetPath(zip), [&](QXmlStreamReader &xml) {
        // Both start at -1, so the first row or cell without a number becomes index 0.
        qint64 row = -1;
        qint64 column = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                // A row without an r attribute follows the previous one.
                if (r.isEmpty()) {
                    ++row;
                } else {
                    const qint64 n = rowNumber(r, limits);
                    if (n <= 0)
                        damaged();
                    row = n - 1;
                }
                // rowNumber can return rows + 1, so the row is checked against the limit here.
                if (row >= limits.rows)
                    tooLarge();
                // Columns without references count again from the start of each row.
                column = -1;
            } else if (name == QLatin1String("c")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView ref = attributes.value(QLatin1String("r"));
                // A cell without r takes the next column. One whose reference names a row also
                // moves the current row to it.
                if (ref.isEmpty()) {
                    ++column;
                } else {
                    qint64 refRow = -1;
                    if (!cellReference(ref, limits, column, refRow))
                        damaged();
                    if (refRow >= 0)
                        row = refRow;
                }
                // A cell before any <row> whose reference names no row has no position and is
                // damaged.
                if (row < 0)
                    damaged();
                const QStringView type = attributes.value(QLatin1String("t"));
                QVariant value;
                // The cell's children: <v> (a value or shared-string index), <is> (inline text), <f>.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == QLatin1String("v")) {
                        const QString v = xml.readElementText();
                        // Type "s": <v> is an index into the shared strings; one that is not a
                        // number or is out of range is damaged.
                        if (type == QLatin1String("s")) {
                            bool ok = false;
                            const int i = v.toInt(&ok);
                            if (!ok || i < 0 || i >= strings.size())
                                damaged();
                            value = strings.at(i);
                        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                            value = v;
                        } else if (type == QLatin1String("b")) {
                            // A boolean is true only for "1"; any other text is false.
                            value = v.trimmed() == QLatin1String("1");
                        } else {
                            // Any other type is taken as a number; text that does not parse is
                            // kept as text rather than refused.
                            bool ok = false;
                            const double d = v.toDouble(&ok);
                            value = ok ? QVariant(d) : QVariant(v);
                        }
                    } else if (xml.name() == QLatin1String("is")) {
                        value = stringItem(xml, limits);
                    } else {
                        // <f> and any other child are skipped whole, so formula text never becomes
                        // the value; the loop ends at </c>.
                        xml.skipCurrentElement();
                    }
                }
                // Every <c> reaches set(), even one without a value, so its position is still
                // checked against the limits.
                sheet.set(row, column, std::move(value));
            }
        }
    });
    return sheet.take();
}

} // namespace

QVector<QVariant> Sheet::row(int index) const
{
    // The binary search relies on m_cells being sorted by row, and finds the row's first cell.
    const auto first = std::lower_bound(m_cells.cbegin(), m_cells.cend(), index,
                                        [](const Cell &c, int r) { return c.row < r; });
    auto end = first;
    while (end != m_cells.cend() && end->row == index)
        ++end;
    QVector<QVariant> cells;
    if (first == end)
        return cells;
    // The row is as wide as its last cell's column + 1, with gaps left as invalid QVariants: cells
    // in columns 0 and 3 give width 4.
    cells.resize((end - 1)->column + 1);
    for (auto it = first; it != end; ++it)
        cells[it->column] = it->value;
    return cells;
}

QStringList Sheet::heads() const
{
    QStringList out;
    if (m_cells.isEmpty())
        return out;
    // Row 0 is padded to m_lastColumn, so every column has a head, empty where row 0 has no cell.
    const QVector<QVariant> cells = row(0);
    for (int c = 0; c < m_lastColumn; ++c)
        out << (c < cells.size() ? cellText(cells.at(c)).trimmed() : QString());
    return out;
}

Sheet SpreadsheetReader::read(const QString &path, const SheetLimits &limits)
{
    // Only the first eight bytes are read to choose the reader; the file is closed before that
    // reader opens it again by its path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        damaged();
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return readXlsx(path, limits);
    if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return readXls(path, limits);
    // A file with no bytes gets the empty message; any other unknown start is damaged.
    if (magic.isEmpty())
        throw Refusal(emptyMessage(), Refusal::Box::Warning);
    damaged();
}

QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // Whole numbers below 1e15 print as integers (12.0 gives "12"). The bound keeps the qint64
        // conversion in range. Other values use 15 significant digits (0.1 gives "0.1").
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        // Strings, and any type not handled above, go through QVariant's own conversion to text.
        return cell.toString();
    }
}

} // namespace lanxi::stock
