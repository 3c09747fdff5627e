#pragma once
// A Windows-style profile (.ini) file in GBK: [section] and key=value lines, names matched
// without regard to letter case. Every read opens the file; every write reaches it at once.
// A missing or unreadable file, section or key gives the caller's default.

#include "core/Money.h"
#include <QString>

namespace lanxi { inline namespace core {

class Profile {
public:
    explicit Profile(QString path = {}) : m_path(std::move(path)) {}
    QString path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    // True for any non-zero whole number; a value that is not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool def) const;
    // A value that is not a decimal number gives the default.
    Money readMoney(const QString &section, const QString &key, Money def) const;

    // Each write rewrites the file, creating its folder, section and key when missing; the other
    // lines keep their bytes. Returns false, changing nothing, when the file could not be written
    // or cannot hold the entry as given (refusalFor says why): the value, key or section holds a
    // line break or another control character (which would add lines, and so sections and keys,
    // to the file) or a character GBK cannot encode; the value has blanks at either end or is
    // enclosed in quotes (a read would strip them); a key is empty, holds '=' or starts like a
    // section or a comment, or a section name is empty or holds ']'.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeMoney(const QString &section, const QString &key, Money value);

    // True when the file holds the key (in any letter case).
    bool hasKey(const QString &section, const QString &key) const;

    // Why the last write failed, for the operator: the reason when it was refused for its
    // content, else `fileMessage` followed by the file's path.
    QString writeFailure(const QString &fileMessage) const;
    // Why a value cannot be written as it is; empty when it can. A window that saves several
    // values checks them all first, so that none is written when one is refused.
    static QString refusalFor(const QString &value);

    static QString controlCharacterMessage();
    // The first character that GBK cannot encode, in the message.
    static QString notInGbkMessage(const QString &character);
    static QString blanksOrQuotesMessage();
    static QString invalidNameMessage();

private:
    std::optional<QString> find(const QString &section, const QString &key) const;
    QString m_path;
    QString m_refusal; // why the last write was refused for its content; empty when it was not
};

} } // namespace lanxi::core
