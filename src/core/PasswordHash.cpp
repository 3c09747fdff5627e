/*
 * Hashes and checks operator passwords in libsodium's crypto_pwhash string format, after trimming
 * both ends of the typed text. hash and verify both call ensureSodium first, so libsodium is
 * initialised before any use.
 */
#include "core/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace lanxi { inline namespace core {

namespace {

void ensureSodium()
{
    // sodium_init runs once per process. A failed result is kept, so every later call throws
    // again.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

namespace PasswordHash {

QString normalized(const QString &typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    // Every code unit at or below 0x20 counts as blank, which covers control characters and the
    // space; other Unicode spaces stay. E.g. '\t pw \n' gives 'pw'.
    while (begin < end && typed.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && typed.at(end - 1).unicode() <= 0x20)
        --end;
    return typed.mid(begin, end - begin);
}

QString hash(const QString &typed)
{
    ensureSodium();
    const QByteArray utf8 = normalized(typed).toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string that fits in crypto_pwhash_STRBYTES,
    // so fromLatin1 reads it unchanged.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, const QString &typed)
{
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1();
    // Empty text, text too long to fit the library's buffer with its terminator, and anything not
    // in the argon2 format are rejected before libsodium sees them.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES || !stored.startsWith("$argon2"))
        return false;
    const QByteArray utf8 = normalized(typed).toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace PasswordHash

} } // namespace lanxi::core
