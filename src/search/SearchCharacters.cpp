// Per-encoding byte tables and character tests shared by the search engines.
#include "search/SearchCharacters.h"

#include <QChar>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <memory>

namespace {

// Unicode's case classes: every code point that shares its simple case folding with
// another, ascending, each with the next member of its class (the members form a cycle).
struct UnicodeClasses {
    // Case classes are stored as links: units holds every member of a class of two or more,
    // ascending, so a lookup binary-searches it, and next at the same index names the following
    // member of that class.
    std::vector<char32_t> units;
    std::vector<char32_t> next;
};

const UnicodeClasses& unicodeClasses()
{
    // Built once, on first use, by scanning every code point; the static local's initialization
    // runs only once even with several threads.
    static const UnicodeClasses classes = [] {
        std::vector<std::pair<char32_t, char32_t>> byFold;   // (fold, code point)
        for (char32_t cp = 0; cp < 0x110000; ++cp) {
            // Surrogates cannot be folded, so the scan jumps from 0xD800 straight to 0xE000.
            if (cp == 0xD800)
                cp = 0xE000;
            const char32_t f = QChar::toCaseFolded(cp);
            // Each code point that folds elsewhere is filed under its fold, and the fold itself is
            // added when it folds to itself, so 'A' gives (a, A) and (a, a); duplicate pairs from
            // further members are removed after sorting.
            if (f != cp) {
                byFold.emplace_back(f, cp);
                if (QChar::toCaseFolded(f) == f)
                    byFold.emplace_back(f, f);
            }
        }
        std::sort(byFold.begin(), byFold.end());
        byFold.erase(std::unique(byFold.begin(), byFold.end()), byFold.end());
        std::vector<std::pair<char32_t, char32_t>> links;   // (unit, next member)
        for (size_t i = 0; i < byFold.size();) {
            size_t j = i;
            while (j < byFold.size() && byFold[j].first == byFold[i].first)
                ++j;
            // A fold shared by only one code point forms no class; otherwise each member links to
            // the next larger one and the largest links back to the smallest, closing the cycle.
            if (j - i > 1)
                for (size_t k = i; k < j; ++k)
                    links.emplace_back(byFold[k].second, byFold[k + 1 < j ? k + 1 : i].second);
            i = j;
        }
        // Sorted by unit so that forms can find any member with lower_bound.
        std::sort(links.begin(), links.end());
        UnicodeClasses c;
        for (const auto& [unit, next] : links) {
            c.units.push_back(unit);
            c.next.push_back(next);
        }
        return c;
    }();
    return classes;
}

} // namespace

SearchCharacters::SearchCharacters(const CharacterSet& set) : set_(set), utf8_(set.isUtf8())
{
    char32_t codePoint[256];
    for (int b = 0; b < 256; ++b) {
        // By default every byte folds and lowers to itself and has no alternative; high bytes of
        // UTF-8 keep only these defaults.
        fold_[b] = alternative_[b] = lower_[b] = static_cast<unsigned char>(b);
        word_[b] = false;
        if (utf8_ && b >= 0x80)
            continue;
        const char byte = char(b);
        const char32_t cp = set.decode(QByteArrayView(&byte, 1), 0);
        codePoint[b] = cp;
        word_[b] = isWordCharacter(cp);
        // Keep a mapping only when the lower form is one byte of this encoding too.
        const QByteArray low = set.encode(set.toLower(cp));
        if (low.size() == 1 && set.decode(low, 0) == set.toLower(cp))
            lower_[b] = static_cast<unsigned char>(low[0]);
    }
    // In UTF-8, ASCII folding is just A..Z to a..z, and wide_ marks ASCII bytes whose case class
    // reaches a non-ASCII character.
    if (utf8_) {
        const UnicodeClasses& u = unicodeClasses();
        cased_ = u.units;
        for (int b = 'A'; b <= 'Z'; ++b) {
            fold_[b] = static_cast<unsigned char>(b + 32);
            alternative_[b] = static_cast<unsigned char>(b + 32);
            alternative_[b + 32] = static_cast<unsigned char>(b);
        }
        for (int b = 0; b < 0x80; ++b) {
            narrow_[b] = true;
            char32_t f[MaxForms];
            const int n = forms(char32_t(b), f);
            for (int k = 0; k < n; ++k)
                wide_[b] = wide_[b] || f[k] >= 0x80;
        }
        return;
    }
    // A single-byte class: the bytes whose code points fold alike.
    char32_t folded[256];
    for (int b = 0; b < 256; ++b)
        folded[b] = CharacterSet::isEscapedByte(codePoint[b]) ? codePoint[b] : QChar::toCaseFolded(codePoint[b]);
    // Each byte's class is every byte whose folded code point matches: fold_ takes the smallest
    // such byte, alternative_ is set only for a class of exactly two, and cased_ lists, ascending,
    // every byte with a partner.
    for (int b = 0; b < 256; ++b) {
        int count = 0, other = b;
        for (int c = 0; c < 256; ++c)
            if (folded[c] == folded[b]) {
                if (count++ == 0)
                    fold_[b] = static_cast<unsigned char>(c);
                if (c != b)
                    other = c;
            }
        narrow_[b] = count <= 2;
        if (count == 2)
            alternative_[b] = static_cast<unsigned char>(other);
        if (count > 1)
            cased_.push_back(char32_t(b));
    }
}

