/*
 * Converts between a line's bytes and code points, either for UTF-8 or for one single-byte code
 * page. A byte that has no character, such as invalid UTF-8 or a byte the code page leaves
 * undefined, decodes to EscapeBase plus the byte value, and appendEncoded writes such a value back
 * as that same byte, so these bytes survive a round trip. A single-byte set builds a 256-entry
 * table once, cached under its lowercased name behind a mutex. Case mapping, cell counting and
 * QString conversion all work through decode and appendEncoded.
 */
#include "editor/CharacterSet.h"

#include <QChar>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <memory>

namespace {

// Escaped bytes 0x80 to 0xFF become 0xDC80 to 0xDCFF, which lie in the low-surrogate range;
// neither the UTF-8 check nor the single-byte table ever yields these as characters.
constexpr char32_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence starting at p, or 0 when it is not one (overlong
// forms, surrogates and code points above U+10FFFF are invalid).
int validUtf8Length(const unsigned char* p, qsizetype available, char32_t* cp)
{
    const unsigned char b = p[0];
    if (b < 0x80) { *cp = b; return 1; }
    int n;
    char32_t v;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and bytes from 0xF5 up
    // could only exceed U+10FFFF, so these fall through to the final else.
    if (b >= 0xC2 && b <= 0xDF) { n = 2; v = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; v = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; v = b & 0x07; }
    else return 0;
    // A sequence cut off at the end of the line is invalid.
    if (available < n) return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        // For example, E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        v = (v << 6) | (p[k] & 0x3F);
    }
    // E0 80 80 would be an overlong form of U+0000, and F4 90 80 80 would be above U+10FFFF; both
    // are rejected here.
    if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)))
        return 0;
    *cp = v;
    return n;
}

// The ranges must stay sorted and must not overlap, because cellWidth searches them by bisection.
struct Range { char32_t first, last; };
// East Asian Wide and Fullwidth blocks.
constexpr Range WideRanges[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
    {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

} // namespace

CharacterSet::CharacterSet(bool utf8, QByteArray name) : utf8_(utf8), name_(std::move(name))
{
    if (utf8_)
        return;
    QStringDecoder decoder(name_.constData());
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        // An invalid decoder gives an empty string, so every byte from 0x80 up is escaped and
        // lower bytes keep their own value.
        const QString s = decoder.isValid() ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
        char32_t cp = b;
        // Only a single, non-surrogate character other than U+FFFD counts as a mapping.
        if (s.size() == 1 && !s[0].isSurrogate() && s[0] != QChar::ReplacementCharacter)
            cp = s[0].unicode();
        else if (b >= 0x80)
            cp = EscapeBase + b;   // the code page leaves this byte undefined
        toUnicode_[b] = cp;
    }
}

const CharacterSet& CharacterSet::utf8()
{
    static const CharacterSet set(true, "UTF-8");
    return set;
}

const CharacterSet& CharacterSet::singleByte(const QByteArray& codePage)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<CharacterSet>> sets;
    QMutexLocker lock(&mutex);
    // Names that differ only in case share one table, and every unknown name shares the
    // windows-1252 entry.
    QByteArray key = codePage.toLower();
    if (!QStringDecoder(key.constData()).isValid())
        key = "windows-1252";
    // Entries are never removed and each set lives behind its own shared_ptr, so the returned
    // reference stays valid when the hash grows.
    auto& slot = sets[key];
    if (!slot)
        slot.reset(new CharacterSet(false, key));
    return *slot;
}

int CharacterSet::charLength(QByteArrayView line, qsizetype i) const
{
    // A single-byte set, or a position outside the line, gives 1, so a caller that steps forward
    // always advances.
    if (!utf8_ || i < 0 || i >= line.size())
        return 1;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data()) + i;
    if (*p < 0x80)
        return 1;
    char32_t cp;
    const int n = validUtf8Length(p, line.size() - i, &cp);
    return n == 0 ? 1 : n;
}

qsizetype CharacterSet::charStart(QByteArrayView line, qsizetype i) const
{
    if (!utf8_ || i <= 0 || i >= line.size())
        return i;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    // A byte that is not a continuation byte already starts a character.
    if ((p[i] & 0xC0) != 0x80)
        return i;
    // A continuation byte belongs to a character only when a valid sequence covers it.
    for (qsizetype start = i - 1; start >= 0 && start >= i - 3; --start) {
        if ((p[start] & 0xC0) != 0x80) {
            char32_t cp;
            const int n = validUtf8Length(p + start, line.size() - start, &cp);
            // For example, with "€" in bytes 0 to 2 and i = 2, the lead at 0 covers three bytes
            // and 0 is returned; a stray 0x80 after "a" is not covered by the "a", so i is
            // returned.
            return start + n > i ? start : i;
        }
    }
    // When no lead byte lies within three bytes before i, the byte stands alone.
    return i;
}

bool CharacterSet::isContinuation(QByteArrayView line, qsizetype i) const
{
    return charStart(line, i) != i;
}

qsizetype CharacterSet::prevChar(QByteArrayView line, qsizetype i) const
{
    // Positions at or before the start, and positions past the end, just step back by one.
    if (i <= 0)
        return i - 1;
    if (i > line.size())
        return i - 1;
    // The character that ends just before i starts wherever the byte at i - 1 belongs.
    return charStart(line, i - 1);
}

