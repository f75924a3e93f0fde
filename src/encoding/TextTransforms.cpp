/*
 * Implements byte-level text transforms: ASCII and charset-aware case changes, tab and space
 * conversion, and sorting and numbering the lines of a selection. Case rules go through CaseText,
 * which decodes the bytes into code points with the document's CharacterSet, changes them in place
 * and encodes them back. Sorting uses FoldedOrder, which compares lines after case folding, with a
 * numeric eight-byte prefix as a fast first key. Line results are rejoined with CR LF, with a
 * break after the last line only when finalBreak asks for it.
 */
#include "encoding/TextTransforms.h"

#include "editor/CharacterSet.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Word separators for CapitalizeCase: control characters 9 to 13, the code points 0xAB and 0xBB,
// and an ASCII punctuation set; c != 0 is needed because strchr also finds the string's
// terminating NUL.
bool isDelimiter(char32_t c)
{
    if ((c >= 9 && c <= 13) || c == 0xAB || c == 0xBB)
        return true;
    return c < 0x80 && std::strchr(" !\"'(),./:;<>?[\\]{}", int(c)) != nullptr && c != 0;
}

bool isSentenceEnd(char32_t c)
{
    // Only these five end a sentence for SentensizeCase.
    return c == '!' || c == '.' || c == ':' || c == ';' || c == '?';
}

bool isWhite(char32_t c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// A text as a run of characters with their case classes. Characters are code points
// (an invalid byte as its escape, which has no case), so the rules see whole characters
// in every encoding.
class CaseText {
public:
    // Decodes one code point per character; decode reports the bytes it consumed in n, so a
    // multi-byte UTF-8 sequence is stepped over whole.
    CaseText(QByteArrayView text, const CharacterSet& charset) : charset_(charset)
    {
        chars_.reserve(size_t(text.size()));
        for (qsizetype i = 0; i < text.size();) {
            int n;
            chars_.push_back(charset.decode(text, i, &n));
            i += n;
        }
        // For UTF-8 no tables are built; mapped() and bytes() ask the charset for each character.
        if (charset.isUtf8())
            return;
        // A code page's characters and their cases, looked up once instead of per character.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const char32_t c = charset.decode(QByteArrayView(&byte, 1), 0);
            upper_.insert(c, charset.toUpper(c));
            lower_.insert(c, charset.toLower(c));
            // contains() keeps the first byte found, so a character two bytes decode to is written
            // back as the lower byte value.
            if (!bytes_.contains(c)) bytes_.insert(c, byte);
        }
    }

    qsizetype size() const { return qsizetype(chars_.size()); }
    char32_t operator[](qsizetype i) const { return chars_[size_t(i)]; }
    // An escaped invalid byte is never cased, so the case rules leave it as it is.
    bool isUpper(qsizetype i) const { return !escaped(i) && QChar::isUpper(chars_[size_t(i)]); }
    bool isLower(qsizetype i) const { return !escaped(i) && QChar::isLower(chars_[size_t(i)]); }
    void toUpper(qsizetype i) { chars_[size_t(i)] = mapped(upper_, chars_[size_t(i)], true); }
    void toLower(qsizetype i) { chars_[size_t(i)] = mapped(lower_, chars_[size_t(i)], false); }

    QByteArray bytes() const
    {
        QByteArray out;
        out.reserve(qsizetype(chars_.size()));
        if (charset_.isUtf8()) {
            for (char32_t c : chars_) charset_.appendEncoded(out, c);
            return out;
        }
        for (char32_t c : chars_) {
            const auto it = bytes_.constFind(c);
            // A character that no single byte decoded to, such as a case form outside the code
            // page, is encoded by the charset instead.
            if (it != bytes_.constEnd()) out += *it;
            else charset_.appendEncoded(out, c);
        }
        return out;
    }

private:
    bool escaped(qsizetype i) const { return CharacterSet::isEscapedByte(chars_[size_t(i)]); }
    char32_t mapped(const QHash<char32_t, char32_t>& map, char32_t c, bool upper) const
    {
        if (charset_.isUtf8())
            return upper ? charset_.toUpper(c) : charset_.toLower(c);
        // Characters missing from the table map to themselves.
        return map.value(c, c);
    }

    const CharacterSet& charset_;
    std::vector<char32_t> chars_;
    // Single-byte code pages only; where two bytes stand for one character the first wins.
    QHash<char32_t, char32_t> upper_, lower_;
    QHash<char32_t, char> bytes_;
};