const SearchCharacters& SearchCharacters::of(const CharacterSet& characterSet)
{
    static QMutex mutex;
    static QHash<const CharacterSet*, std::shared_ptr<SearchCharacters>> tables;
    QMutexLocker lock(&mutex);
    // Tables are keyed by the CharacterSet's address and never removed, so the reference returned
    // stays valid while the program runs.
    auto& slot = tables[&characterSet];
    if (!slot)
        slot.reset(new SearchCharacters(characterSet));
    return *slot;
}

char32_t SearchCharacters::fold(char32_t unit) const
{
    if (!utf8_ || unit < 0x80)
        return fold_[unit & 0xFF];
    return CharacterSet::isEscapedByte(unit) ? unit : QChar::toCaseFolded(unit);
}

// out[0] is always the unit itself and at most MaxForms forms are written; a unit outside every
// class gives 1.
int SearchCharacters::forms(char32_t unit, char32_t* out) const
{
    out[0] = unit;
    if (!utf8_) {
        int n = 1;
        const unsigned char f = fold_[unit & 0xFF];
        for (int b = 0; b < 256 && n < MaxForms; ++b)
            if (fold_[b] == f && char32_t(b) != unit)
                out[n++] = char32_t(b);
        return n;
    }
    const UnicodeClasses& u = unicodeClasses();
    auto it = std::lower_bound(u.units.begin(), u.units.end(), unit);
    if (it == u.units.end() || *it != unit)
        return 1;
    int n = 1;
    // Follows the cycle from the unit's successor until it comes back round to the unit.
    for (char32_t c = u.next[size_t(it - u.units.begin())]; c != unit && n < MaxForms;) {
        out[n++] = c;
        it = std::lower_bound(u.units.begin(), u.units.end(), c);
        c = u.next[size_t(it - u.units.begin())];
    }
    return n;
}

char32_t SearchCharacters::lower(char32_t cp) const
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return set_.toLower(cp);
}

bool SearchCharacters::isWordCharacter(char32_t cp) const
{
    if (cp < 0x80)
        return cp == '_' || (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
    return set_.isLetterOrDigit(cp);
}

bool SearchCharacters::isWordAt(QByteArrayView text, qsizetype i) const
{
    // Positions outside the text are never word characters, which makes the text's edges behave as
    // non-word neighbours.
    if (i < 0 || i >= text.size())
        return false;
    const auto b = static_cast<unsigned char>(text[i]);
    if (!utf8_ || b < 0x80)
        return word_[b];
    return isWordCharacter(set_.decode(text, i));
}

bool SearchCharacters::isWordBefore(QByteArrayView text, qsizetype i) const
{
    if (i <= 0 || i > text.size())
        return false;
    const auto b = static_cast<unsigned char>(text[i - 1]);
    if (!utf8_ || b < 0x80)
        return word_[b];
    // The character before i may span several bytes, so its start is found before it is decoded.
    return isWordCharacter(set_.decode(text, set_.charStart(text, i - 1)));
}
