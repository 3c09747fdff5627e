#include "stock/SpreadsheetReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>

#include <cmath>
#include <memory>

namespace stock {

namespace {

[[noreturn]] void damaged()
{
    throw Refusal(SpreadsheetReader::damagedMessage(), Refusal::Box::Warning);
}

// Cells by (row, column), both from 0, cut to the last used row and column.
class Grid {
public:
    void set(int row, int column, QVariant value)
    {
        if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return;
        if (row >= m_rows.size())
            m_rows.resize(row + 1);
        auto &cells = m_rows[row];
        if (column >= cells.size())
            cells.resize(column + 1);
        cells[column] = std::move(value);
        m_lastColumn = std::max(m_lastColumn, column + 1);
    }
    Sheet take()
    {
        Sheet sheet;
        if (m_lastColumn == 0)
            throw Refusal(SpreadsheetReader::emptyMessage(), Refusal::Box::Warning);
        for (auto &cells : m_rows)
            cells.resize(m_lastColumn);
        sheet.rows = std::move(m_rows);
        return sheet;
    }
    void reserve(int rows) { m_rows.reserve(rows); }

private:
    QVector<QVector<QVariant>> m_rows;
    int m_lastColumn = 0;
};

// --- .xls --------------------------------------------------------------------------------

Sheet readXls(const QString &path)
{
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
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        damaged();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        damaged();
    Grid grid;
    grid.reserve(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                damaged();
            switch (cell.type) {
            case FREEXL_CELL_INT:
                grid.set(int(r), c, double(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                grid.set(int(r), c, cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                grid.set(int(r), c, QString::fromUtf8(cell.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    return grid.take();
}

// --- .xlsx -------------------------------------------------------------------------------

class Zip {
public:
    explicit Zip(const QString &path) : m_file(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip()
    {
        if (m_file)
            unzClose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    bool has(const QString &name) { return unzLocateFile(m_file, name.toUtf8().constData(), 0) == UNZ_OK; }
    // The entry's bytes; a missing or broken entry is a damaged file.
    QByteArray read(const QString &name)
    {
        if (!has(name) || unzOpenCurrentFile(m_file) != UNZ_OK)
            damaged();
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(m_file, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        QByteArray data;
        data.reserve(qsizetype(std::min<quint64>(info.uncompressed_size, 1u << 30)));
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_file, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        const int closed = unzCloseCurrentFile(m_file);
        if (n < 0 || closed != UNZ_OK)
            damaged();
        return data;
    }

private:
    unzFile m_file;
};

void checkXml(const QXmlStreamReader &xml)
{
    if (xml.hasError())
        damaged();
}

// The path inside the package of the workbook's first worksheet.
QString firstSheetPath(Zip &zip)
{
    QString relation;
    {
        QXmlStreamReader xml(zip.read(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd() && relation.isEmpty()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r"))
                    relation = a.value().toString();
        }
        if (relation.isEmpty())
            checkXml(xml);
    }
    if (!relation.isEmpty() && zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("Id")) == relation) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                if (target.startsWith(QLatin1Char('/')))
                    return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
        checkXml(xml);
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// The text of an <si> or <is> element: its <t> pieces, rich runs included, phonetic hints left out.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
            if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList sharedStrings(Zip &zip)
{
    QStringList strings;
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    QXmlStreamReader xml(zip.read(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("sst")) {
                const int count = xml.attributes().value(QLatin1String("uniqueCount")).toInt();
                if (count > 0)
                    strings.reserve(count);
            } else if (xml.name() == QLatin1String("si")) {
                strings << stringItem(xml);
            }
        }
    }
    checkXml(xml);
    return strings;
}

// "BC12" -> column 54 (from 0); -1 when the reference has no letters.
int columnOf(QStringView ref)
{
    int column = 0;
    int letters = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.unicode();
        if (u >= 'A' && u <= 'Z')
            column = column * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z')
            column = column * 26 + (u - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

Sheet readXlsx(const QString &path)
{
    Zip zip(path);
    if (!zip.isOpen())
        damaged();
    const QStringList strings = sharedStrings(zip);
    const QByteArray data = zip.read(firstSheetPath(zip));
    QXmlStreamReader xml(data);
    Grid grid;
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
        } else if (name == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView ref = attributes.value(QLatin1String("r"));
            const int c = ref.isEmpty() ? column + 1 : columnOf(ref);
            if (c < 0 || row < 0)
                damaged();
            column = c;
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
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const int i = v.toInt(&ok);
                        if (!ok || i < 0 || i >= strings.size())
                            damaged();
                        value = strings.at(i);
                    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                        value = v;
                    } else if (type == QLatin1String("b")) {
                        value = v.trimmed() == QLatin1String("1");
                    } else {
                        bool ok = false;
                        const double d = v.toDouble(&ok);
                        value = ok ? QVariant(d) : QVariant(v);
                    }
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
            grid.set(row, column, std::move(value));
        }
    }
    checkXml(xml);
    return grid.take();
}

} // namespace

QStringList Sheet::heads() const
{
    QStringList out;
    if (rows.isEmpty())
        return out;
    for (const QVariant &cell : rows.first())
        out << cellText(cell).trimmed();
    return out;
}

Sheet SpreadsheetReader::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        damaged();
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return readXlsx(path);
    if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return readXls(path);
    if (magic.isEmpty())
        throw Refusal(emptyMessage(), Refusal::Box::Warning);
    damaged();
}

QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return cell.toString();
    }
}

} // namespace stock
