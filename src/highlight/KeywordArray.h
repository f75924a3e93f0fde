// Compile-time checks for the sorted keyword arrays the languages declare.
#pragma once

#include <array>
#include <span>
#include <string_view>

// A language lists each keyword table as a constexpr array of string_views and states
//   static_assert(isStrictlySorted(Keywords));
// so that a misplaced or repeated word fails the build rather than a lookup.
constexpr bool isStrictlySorted(std::span<const std::string_view> words)
{
    for (size_t i = 1; i < words.size(); ++i)
        if (!(words[i - 1] < words[i]))
            return false;
    return true;
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Byte order after folding ASCII upper case to lower case; for tables of languages that
// ignore case, where two words differing only in case would be one keyword.
constexpr int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = (unsigned char)asciiLower(a[i]);
        const unsigned char y = (unsigned char)asciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

constexpr bool isStrictlySortedIgnoringCase(std::span<const std::string_view> words)
{
    for (size_t i = 1; i < words.size(); ++i)
        if (compareIgnoringCase(words[i - 1], words[i]) >= 0)
            return false;
    return true;
}

// Whether every word's hash, the sum of its bytes' weights (KeywordHashTable's scheme),
// is below slotCount; a language states
//   static_assert(hashesFit(Keywords, HashWeights, SlotCount));
// so that a keyword a table would refuse at run time fails the build instead.
constexpr bool hashesFit(std::span<const std::string_view> words, const std::array<unsigned char, 256>& weights,
                         int slotCount)
{
    for (std::string_view w : words) {
        int h = 0;
        for (char c : w) h += weights[(unsigned char)c];
        if (h >= slotCount) return false;
    }
    return true;
}
