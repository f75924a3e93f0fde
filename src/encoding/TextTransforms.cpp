#include "encoding/TextTransforms.h"

#include "editor/CharacterSet.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

bool isDelimiter(char32_t c)
{
    if ((c >= 9 && c <= 13) || c == 0xAB || c == 0xBB)
        return true;
    return c < 0x80 && std::strchr(" !\"'(),./:;<>?[\\]{}", int(c)) != nullptr && c != 0;
}

bool isSentenceEnd(char32_t c)
{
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
    CaseText(QByteArrayView text, const CharacterSet& charset) : charset_(charset)
    {
        chars_.reserve(size_t(text.size()));
        for (qsizetype i = 0; i < text.size();) {
            int n;
            chars_.push_back(charset.decode(text, i, &n));
            i += n;
        }
    }

    qsizetype size() const { return qsizetype(chars_.size()); }
    char32_t operator[](qsizetype i) const { return chars_[size_t(i)]; }
    bool isUpper(qsizetype i) const { return !escaped(i) && QChar::isUpper(chars_[size_t(i)]); }
    bool isLower(qsizetype i) const { return !escaped(i) && QChar::isLower(chars_[size_t(i)]); }
    void toUpper(qsizetype i) { chars_[size_t(i)] = charset_.toUpper(chars_[size_t(i)]); }
    void toLower(qsizetype i) { chars_[size_t(i)] = charset_.toLower(chars_[size_t(i)]); }

    QByteArray bytes() const
    {
        QByteArray out;
        out.reserve(qsizetype(chars_.size()));
        if (charset_.isUtf8()) {
            for (char32_t c : chars_) charset_.appendEncoded(out, c);
            return out;
        }
        // A single-byte code page: one lookup per character instead of a table search.
        QHash<char32_t, char> bytes;
        for (int b = 255; b >= 0; --b) {
            const char byte = char(b);
            bytes.insert(charset_.decode(QByteArrayView(&byte, 1), 0), byte);
        }
        for (char32_t c : chars_) {
            const auto it = bytes.constFind(c);
            if (it != bytes.constEnd()) out += *it;
            else charset_.appendEncoded(out, c);
        }
        return out;
    }

private:
    bool escaped(qsizetype i) const { return CharacterSet::isEscapedByte(chars_[size_t(i)]); }

    const CharacterSet& charset_;
    std::vector<char32_t> chars_;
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
    for (const QByteArray& l : lines) size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (finalBreak || i + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

// A line's sort key: its characters folded to one case, as UTF-8, so that comparing keys
// byte by byte orders the folded code points.
QByteArray foldedKey(QByteArrayView line, const CharacterSet& charset)
{
    QByteArray key;
    key.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x80 && charset.isUtf8()) {
            key += char(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        int n;
        const char32_t c = charset.decode(line, i, &n);
        i += n;
        if (CharacterSet::isEscapedByte(c)) {
            key += char(c - 0xDC00);
            continue;
        }
        CharacterSet::utf8().appendEncoded(key, QChar::toCaseFolded(c));
    }
    return key;
}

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
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.isUpper(i)) s.toLower(i);
        else if (s.isLower(i)) s.toUpper(i);
    }
    return s.bytes();
}

QByteArray CapitalizeCase(QByteArrayView text, const CharacterSet& charset)
{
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
    if (n > 0 && s.isLower(0)) s.toUpper(0);
    return s.bytes();
}

QByteArray SentensizeCase(QByteArrayView text, const CharacterSet& charset)
{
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
    tabWidth = qMax(tabWidth, 1);
    const qsizetype tabs = text.count('\t');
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
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QByteArray SortLines(QByteArrayView text, const CharacterSet& charset, bool finalBreak)
{
    const QList<QByteArrayView> lines = SelectionLines(text);
    std::vector<QByteArray> keys;
    keys.reserve(size_t(lines.size()));
    for (QByteArrayView line : lines) keys.push_back(foldedKey(line, charset));
    std::vector<int> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    QList<QByteArray> sorted;
    sorted.reserve(lines.size());
    for (int i : order) sorted.append(lines[i].toByteArray());
    return joinLines(sorted, finalBreak);
}

QByteArray NumberLines(QByteArrayView text, int indent, bool finalBreak)
{
    const QByteArray prefix(qMax(indent, 0), ' ');
    const QList<QByteArrayView> lines = SelectionLines(text);
    QList<QByteArray> numbered;
    numbered.reserve(lines.size());
    for (qsizetype k = 0; k < lines.size(); ++k)
        numbered.append(prefix + QByteArray::number(k + 1) + ") " + lines[k].toByteArray());
    return joinLines(numbered, finalBreak);
}
