#include "core/Profile.h"
#include "core/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lanxi { inline namespace core {

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

// The text in GBK; nullopt when GBK cannot hold all of it (it would come back altered).
std::optional<QByteArray> encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLocal8Bit();
    if (decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

// The first character of the text that GBK cannot encode; nullopt when it can encode them all.
std::optional<QString> notInGbk(const QString &text)
{
    if (encode(text))
        return std::nullopt;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!encode(character))
            return character;
    }
    return QString();
}

// The file's lines as stored, without their line ends. GBK never uses the bytes of CR and LF
// inside a character, so the lines split as bytes.
QByteArrayList readRawLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QByteArrayList lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readLines(const QString &path)
{
    QStringList lines;
    for (const QByteArray &line : readRawLines(path))
        lines << decode(line);
    return lines;
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The section name of a "[name]" line, or nullopt.
std::optional<QString> sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int end = t.indexOf(QLatin1Char(']'));
    if (end < 0)
        return std::nullopt;
    return t.mid(1, end - 1).trimmed();
}

// Splits "key=value"; false for lines without '='.
bool splitEntry(const QString &line, QString &key, QString &value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || isComment(line.trimmed()))
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                              || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return !key.isEmpty();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A read strips blanks around a value and one pair of quotes enclosing it.
bool readAltersValue(const QString &value)
{
    if (value != value.trimmed())
        return true;
    return value.size() >= 2
           && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
               || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))));
}

// Why the file cannot take the entry as given (it would change its lines, sections or other
// keys, or read back otherwise); empty when it can.
QString refusalOf(const QString &section, const QString &key, const QString &value)
{
    if (hasControlCharacter(section) || hasControlCharacter(key) || hasControlCharacter(value))
        return Profile::controlCharacterMessage();
    for (const QString *text : {&section, &key, &value})
        if (const auto c = notInGbk(*text))
            return Profile::notInGbkMessage(*c);
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || s.contains(QLatin1Char(']')) || k.isEmpty() || k.contains(QLatin1Char('='))
        || k.startsWith(QLatin1Char('[')) || isComment(k))
        return Profile::invalidNameMessage();
    if (readAltersValue(value))
        return Profile::blanksOrQuotesMessage();
    return {};
}

} // namespace

std::optional<QString> Profile::find(const QString &section, const QString &key) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    bool inSection = false;
    for (const QString &line : readLines(m_path)) {
        if (const auto s = sectionOf(line)) {
            inSection = same(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (splitEntry(line, k, v) && same(k, key))
            return v;
    }
    return std::nullopt;
}

bool Profile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key).has_value();
}

QString Profile::readString(const QString &section, const QString &key, const QString &def) const
{
    return find(section, key).value_or(def);
}

int Profile::readInteger(const QString &section, const QString &key, int def) const
{
    const auto v = find(section, key);
    if (!v)
        return def;
    bool ok = false;
    const int n = v->toInt(&ok, 10);
    return ok ? n : def;
}

bool Profile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

Money Profile::readMoney(const QString &section, const QString &key, Money def) const
{
    const auto v = find(section, key);
    if (!v)
        return def;
    return Money::parse(*v).value_or(def);
}

QString Profile::controlCharacterMessage()
{
    return QStringLiteral("设置内容不能含有换行符或其他控制字符！");
}

QString Profile::notInGbkMessage(const QString &character)
{
    if (character.isEmpty())
        return QStringLiteral("设置内容含有设置文件无法保存的字符，请改用其他字符！");
    return QStringLiteral("设置内容含有设置文件无法保存的字符“%1”，请改用其他字符！").arg(character);
}

QString Profile::blanksOrQuotesMessage()
{
    return QStringLiteral("设置内容的开头和结尾不能是空格，也不能用引号括起来！");
}

QString Profile::invalidNameMessage()
{
    return QStringLiteral("设置的节名或键名无效！");
}

QString Profile::refusalFor(const QString &value)
{
    return refusalOf(QStringLiteral("section"), QStringLiteral("key"), value);
}

QString Profile::writeFailure(const QString &fileMessage) const
{
    return m_refusal.isEmpty() ? fileMessage + QDir::toNativeSeparators(m_path) : m_refusal;
}

bool Profile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_refusal = refusalOf(section, key, value);
    if (m_path.isEmpty() || !m_refusal.isEmpty())
        return false;
    // Lines other than the one written keep their bytes, even ones GBK does not decode.
    QByteArrayList lines = readRawLines(m_path);
    const QByteArray entry = *encode(key + QLatin1Char('=') + value);

    int sectionStart = -1;
    int insertAt = -1; // after the last entry of the section
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = decode(lines[i]);
        if (const auto s = sectionOf(line)) {
            if (sectionStart >= 0)
                break;
            if (same(*s, section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        QString k, v;
        if (splitEntry(line, k, v)) {
            if (same(k, key)) {
                lines[i] = encode(k + QLatin1Char('=') + value).value_or(entry);
                insertAt = -2;
                break;
            }
            insertAt = i + 1;
        } else if (!line.trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (sectionStart < 0) {
        if (!lines.isEmpty() && !decode(lines.last()).trimmed().isEmpty())
            lines << QByteArray();
        lines << *encode(QLatin1Char('[') + section + QLatin1Char(']')) << entry;
    } else if (insertAt >= 0) {
        lines.insert(insertAt, entry);
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The file may hold the server password: owner only. QSaveFile gives its new file the
    // mode of the one it replaces, so that one is made (or narrowed to) 0600 first.
    if (QFileInfo::exists(m_path) ? !PrivateFile::restrict(m_path) : !PrivateFile::create(m_path))
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(lines.join(QByteArrayLiteral("\r\n")) + QByteArrayLiteral("\r\n"));
    return f.commit();
}

bool Profile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool Profile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Profile::writeMoney(const QString &section, const QString &key, Money value)
{
    return writeString(section, key, value.plainText());
}

} } // namespace lanxi::core
