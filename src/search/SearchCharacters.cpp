// Per-encoding byte tables and character tests shared by the search engines.
#include "search/SearchCharacters.h"

#include <QHash>
#include <QMutex>

#include <memory>

SearchCharacters::SearchCharacters(const CharacterSet& set) : set_(set), utf8_(set.isUtf8())
{
    for (int b = 0; b < 256; ++b) {
        inversion_[b] = lower_[b] = static_cast<unsigned char>(b);
        word_[b] = false;
        if (utf8_ && b >= 0x80)
            continue;
        const char byte = char(b);
        const char32_t cp = set.decode(QByteArrayView(&byte, 1), 0);
        word_[b] = isWordCharacter(cp);
        // Keep a mapping only when the other form is one byte of this encoding too.
        const QByteArray inv = set.encode(inversion(cp));
        if (inv.size() == 1 && set.decode(inv, 0) == inversion(cp))
            inversion_[b] = static_cast<unsigned char>(inv[0]);
        const QByteArray low = set.encode(set.toLower(cp));
        if (low.size() == 1 && set.decode(low, 0) == set.toLower(cp))
            lower_[b] = static_cast<unsigned char>(low[0]);
    }
}

const SearchCharacters& SearchCharacters::of(const CharacterSet& characterSet)
{
    static QMutex mutex;
    static QHash<const CharacterSet*, std::shared_ptr<SearchCharacters>> tables;
    QMutexLocker lock(&mutex);
    auto& slot = tables[&characterSet];
    if (!slot)
        slot.reset(new SearchCharacters(characterSet));
    return *slot;
}

char32_t SearchCharacters::inversion(char32_t cp) const
{
    if (cp < 0x80) {
        if (cp >= 'a' && cp <= 'z') return cp - 32;
        if (cp >= 'A' && cp <= 'Z') return cp + 32;
        return cp;
    }
    const char32_t upper = set_.toUpper(cp);
    return upper != cp ? upper : set_.toLower(cp);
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
    return isWordCharacter(set_.decode(text, set_.charStart(text, i - 1)));
}
