#include "core/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLocal8Bit();
    return encoder.encode(text);
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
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

// What a write may put into the file without changing its lines, sections or other keys.
bool writable(const QString &section, const QString &key, const QString &value)
{
    if (hasControlCharacter(section) || hasControlCharacter(key) || hasControlCharacter(value))
        return false;
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || s.contains(QLatin1Char(']')))
        return false;
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('['))
           && !isComment(k);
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

QString Profile::writeFailure(const QString &fileMessage) const
{
    return m_contentRefused ? controlCharacterMessage() : fileMessage + QDir::toNativeSeparators(m_path);
}

bool Profile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_contentRefused = !writable(section, key, value);
    if (m_path.isEmpty() || m_contentRefused)
        return false;
    QStringList lines = readLines(m_path);
    const QString entry = key + QLatin1Char('=') + value;

    int sectionStart = -1;
    int insertAt = -1; // after the last entry of the section
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto s = sectionOf(lines[i])) {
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
        if (splitEntry(lines[i], k, v)) {
            if (same(k, key)) {
                lines[i] = k + QLatin1Char('=') + value;
                insertAt = -2;
                break;
            }
            insertAt = i + 1;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (sectionStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else if (insertAt >= 0) {
        lines.insert(insertAt, entry);
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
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
