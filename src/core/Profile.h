#pragma once
// A Windows-style profile (.ini) file in GBK: [section] and key=value lines, names matched
// without regard to letter case. Every read opens the file; every write reaches it at once.
// A missing or unreadable file, section or key gives the caller's default.

#include "core/Money.h"
#include <QString>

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

    // Each write rewrites the file, creating its folder, section and key when missing.
    // Returns false when the file could not be written.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeMoney(const QString &section, const QString &key, Money value);

    // True when the file holds the key (in any letter case).
    bool hasKey(const QString &section, const QString &key) const;

private:
    std::optional<QString> find(const QString &section, const QString &key) const;
    QString m_path;
};
