#pragma once
// Files that hold member data or passwords (backups, spreadsheet exports, the settings file)
// are readable by their owner only: created with mode 0600 from the start, never widened
// later, and a folder made for them gets mode 0700.

#include <QFileDevice>
#include <QString>

namespace lanxi { inline namespace core {

namespace PrivateFile {

inline constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates `path` as a new empty file with mode 0600. False, with the reason in `error`, when
// a file of that name exists already or it cannot be created.
bool create(const QString &path, QString *error = nullptr);

// Makes the folder with mode 0700 (missing parents get the usual mode); an existing folder open
// to the group or others is narrowed to 0700. True when the folder exists afterwards.
bool makeFolder(const QString &path);

// Takes the rights of the group and of others away from an existing file. False when the
// file does not exist or its mode cannot be changed.
bool restrict(const QString &path);

} // namespace PrivateFile

} } // namespace lanxi::core
