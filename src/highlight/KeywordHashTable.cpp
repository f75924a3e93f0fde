// Keyword lookup by hash dispatch: a word's hash selects the few keywords it is compared with.
#include "highlight/KeywordHashTable.h"

#include "highlight/EHighlighterError.h"
#include "highlight/KeywordArray.h"

#include <cstring>

KeywordHashTable::KeywordHashTable(int slotCount, const Weights& weights, bool ignoreCase)
    : weights_(weights), ignoreCase_(ignoreCase), slots_(size_t(slotCount))
{
}

void KeywordHashTable::add(std::span<const std::string_view> words, int kind)
{
    for (std::string_view w : words) {
        // The hash is a sum of weights of at most 255 each, held in 64 bits, so it cannot overflow
        // for any real word.
        const qint64 h = hash(w.data(), qsizetype(w.size()));
        const QString text = QString::fromLatin1(w.data(), qsizetype(w.size()));
        // Example: with case-insensitive weights, "zz" hashes to 52, so a table of 50 slots
        // refuses it.
        if (h >= qint64(slots_.size()))
            throw EHighlighterError(QStringLiteral("Keyword \"%1\" has hash %2, past the table's %3 slots")
                                        .arg(text).arg(h).arg(slots_.size()));
        // Equal words have equal hashes, so searching only their own slot is enough to find a
        // repeat. The comparison follows ignoreCase_.
        if (find(w.data(), qsizetype(w.size()), h) >= 0)
            throw EHighlighterError(QStringLiteral("Keyword \"%1\" already in list").arg(text));
        // The view itself is stored, so the array it points into must outlive the table.
        slots_[size_t(h)].push_back({w, kind});
    }
}

bool KeywordHashTable::equal(std::string_view keyword, const char* word, qsizetype length) const
{
    if (qsizetype(keyword.size()) != length)
        return false;
    if (!ignoreCase_)
        return std::memcmp(keyword.data(), word, size_t(length)) == 0;
    return compareIgnoringCase(keyword, std::string_view(word, size_t(length))) == 0;
}

int KeywordHashTable::find(const char* word, qsizetype length, qint64 hash) const
{
    // A caller-supplied hash can fall outside the slots. Such a word is reported as no keyword,
    // and nothing is compared.
    if (hash < 0 || hash >= qint64(slots_.size()))
        return -1;
    for (const Entry& e : slots_[size_t(hash)])
        if (equal(e.word, word, length))
            return e.kind;
    return -1;
}