QByteArray mapAscii(QByteArrayView text, char from, char to)
{
    QByteArray out = text.toByteArray();
    for (char& c : out)
        if (c >= from && c <= to) c = char(c ^ 0x20);
    return out;
}

QByteArray joinLines(const QList<QByteArray>& lines, bool finalBreak)
{
    qsizetype size = 0;
    // Reserves two bytes of CR LF per line, which is one break more than needed when there is no
    // final break.
    for (const QByteArray& l : lines) size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (finalBreak || i + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

// Case-insensitive order of lines: the characters folded to one case, compared by code
// point (an invalid byte as its escape). Lines are compared first by an eight-byte prefix
// of their folded UTF-8 form held as a number, which settles almost every comparison.
class FoldedOrder {
public:
    explicit FoldedOrder(const CharacterSet& charset) : utf8_(charset.isUtf8())
    {
        // Precomputes the folded form of every single byte, decoding it first in a code page;
        // escaped invalid bytes stay unfolded, so they compare by their escape value.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const char32_t c = utf8_ ? char32_t(b) : charset.decode(QByteArrayView(&byte, 1), 0);
            byteFold_[b] = CharacterSet::isEscapedByte(c) ? c : QChar::toCaseFolded(c);
        }
    }

    // The folded character at i of line, its byte count in *n.
    char32_t folded(QByteArrayView line, qsizetype i, int* n) const
    {
        const auto b = static_cast<unsigned char>(line[i]);
        // ASCII in UTF-8 and every byte of a code page read the table; only bytes of 0x80 and
        // above in UTF-8 start a multi-byte decode.
        if (b < 0x80 || !utf8_) {
            *n = 1;
            return byteFold_[b];
        }
        const char32_t c = CharacterSet::utf8().decode(line, i, n);
        return CharacterSet::isEscapedByte(c) ? c : QChar::toCaseFolded(c);
    }

    quint64 prefix(QByteArrayView line) const
    {
        // Packs the first eight bytes of the folded UTF-8 form big-endian, zero-padded; since
        // UTF-8 byte order follows code point order, keys order lines as compare() does. Example:
        // "Ab" folds to "ab", key 0x6162000000000000.
        quint64 key = 0;
        int filled = 0;
        for (qsizetype i = 0; i < line.size() && filled < 8;) {
            int n;
            const char32_t c = folded(line, i, &n);
            i += n;
            char bytes[4];
            const int length = utf8Bytes(c, bytes);
            for (int k = 0; k < length && filled < 8; ++k, ++filled)
                key |= quint64(static_cast<unsigned char>(bytes[k])) << (8 * (7 - filled));
        }
        return key;
    }

    // < 0, 0 or > 0 as a is before, equal to or after b.
    int compare(QByteArrayView a, QByteArrayView b) const
    {
        qsizetype i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            int n, m;
            const char32_t x = folded(a, i, &n), y = folded(b, j, &m);
            if (x != y)
                return x < y ? -1 : 1;
            i += n;
            j += m;
        }
        // When one line runs out first it sorts first: a longer a gives 1 - 0 = 1.
        return (i < a.size()) - (j < b.size());
    }

private:
    // Standard UTF-8 encoding of one code point into 1 to 4 bytes by its range, used to build
    // prefix keys.
    static int utf8Bytes(char32_t c, char* d)
    {
        if (c < 0x80) { d[0] = char(c); return 1; }
        if (c < 0x800) { d[0] = char(0xC0 | (c >> 6)); d[1] = char(0x80 | (c & 0x3F)); return 2; }
        if (c < 0x10000) {
            d[0] = char(0xE0 | (c >> 12)); d[1] = char(0x80 | ((c >> 6) & 0x3F)); d[2] = char(0x80 | (c & 0x3F));
            return 3;
        }
        d[0] = char(0xF0 | (c >> 18)); d[1] = char(0x80 | ((c >> 12) & 0x3F));
        d[2] = char(0x80 | ((c >> 6) & 0x3F)); d[3] = char(0x80 | (c & 0x3F));
        return 4;
    }

    bool utf8_;
    char32_t byteFold_[256];
};

} // namespace

