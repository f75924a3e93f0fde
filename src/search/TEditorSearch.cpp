// The plain-text search engine: a literal pattern found with a skip-table scan.
#include "search/TEditorSearch.h"

#include "search/SearchCharacters.h"

#include <cstring>

TEditorSearch::TEditorSearch(const CharacterSet& characterSet) : chars_(&SearchCharacters::of(characterSet))
{
    buildCaseMap();
}

void TEditorSearch::AssignCharacterSet(const CharacterSet& characterSet)
{
    const SearchCharacters* chars = &SearchCharacters::of(characterSet);
    if (chars == chars_)
        return;
    chars_ = chars;
    buildCaseMap();
    tablesValid_ = false;
}

void TEditorSearch::AssignPattern(QByteArrayView pattern)
{
    if (pattern != QByteArrayView(pattern_)) {
        pattern_ = pattern.toByteArray();
        tablesValid_ = false;
    }
    results_.clear();
    lengths_.clear();
}

void TEditorSearch::AssignOptions(SearchOptions options)
{
    const bool caseSensitive = options.testFlag(SearchOption::MatchCase);
    if (caseSensitive != caseSensitive_) {
        caseSensitive_ = caseSensitive;
        buildCaseMap();
        tablesValid_ = false;
    }
    wholeWord_ = options.testFlag(SearchOption::WholeWord);
}

void TEditorSearch::buildCaseMap()
{
    if (caseSensitive_) {
        for (int b = 0; b < 256; ++b)
            caseMap_[b] = static_cast<unsigned char>(b);
    } else {
        std::memcpy(caseMap_, chars_->lowerTable(), 256);
    }
}

void TEditorSearch::buildTables()
{
    const int m = int(pattern_.size());
    if (m == 0)
        throw EEditorSearch(QStringLiteral("Pattern is empty"));
    patternLength_ = m;

    // A case-insensitive UTF-8 pattern with a cased non-ASCII character cannot be folded
    // byte by byte: its other case may have other bytes, even another length.
    characterMode_ = false;
    lowered_.clear();
    if (chars_->isUtf8() && !caseSensitive_) {
        const CharacterSet& set = chars_->characterSet();
        for (qsizetype i = 0; i < m;) {
            int len;
            const char32_t cp = set.decode(pattern_, i, &len);
            if (cp >= 0x80 && (set.toLower(cp) != cp || set.toUpper(cp) != cp))
                characterMode_ = true;
            lowered_.append(chars_->lower(cp));
            i += len;
        }
    }

    mapped_.resize(m);
    for (int i = 0; i < m; ++i)
        mapped_[i] = char(caseMap_[static_cast<unsigned char>(pattern_[i])]);
    const auto* p = reinterpret_cast<const unsigned char*>(mapped_.constData());
    for (int& s : skip_)
        s = m + 1;
    for (int i = 0; i < m; ++i)
        skip_[p[i]] = m - i;     // the last occurrence wins; the last byte gets 1
    shift_ = m;
    for (int s = 1; s < m; ++s)
        if (p[m - 1] == p[m - 1 - s]) {
            shift_ = s;
            break;
        }
    tablesValid_ = true;
}

int TEditorSearch::ScanLine(QByteArrayView line)
{
    results_.clear();
    lengths_.clear();
    if (!tablesValid_)
        buildTables();
    if (characterMode_)
        scanCharacters(line);
    else if (caseSensitive_)
        scanBytes<true>(line);
    else
        scanBytes<false>(line);
    return int(results_.size());
}

// The window's last byte is at e; a failed comparison slides it by the skip distance of
// the byte just past the window (a byte 0 past the line's end). After a failed
// comparison whose last byte matched, it first slides by shift so that the next
// occurrence of that byte in the pattern lies under it.
template <bool Identity>
void TEditorSearch::scanBytes(QByteArrayView line)
{
    const auto* t = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    const qsizetype m = patternLength_;
    const auto* p = reinterpret_cast<const unsigned char*>(mapped_.constData());
    const unsigned char last = p[m - 1];
    auto map = [this](unsigned char b) { return Identity ? b : caseMap_[b]; };
    auto after = [&](qsizetype i) { return i < n ? map(t[i]) : static_cast<unsigned char>(0); };

    qsizetype e = m - 1;
    while (e < n) {
        if (map(t[e]) != last) {
            e += skip_[after(e + 1)];
            continue;
        }
        const qsizetype start = e - m + 1;
        bool equal;
        if (Identity) {
            equal = std::memcmp(t + start, p, size_t(m - 1)) == 0;
        } else {
            equal = true;
            for (qsizetype k = 0; k < m - 1; ++k)
                if (caseMap_[t[start + k]] != p[k]) {
                    equal = false;
                    break;
                }
        }
        if (equal && (!wholeWord_ || isWholeWord(line, start, e + 1))) {
            results_.append(int(start));
            e += m;
            continue;
        }
        e += shift_;
        if (e >= n)
            break;
        e += skip_[map(t[e])] - 1;
    }
}

// Character by character from each character start: an ASCII pattern character matches
// only its ASCII case forms, any other character every character with the same lower case.
void TEditorSearch::scanCharacters(QByteArrayView line)
{
    const CharacterSet& set = chars_->characterSet();
    const auto* t = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    const unsigned char* lower = chars_->lowerTable();
    qsizetype start = 0;
    while (start < n) {
        qsizetype q = start;
        bool equal = true;
        for (const char32_t want : std::as_const(lowered_)) {
            if (q >= n) {
                equal = false;
                break;
            }
            if (want < 0x80 || t[q] < 0x80) {
                if (t[q] >= 0x80 || lower[t[q]] != want) {
                    equal = false;
                    break;
                }
                ++q;
                continue;
            }
            int len;
            const char32_t cp = set.decode(line, q, &len);
            if (chars_->lower(cp) != want) {
                equal = false;
                break;
            }
            q += len;
        }
        if (equal && (!wholeWord_ || isWholeWord(line, start, q))) {
            results_.append(int(start));
            lengths_.append(int(q - start));
            start = q;
            continue;
        }
        start = set.nextChar(line, start);
    }
}

bool TEditorSearch::isWholeWord(QByteArrayView line, qsizetype start, qsizetype end) const
{
    return !chars_->isWordBefore(line, start) && !chars_->isWordAt(line, end);
}

int TEditorSearch::MatchStart(int index) const
{
    return index >= 0 && index < results_.size() ? results_[index] + 1 : 0;
}

int TEditorSearch::MatchLength(int index) const
{
    if (characterMode_ && index >= 0 && index < lengths_.size())
        return lengths_[index];
    return int(pattern_.size());
}

QByteArray TEditorSearch::ReplacementFor(QByteArrayView, QByteArrayView replacement)
{
    return replacement.toByteArray();
}
