#pragma once
// Operator passwords are kept only as libsodium Argon2id hashes.

#include <QString>

namespace lanxi { inline namespace core {

namespace PasswordHash {

// The password as compared: control characters and blanks removed from both ends.
QString normalized(const QString &typed);

// Hash of the normalized password. Throws std::runtime_error when hashing fails.
QString hash(const QString &typed);

// True when the normalized password matches the stored hash. Anything that is not a hash
// (an empty column, a legacy clear text) never matches.
bool verify(const QString &storedHash, const QString &typed);

} // namespace PasswordHash

} } // namespace lanxi::core
