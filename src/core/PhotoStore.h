#pragma once
// Pictures kept in the shop's photo folder. A stored picture gets a file name of its own, so
// that it can never replace another goods' or member's picture; only that name is kept in rows.

#include <QString>

namespace lanxi { inline namespace core {

namespace PhotoStore {

// Copies the picture into photoDir under a new, unused name that keeps the file's extension,
// and returns that name (no folder). Empty when the file is not a readable picture or cannot
// be copied; *error then says why.
QString store(const QString &photoDir, const QString &sourcePath, QString *error = nullptr);

// The full path of a stored picture name; only the file-name part of `name` is used, so a row
// can never point outside the folder. Empty for an empty name.
QString pathOf(const QString &photoDir, const QString &name);

} // namespace PhotoStore

} } // namespace lanxi::core