QByteArray UpperCaseAscii(QByteArrayView text)
{
    return mapAscii(text, 'a', 'z');
}

QByteArray LowerCaseAscii(QByteArrayView text)
{
    return mapAscii(text, 'A', 'Z');
}

QByteArray InvertCase(QByteArrayView text, const CharacterSet& charset)
{
    CaseText s(text, charset);
    // Characters that are neither upper nor lower case, including escapes, stay as they are.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.isUpper(i)) s.toLower(i);
        else if (s.isLower(i)) s.toUpper(i);
    }
    return s.bytes();
}

QByteArray CapitalizeCase(QByteArrayView text, const CharacterSet& charset)
{
    // Raises the first character after each run of delimiters and lowers every other character
    // that follows a non-delimiter. Example: "hELLO wORLD" becomes "hello World" in the loop, then
    // "Hello World" at the end.
    CaseText s(text, charset);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        if (isDelimiter(s[i])) {
            qsizetype j = i + 1;
            while (j < n && isDelimiter(s[j])) ++j;
            if (j >= n)
                break;
            if (!s.isUpper(j)) s.toUpper(j);
            i = j;
        } else {
            if (!s.isLower(i + 1)) s.toLower(i + 1);
            ++i;
        }
    }
    // The loop never changes index 0, so the first character is raised here, and only when it is
    // lower case.
    if (n > 0 && s.isLower(0)) s.toUpper(0);
    return s.bytes();
}

QByteArray SentensizeCase(QByteArrayView text, const CharacterSet& charset)
{
    // Lowers each character that follows a non-end character and raises the first character after
    // a sentence end followed by white space. Example: "hi. THERE" becomes "hi. There", then "Hi.
    // There".
    CaseText s(text, charset);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        if (!isSentenceEnd(s[i])) {
            if (!s.isLower(i + 1)) s.toLower(i + 1);
            ++i;
        } else if (isWhite(s[i + 1])) {
            qsizetype j = i + 2;
            while (j < n && isWhite(s[j])) ++j;
            if (j >= n)
                break;
            if (!s.isUpper(j)) s.toUpper(j);
            i = j;
        } else {
            // The character right after the sentence end keeps its case.
            if (i + 2 < n && !s.isLower(i + 2)) s.toLower(i + 2);
            i += 2;
        }
    }
    if (n > 0 && s.isLower(0)) s.toUpper(0);
    return s.bytes();
}

QByteArray TabsToSpaces(QByteArrayView text, int tabWidth)
{
    // Each tab becomes exactly tabWidth spaces wherever it stands, so the output size is known in
    // advance: "a\tb" at width 4 gives "a    b", and three tabs add nine bytes.
    tabWidth = qMax(tabWidth, 1);
    const qsizetype tabs = text.count('\t');
    // Without tabs the result is a plain copy of the bytes.
    if (tabs == 0)
        return text.toByteArray();
    QByteArray out(text.size() + tabs * (tabWidth - 1), Qt::Uninitialized);
    char* d = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', size_t(end - p)));
        const char* stop = tab ? tab : end;
        std::memcpy(d, p, size_t(stop - p));
        d += stop - p;
        if (!tab)
            break;
        std::memset(d, ' ', size_t(tabWidth));
        d += tabWidth;
        p = tab + 1;
    }
    return out;
}

