// Keyword lookup through a list of hash buckets filled from word lists given as text.
#pragma once

#include "highlight/ByteSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <vector>

// A member enters its keywords as lists of words separated by bytes that are not
// identifier characters ("and array begin ..."), each list with its token kind. The
// member's hash function picks the bucket (taken modulo the bucket count); within a
// bucket entries are kept in ascending order of length, so a lookup stops at the first
// longer entry. Comparison is exact or without regard to ASCII case, as the member
// asks (a member that ignores case needs a hash that folds case, such as foldedHash);
// a word already present, compared without regard to case, is refused.
//
// The same structure serves as the "hashed word list" of members that keep their
// words that way.
class KeywordHashEntryList {
public:
    using HashFunction = quint32 (*)(const char* word, qsizetype length);

    KeywordHashEntryList(int bucketCount, HashFunction hash, const ByteSet& identifierChars,
                         bool ignoreCase);

    // Throws EHighlighterError("Keyword "<word>" already in list") for a repeated word;
    // the words before it stay entered.
    void addWords(QByteArrayView list, int kind);
    void addWord(QByteArrayView word, int kind);

    // The kind of the keyword, or -1.
    int find(const char* word, qsizetype length) const;
    int count() const { return count_; }

    // A general-purpose hash for members without one of their own: FNV-1a over the
    // bytes with ASCII letters folded to lower case.
    static quint32 foldedHash(const char* word, qsizetype length);

private:
    struct Entry {
        QByteArray word;
        int kind;
    };
    bool equal(const QByteArray& keyword, const char* word, qsizetype length) const;

    std::vector<std::vector<Entry>> buckets_;
    HashFunction hash_;
    ByteSet identifierChars_;
    bool ignoreCase_;
    QSet<QByteArray> foldedWords_;
    int count_ = 0;
};
