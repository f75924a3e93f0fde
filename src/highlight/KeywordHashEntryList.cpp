// Keyword lookup through a list of hash buckets filled from word lists given as text.
#include "highlight/KeywordHashEntryList.h"

#include "highlight/EHighlighterError.h"
#include "highlight/KeywordArray.h"

#include <cstring>

KeywordHashEntryList::KeywordHashEntryList(int bucketCount, HashFunction hash,
                                           const ByteSet& identifierChars, bool ignoreCase)
    : buckets_(size_t(qMax(1, bucketCount))), hash_(hash), identifierChars_(identifierChars),
      ignoreCase_(ignoreCase)
{
}

quint32 KeywordHashEntryList::foldedHash(const char* word, qsizetype length)
{
    // These are the 32-bit FNV-1a offset basis and prime.
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i) {
        // Folding before mixing gives "Begin" and "BEGIN" the same hash, which lookups that ignore
        // case rely on.
        h ^= uchar(asciiLower(word[i]));
        h *= 16777619u;
    }
    return h;
}

// Each maximal run of identifier bytes is one word, and all other bytes separate words. Example:
// "and, array" enters "and" and "array". An empty list enters nothing.
void KeywordHashEntryList::addWords(QByteArrayView list, int kind)
{
    qsizetype i = 0;
    while (i < list.size()) {
        while (i < list.size() && !identifierChars_.contains(uchar(list[i]))) ++i;
        const qsizetype start = i;
        while (i < list.size() && identifierChars_.contains(uchar(list[i]))) ++i;
        if (i > start)
            addWord(list.sliced(start, i - start), kind);
    }
}

void KeywordHashEntryList::addWord(QByteArrayView word, int kind)
{
    // Words are always folded for this check, so "Begin" after "begin" is refused even when the
    // list compares case exactly.
    const QByteArray folded = word.toByteArray().toLower();
    if (foldedWords_.contains(folded))
        throw EHighlighterError(QStringLiteral("Keyword \"%1\" already in list")
                                    .arg(QString::fromLatin1(word.data(), word.size())));
    foldedWords_.insert(folded);
    auto& bucket = buckets_[hash_(word.data(), word.size()) % buckets_.size()];
    auto it = bucket.begin();
    while (it != bucket.end() && it->word.size() <= word.size()) ++it;
    bucket.insert(it, {word.toByteArray(), kind});
    ++count_;
}

// find calls this only when the lengths are already equal, so comparing length bytes of each side
// is enough.
bool KeywordHashEntryList::equal(const QByteArray& keyword, const char* word, qsizetype length) const
{
    if (!ignoreCase_)
        return std::memcmp(keyword.constData(), word, size_t(length)) == 0;
    return compareIgnoringCase(std::string_view(keyword.constData(), size_t(length)),
                               std::string_view(word, size_t(length))) == 0;
}

int KeywordHashEntryList::find(const char* word, qsizetype length) const
{
    const auto& bucket = buckets_[hash_(word, length) % buckets_.size()];
    for (const Entry& e : bucket) {
        // Entries are ordered by length, so once an entry is longer than the word, no later entry
        // can match.
        if (e.word.size() > length)
            break;
        if (e.word.size() == length && equal(e.word, word, length))
            return e.kind;
    }
    return -1;
}