char32_t CharacterSet::decode(QByteArrayView line, qsizetype i, int* length) const
{
    // A position outside the line decodes as 0 with length 1.
    if (i < 0 || i >= line.size()) {
        if (length) *length = 1;
        return 0;
    }
    const auto b = static_cast<unsigned char>(line[i]);
    if (!utf8_) {
        if (length) *length = 1;
        return toUnicode_[b];
    }
    if (b < 0x80) {
        if (length) *length = 1;
        return b;
    }
    char32_t cp;
    const int n = validUtf8Length(reinterpret_cast<const unsigned char*>(line.data()) + i, line.size() - i, &cp);
    if (length) *length = n == 0 ? 1 : n;
    // An invalid byte is consumed alone, so a lone 0xFF decodes to 0xDCFF and decoding resumes at
    // the next byte.
    return n == 0 ? EscapeBase + b : cp;
}

void CharacterSet::appendEncoded(QByteArray& out, char32_t cp) const
{
    if (isEscapedByte(cp)) {
        out += char(cp - EscapeBase);
        return;
    }
    if (!utf8_) {
        // ASCII that the table maps to itself skips the search below.
        if (cp < 0x80 && toUnicode_[cp] == cp) {
            out += char(cp);
            return;
        }
        // The first byte that maps to cp wins; '?' is written when the code page has no byte for
        // it.
        for (int b = 0; b < 256; ++b)
            if (toUnicode_[b] == cp) {
                out += char(b);
                return;
            }
        out += '?';
        return;
    }
    // Standard UTF-8 form, so for example U+00E9 becomes C3 A9.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

QByteArray CharacterSet::encode(char32_t codePoint) const
{
    QByteArray out;
    appendEncoded(out, codePoint);
    return out;
}

bool CharacterSet::isLetterOrDigit(char32_t cp) const
{
    return !isEscapedByte(cp) && QChar::isLetterOrNumber(cp);
}

bool CharacterSet::isLetter(char32_t cp) const
{
    return !isEscapedByte(cp) && QChar::isLetter(cp);
}

char32_t CharacterSet::mapCase(char32_t cp, bool upper) const
{
    if (isEscapedByte(cp))
        return cp;
    const char32_t mapped = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
    // UTF-8 can hold any mapped value, but a single-byte set keeps the result only when its table
    // contains that character; otherwise cp is returned unchanged.
    if (mapped == cp || utf8_)
        return mapped;
    // A single-byte code page may lack the other case of a letter it has.
    for (int b = 0; b < 256; ++b)
        if (toUnicode_[b] == mapped)
            return mapped;
    return cp;
}

char32_t CharacterSet::toUpper(char32_t cp) const { return mapCase(cp, true); }
char32_t CharacterSet::toLower(char32_t cp) const { return mapCase(cp, false); }

namespace {

template <typename Map>
QByteArray mapText(const CharacterSet& set, QByteArrayView text, Map map)
{
    QByteArray out;
    out.reserve(text.size());
    // Each step decodes one character, maps it and re-encodes it; the output length can differ
    // from the input, and n is always at least 1, so the loop ends.
    for (qsizetype i = 0; i < text.size();) {
        int n;
        const char32_t cp = set.decode(text, i, &n);
        set.appendEncoded(out, map(cp));
        i += n;
    }
    return out;
}

} // namespace

QByteArray CharacterSet::upper(QByteArrayView text) const
{
    return mapText(*this, text, [this](char32_t c) { return toUpper(c); });
}

QByteArray CharacterSet::lower(QByteArrayView text) const
{
    return mapText(*this, text, [this](char32_t c) { return toLower(c); });
}

QByteArray CharacterSet::toggledCase(QByteArrayView text) const
{
    return mapText(*this, text, [this](char32_t c) {
        // "aB" becomes "Ab": a character that upper-casing changes is upper-cased, and any other
        // is lower-cased.
        const char32_t u = toUpper(c);
        return u != c ? u : toLower(c);
    });
}

int CharacterSet::cellWidth(char32_t cp)
{
    // No wide range starts below U+1100, so these characters skip the search.
    if (cp < 0x1100)
        return 1;
    int lo = 0, hi = int(std::size(WideRanges)) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (cp < WideRanges[mid].first) hi = mid - 1;
        else if (cp > WideRanges[mid].last) lo = mid + 1;
        else return 2;
    }
    return 1;
}

int CharacterSet::cellCount(QByteArrayView text) const
{
    // In a single-byte set, each byte is one cell.
    if (!utf8_)
        return int(text.size());
    int cells = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++cells;
            ++i;
            continue;
        }
        int n;
        // An escaped byte (0xDC80 to 0xDCFF) falls between the ranges and counts as one cell.
        cells += cellWidth(decode(text, i, &n));
        i += n;
    }
    return cells;
}

QString CharacterSet::toUnicode(QByteArrayView text) const
{
    // Qt's decoder shows each invalid byte as U+FFFD too.
    if (utf8_)
        return QString::fromUtf8(text);
    // A single-byte code page gives exactly one QChar per byte.
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    qsizetype n = 0;
    for (char byte : text) {
        // Single-byte code pages map into the basic plane only.
        const char32_t cp = toUnicode_[static_cast<unsigned char>(byte)];
        // Escaped bytes and values that do not fit in one UTF-16 unit both become U+FFFD.
        d[n++] = isEscapedByte(cp) || cp >= 0x10000 ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(cp));
    }
    out.resize(n);
    return out;
}

QByteArray CharacterSet::fromUnicode(QStringView text) const
{
    if (utf8_)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins each surrogate pair into one code point before it is encoded.
    for (const char32_t cp : text.toUcs4())
        appendEncoded(out, cp);
    return out;
}
