/*
 * Builds the initial-letter code of a name by walking its code points. ASCII letters and digits
 * are upper-cased, and full-width digits and letters are folded to ASCII. Each character that
 * isHan accepts adds the first Latin letter of its ICU transliteration. The transliterator is
 * built once on first use, and each character's initial is kept in a static cache. Characters that
 * fit none of these cases are dropped.
 */
#include "goods/NameCode.h"

#include <QHash>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace lanxi::goods {

namespace NameCode {

namespace {

// Han-Latin gives pinyin with tone marks; Latin-ASCII strips them.
icu::Transliterator *transliterator()
{
    // Built on the first call only. If ICU fails to create it, the pointer stays null for every
    // later caller, and Han characters then add nothing.
    static std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            t.reset();
        return t;
    }();
    return instance.get();
}

QChar initialOf(char32_t han)
{
    // Never cleared. A null result is stored too, so a character whose transliteration has no
    // letter is not transliterated again.
    static QHash<char32_t, QChar> cache;
    const auto cached = cache.constFind(han);
    if (cached != cache.constEnd())
        return *cached;
    QChar initial;
    if (icu::Transliterator *t = transliterator()) {
        icu::UnicodeString text(static_cast<UChar32>(han));
        t->transliterate(text);
        // Takes the first ASCII letter of the output and skips anything before it; an output of
        // "da" gives 'D'.
        for (int i = 0; i < text.length(); ++i) {
            const UChar c = text.charAt(i);
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
                initial = QChar(c).toUpper();
                break;
            }
        }
    }
    cache.insert(han, initial);
    return initial;
}

bool isHan(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2EBEF)
           || (c >= 0xF900 && c <= 0xFAFF);
}

} // namespace

QString of(const QString &name)
{
    QString code;
    for (char32_t c : name.toUcs4()) {
        // isLetterOrNumber drops ASCII spaces and punctuation, so "a-1" gives "A1".
        if (c < 0x80) {
            const QChar ch(c);
            if (ch.isLetterOrNumber())
                code += ch.toUpper();
        } else if (c >= 0xFF10 && c <= 0xFF19) {
            code += QChar(u'0' + (c - 0xFF10)); // full-width digits
        } else if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) {
            // Lower-case full-width letters count from 0xFF41 and upper-case ones from 0xFF21, and
            // both land on upper-case ASCII; U+FF42 gives 'B'.
            code += QChar(c >= 0xFF41 ? u'A' + (c - 0xFF41) : u'A' + (c - 0xFF21)); // full-width letters
        } else if (isHan(c)) {
            const QChar initial = initialOf(c);
            // A null initial (no transliterator, or no letter in its output) leaves the character
            // out.
            if (!initial.isNull())
                code += initial;
        }
    }
    return code;
}

} // namespace NameCode

} // namespace lanxi::goods
