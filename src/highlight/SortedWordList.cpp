// Keyword lookup by binary search in a sorted word list.
#include "highlight/SortedWordList.h"

#include "highlight/EHighlighterError.h"
#include "highlight/KeywordArray.h"

#include <QString>

#include <algorithm>

int SortedWordList::compare(std::string_view a, std::string_view b) const
{
    if (ignoreCase_)
        return compareIgnoringCase(a, b);
    // The result is reduced to -1, 0 or 1, matching compareIgnoringCase.
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

void SortedWordList::add(std::span<const std::string_view> words, int kind)
{
    for (std::string_view w : words) {
        // The search uses the same compare as the ordering, so a list that ignores case finds
        // "BEGIN" at the place of "begin" and refuses it as a repeat.
        auto it = std::lower_bound(entries_.begin(), entries_.end(), w,
                                   [this](const Entry& e, std::string_view x) { return compare(e.word, x) < 0; });
        if (it != entries_.end() && compare(it->word, w) == 0)
            throw EHighlighterError(QStringLiteral("Keyword \"%1\" already in list")
                                        .arg(QString::fromLatin1(w.data(), qsizetype(w.size()))));
        // Inserting at the lower bound keeps entries_ ordered by compare. Each insert shifts the
        // later entries.
        entries_.insert(it, {w, kind});
        longest_ = std::max(longest_, w.size());
    }
}

const SortedWordList::Entry* SortedWordList::find(const char* word, qsizetype length) const
{
    // Example: when the longest word has 8 bytes, a 12-byte token is rejected without a search. An
    // empty token is rejected too.
    if (length <= 0 || size_t(length) > longest_)
        return nullptr;
    const std::string_view w(word, size_t(length));
    auto it = std::lower_bound(entries_.begin(), entries_.end(), w,
                               [this](const Entry& e, std::string_view x) { return compare(e.word, x) < 0; });
    if (it != entries_.end() && compare(it->word, w) == 0)
        return &*it;
    return nullptr;
}