QByteArray SpacesToTabs(QByteArrayView text, int tabWidth)
{
    tabWidth = qMax(tabWidth, 1);
    // Tabs are expanded first so that mixed runs of tabs and spaces are counted together; each run
    // then shrinks or stays, so the output never outgrows spaced.
    const QByteArray spaced = TabsToSpaces(text, tabWidth);
    QByteArray out(spaced.size(), Qt::Uninitialized);
    char* d = out.data();
    const char* p = spaced.constData();
    const char* const end = p + spaced.size();
    while (p < end) {
        const char* space = static_cast<const char*>(std::memchr(p, ' ', size_t(end - p)));
        const char* stop = space ? space : end;
        std::memcpy(d, p, size_t(stop - p));
        d += stop - p;
        if (!space)
            break;
        const char* run = space;
        while (run < end && *run == ' ') ++run;
        // Each run of spaces becomes count / tabWidth tabs followed by the remainder as spaces,
        // with no regard to columns: 10 spaces at width 4 give two tabs and two spaces.
        const qsizetype count = run - space;
        std::memset(d, '\t', size_t(count / tabWidth));
        d += count / tabWidth;
        std::memset(d, ' ', size_t(count % tabWidth));
        d += count % tabWidth;
        p = run;
    }
    out.truncate(d - out.constData());
    return out;
}

QList<QByteArrayView> SelectionLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    // Splits at CR LF, lone CR and lone LF.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A trailing break leaves start at the end, so it adds no empty line: "a\r\nb\r\n" gives two
    // lines, and empty text gives none.
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QByteArray SortLines(QByteArrayView text, const CharacterSet& charset, bool finalBreak)
{
    const QList<QByteArrayView> lines = SelectionLines(text);
    const FoldedOrder order(charset);
    struct Entry {
        quint64 prefix;
        int line;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(lines.size()));
    // Each line's prefix key is computed once, so most comparisons in the sort are one integer
    // test and only lines with equal keys are walked in full.
    for (int i = 0; i < int(lines.size()); ++i) entries.push_back({order.prefix(lines[i]), i});
    // stable_sort keeps lines that differ only in case, or are equal, in their original order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return order.compare(lines[a.line], lines[b.line]) < 0;
    });
    qsizetype size = 0;
    // Each line plus CR LF bounds the output even where the original break was one byte; the
    // unused rest is cut off after the loop.
    for (QByteArrayView line : lines) size += line.size() + 2;
    QByteArray out(size, Qt::Uninitialized);
    char* d = out.data();
    for (size_t k = 0; k < entries.size(); ++k) {
        const QByteArrayView line = lines[entries[k].line];
        if (!line.isEmpty()) std::memcpy(d, line.data(), size_t(line.size()));
        d += line.size();
        if (finalBreak || k + 1 < entries.size()) {
            *d++ = '\r';
            *d++ = '\n';
        }
    }
    out.truncate(d - out.constData());
    return out;
}

QByteArray NumberLines(QByteArrayView text, int indent, bool finalBreak)
{
    // Each line becomes indent spaces, its 1-based number and ") ": with indent 2, a first line
    // "foo" becomes "  1) foo". A negative indent counts as zero.
    const QByteArray prefix(qMax(indent, 0), ' ');
    const QList<QByteArrayView> lines = SelectionLines(text);
    QList<QByteArray> numbered;
    numbered.reserve(lines.size());
    for (qsizetype k = 0; k < lines.size(); ++k)
        numbered.append(prefix + QByteArray::number(k + 1) + ") " + lines[k].toByteArray());
    // joinLines puts CR LF between the lines and after the last only with finalBreak.
    return joinLines(numbered, finalBreak);
}
