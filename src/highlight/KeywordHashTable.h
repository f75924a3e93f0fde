// Keyword lookup by hash dispatch: a word's hash selects the few keywords it is compared with.
#pragma once

#include <QtGlobal>

#include <array>
#include <span>
#include <string_view>
#include <vector>

// The hash of a word is the sum of its bytes' weights. A word whose hash is at or past
// the slot count is no keyword and is compared with nothing; otherwise it is compared
// only with the keywords of its slot, exactly, or without regard to ASCII case for
// tables that ignore case (their weights give both cases of a letter the same value).
//
// Keywords are views of static storage (the languages' constexpr arrays); the table
// never copies them.
class KeywordHashTable {
public:
    using Weights = std::array<quint8, 256>;

    // "A".."Z" count 1..26, "a".."z" 2..27, everything else 0.
    static constexpr Weights caseSensitiveWeights()
    {
        Weights w{};
        for (int c = 'A'; c <= 'Z'; ++c) w[size_t(c)] = quint8(c - 'A' + 1);
        for (int c = 'a'; c <= 'z'; ++c) w[size_t(c)] = quint8(c - 'a' + 2);
        return w;
    }
    // Both cases of a letter count 1..26, everything else 0.
    static constexpr Weights caseInsensitiveWeights()
    {
        Weights w{};
        for (int c = 'A'; c <= 'Z'; ++c) w[size_t(c)] = w[size_t(c + 32)] = quint8(c - 'A' + 1);
        return w;
    }

    KeywordHashTable(int slotCount, const Weights& weights, bool ignoreCase);

    // Enters words with the token kind a match gives. Throws EHighlighterError when a
    // word's hash has no slot or the word is already in the table.
    void add(std::span<const std::string_view> words, int kind);

    int slotCount() const { return int(slots_.size()); }
    // The weight of one byte: a member summing them while it scans a word can look the
    // word up with the find below without reading it twice.
    quint8 weight(uchar c) const { return weights_[c]; }
    qint64 hash(const char* word, qsizetype length) const
    {
        qint64 h = 0;
        for (qsizetype i = 0; i < length; ++i) h += weights_[uchar(word[i])];
        return h;
    }
    // The kind of the keyword, or -1 when the word is none.
    int find(const char* word, qsizetype length) const { return find(word, length, hash(word, length)); }
    // The same with a hash the member computed while scanning the word.
    int find(const char* word, qsizetype length, qint64 hash) const;

private:
    struct Entry {
        std::string_view word;
        int kind;
    };
    bool equal(std::string_view keyword, const char* word, qsizetype length) const;

    Weights weights_;
    bool ignoreCase_;
    std::vector<std::vector<Entry>> slots_;
};
