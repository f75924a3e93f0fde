/*
 * Converts text between UTF-8, UTF-16 and single-byte code pages, building its lookup tables on
 * each call from CharacterSet::decode of every single byte. CodePageToUtf8 maps bytes forward
 * through a 256-entry table of UTF-8 forms, while Utf8ToCodePage and CodePageToCodePage map
 * backward through reverseMap, a 65536-entry table from basic-plane code points to bytes. All
 * UTF-8 decoding goes through Utf8SequenceLength, and a result of 0 makes the caller handle that
 * one byte on its own and move on by one. Bytes the code page marks as escaped pass through
 * unchanged in CodePageToUtf8 and CodePageToCodePage.
 */
#include "encoding/UnicodeConversion.h"

#include "editor/CharacterSet.h"

#include <cstring>
#include <vector>

namespace {

// Bytes from p on that are all below 0x80, checked eight at a time.
qsizetype asciiRun(const unsigned char* p, qsizetype size)
{
    // The word loop tests eight bytes per step against the high-bit mask, using memcpy for an
    // unaligned read; on a hit it stops at that word's start and the byte loop finds the exact
    // end, e.g. 13 ASCII bytes then 0xC3 give 8 from the words and 5 more from the bytes.
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < size && p[i] < 0x80) ++i;
    return i;
}

