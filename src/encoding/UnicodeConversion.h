// Conversions between UTF-8, UTF-16 and a document's single-byte code page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class CharacterSet;

// UTF-16 to UTF-8. A surrogate pair becomes one 4-byte sequence; a surrogate without its
// partner becomes U+FFFD. Empty text gives empty text.
QByteArray WideToUtf8(QStringView text);
// UTF-8 to UTF-16. Only well-formed sequences are decoded (continuation bytes checked, no
// overlong forms, surrogates or values above U+10FFFF); any other byte stands for the
// Latin-1 character of the same value (so 0x80..0xBF alone give U+0080..U+00BF) and
// decoding goes on with the byte after it. Never reads past the end of the text.
QString Utf8ToWide(QByteArrayView text);

// Bytes of a single-byte code page as UTF-8 ("To unicode"). A byte the code page leaves
// undefined stays as it is, an invalid byte of the UTF-8 text, so nothing is lost.
QByteArray CodePageToUtf8(QByteArrayView text, const CharacterSet& codePage);

// UTF-8 as bytes of a single-byte code page ("From unicode"). A byte that is not part of
// a well-formed sequence stays as it is; a character the code page lacks becomes "?",
// and *firstLoss (when given) gets the offset in text of the first such character, or
// -1 when there is none.
QByteArray Utf8ToCodePage(QByteArrayView text, const CharacterSet& codePage, qsizetype* firstLoss = nullptr);
// Bytes of one code page as bytes of another, through Unicode; a character the target
// lacks becomes "?" (firstLoss as above). Undefined bytes stay as they are.
QByteArray CodePageToCodePage(QByteArrayView text, const CharacterSet& from, const CharacterSet& to,
                              qsizetype* firstLoss = nullptr);

// Length of the well-formed UTF-8 sequence at p (1..4), or 0 when the bytes there do not
// start one; available bounds the bytes that may be read.
int Utf8LongSequenceLength(const unsigned char* p, qsizetype available, char32_t* codePoint);
inline int Utf8SequenceLength(const unsigned char* p, qsizetype available, char32_t* codePoint)
{
    // ASCII and two-byte characters (Latin, Greek, Cyrillic, ...) without a call.
    if (available > 0 && p[0] < 0x80) {
        *codePoint = p[0];
        return 1;
    }
    if (available > 1 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80) {
        *codePoint = char32_t(p[0] & 0x1F) << 6 | char32_t(p[1] & 0x3F);
        return 2;
    }
    return Utf8LongSequenceLength(p, available, codePoint);
}
