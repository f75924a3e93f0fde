// Keyword lookup by binary search in a sorted word list.
#pragma once

#include <QtGlobal>

#include <span>
#include <string_view>
#include <vector>

// Words come from the languages' constexpr arrays (static storage; never copied). A
// list that ignores case orders and compares the words with ASCII case folded, without
// copying the token, and find() still reports the word as it is spelled in the table,
// so a member can accept only the listed spelling.
class SortedWordList {
public:
    struct Entry {
        std::string_view word;
        int kind;
    };

    explicit SortedWordList(bool ignoreCase) : ignoreCase_(ignoreCase) {}

    // Throws EHighlighterError("Keyword "<word>" already in list") for a repeated word.
    void add(std::span<const std::string_view> words, int kind);

    // The entry of the word, or none.
    const Entry* find(const char* word, qsizetype length) const;
    int count() const { return int(entries_.size()); }

private:
    int compare(std::string_view a, std::string_view b) const;

    std::vector<Entry> entries_;   // ordered by compare()
    size_t longest_ = 0;
    bool ignoreCase_;
};