// Picks the UTF-8 length from the range of cp (below 0x80, 0x800, 0x10000, else four bytes), e.g.
// U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
void appendUtf8(QByteArray& out, char32_t cp)
{
    char buffer[4];
    int n;
    if (cp < 0x80) {
        buffer[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        buffer[0] = char(0xC0 | (cp >> 6));
        buffer[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        buffer[0] = char(0xE0 | (cp >> 12));
        buffer[1] = char(0x80 | ((cp >> 6) & 0x3F));
        buffer[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        buffer[0] = char(0xF0 | (cp >> 18));
        buffer[1] = char(0x80 | ((cp >> 12) & 0x3F));
        buffer[2] = char(0x80 | ((cp >> 6) & 0x3F));
        buffer[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    out.append(buffer, n);
}

// The byte of a code page for each character of the Basic Multilingual Plane, or -1.
// Where two bytes stand for one character the lower byte wins.
std::vector<qint16> reverseMap(const CharacterSet& set)
{
    // An entry of -1 means the code page has no byte for that character.
    std::vector<qint16> map(0x10000, -1);
    // Walking down from 255 lets a lower byte overwrite a higher one that decodes to the same
    // character; escaped bytes and characters above U+FFFF get no entry.
    for (int b = 255; b >= 0; --b) {
        const char byte = char(b);
        const char32_t cp = set.decode(QByteArrayView(&byte, 1), 0);
        if (!CharacterSet::isEscapedByte(cp) && cp < 0x10000)
            map[cp] = qint16(b);
    }
    return map;
}

} // namespace

int Utf8LongSequenceLength(const unsigned char* p, qsizetype available, char32_t* codePoint)
{
    if (available <= 0)
        return 0;
    const unsigned char b = p[0];
    if (b < 0x80) {
        *codePoint = b;
        return 1;
    }
    int n;
    char32_t v;
    // C0 and C1 could only start overlong two-byte forms and F5..FF only values above U+10FFFF, so
    // they are rejected together with lone continuation bytes 80..BF.
    if (b >= 0xC2 && b <= 0xDF) { n = 2; v = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; v = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; v = b & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text counts as invalid, so no byte beyond available is
    // ever read.
    if (available < n)
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[k] & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, surrogates and values above U+10FFFF, e.g. E0
    // 80 80 decodes to 0, below 0x800, and returns 0.
    if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)))
        return 0;
    *codePoint = v;
    return n;
}

QByteArray WideToUtf8(QStringView text)
{
    QByteArray out;
    // Every UTF-16 unit gives at least one byte, so this reserve is a lower bound.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A high surrogate followed by a low one makes one code point, e.g. D83D DE00 gives
        // U+1F600 as four bytes, and i skips the low half.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString Utf8ToWide(QByteArrayView text)
{
    QString out;
    // A byte never yields more than one UTF-16 unit (four bytes give two), so the reserve is an
    // upper bound.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        char32_t cp;
        const int n = Utf8SequenceLength(p + i, size - i, &cp);
        // An invalid byte advances by one only, so a valid sequence right after it is still
        // decoded: C3 C3 A9 gives U+00C3 then U+00E9.
        if (n == 0) {
            out += QChar(char16_t(p[i]));   // its Latin-1 character
            ++i;
            continue;
        }
        // Code points above the basic plane need a surrogate pair in UTF-16.
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += n;
    }
    return out;
}

QByteArray CodePageToUtf8(QByteArrayView text, const CharacterSet& codePage)
{
    // Each byte's UTF-8 form, at most three bytes for a character of the basic plane.
    struct Sequence {
        char bytes[4] = {};
        int length = 0;
    } table[256];
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const char32_t cp = codePage.decode(QByteArrayView(&byte, 1), 0);
        QByteArray encoded;
        if (CharacterSet::isEscapedByte(cp)) encoded = QByteArray(1, byte);
        else appendUtf8(encoded, cp);
        table[b].length = int(encoded.size());
        std::memcpy(table[b].bytes, encoded.constData(), size_t(encoded.size()));
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    // The exact size first, so that a large text is allocated once.
    qsizetype total = 0;
    for (qsizetype i = 0; i < size; ++i) total += table[p[i]].length;
    QByteArray out(total + 4, Qt::Uninitialized);   // room for the last 4-byte copy
    char* d = out.data();
    // One copy per byte without branches: Cyrillic or Greek text alternates too often
    // between one-byte and two-byte characters for runs of ASCII to pay.
    for (qsizetype i = 0; i < size; ++i) {
        const Sequence& s = table[p[i]];
        // Every entry is copied as four bytes, but d advances only by its length, so the next copy
        // overwrites the excess; the four spare bytes keep the last copy in bounds, and truncate
        // drops them.
        std::memcpy(d, s.bytes, 4);
        d += s.length;
    }
    out.truncate(total);
    return out;
}

QByteArray Utf8ToCodePage(QByteArrayView text, const CharacterSet& codePage, qsizetype* firstLoss)
{
    const std::vector<qint16> map = reverseMap(codePage);
    bool asciiSame = true;
    // The ASCII fast path applies only when bytes 0..0x7F map to themselves; otherwise every byte
    // goes through decoding and the map.
    for (int b = 0; b < 0x80; ++b) asciiSame = asciiSame && map[size_t(b)] == b;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    // Each input byte or sequence yields exactly one output byte, so the output never outgrows the
    // input and is cut to what was written.
    QByteArray out(size, Qt::Uninitialized);
    char* d = out.data();
    qsizetype loss = -1;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80 && asciiSame) {
            const qsizetype run = asciiRun(p + i, size - i);
            std::memcpy(d, p + i, size_t(run));
            d += run;
            i += run;
            continue;
        }
        char32_t cp;
        const int n = Utf8SequenceLength(p + i, size - i, &cp);
        if (n == 0) {
            *d++ = char(p[i++]);   // not UTF-8: the byte stays
            continue;
        }
        // Characters above U+FFFF have no map entry and always count as lost.
        const qint16 b = cp < 0x10000 ? map[cp] : qint16(-1);
        if (b < 0) {
            // Records the offset of the lead byte of the first lost character only; later losses
            // leave it.
            if (loss < 0) loss = i;
            *d++ = '?';
        } else {
            *d++ = char(b);
        }
        i += n;
    }
    out.truncate(d - out.constData());
    if (firstLoss) *firstLoss = loss;
    return out;
}

QByteArray CodePageToCodePage(QByteArrayView text, const CharacterSet& from, const CharacterSet& to,
                              qsizetype* firstLoss)
{
    const std::vector<qint16> map = reverseMap(to);
    quint8 table[256];
    bool lossy[256];
    // The whole conversion is precomputed per byte value: decode with from, then look up in the
    // reverse map of to; escaped bytes map to themselves, missing characters to '?' and are
    // flagged in lossy.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const char32_t cp = from.decode(QByteArrayView(&byte, 1), 0);
        const qint16 target = CharacterSet::isEscapedByte(cp) ? qint16(b) : cp < 0x10000 ? map[cp] : qint16(-1);
        lossy[b] = target < 0;
        table[b] = target < 0 ? quint8('?') : quint8(target);
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto* s = reinterpret_cast<const quint8*>(text.data());
    auto* d = reinterpret_cast<quint8*>(out.data());
    qsizetype loss = -1;
    // One output byte per input byte, so positions match and the first lossy index is an offset
    // into text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        d[i] = table[s[i]];
        if (lossy[s[i]] && loss < 0) loss = i;
    }
    if (firstLoss) *firstLoss = loss;
    return out;
}
