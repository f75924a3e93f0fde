// The assembler opcode table: words hashed by their byte sum into 256 chained buckets.
#pragma once

#include <QtGlobal>

#include <array>
#include <span>
#include <string_view>
#include <vector>

// Entries are spelled as the assembler manual lists them; a trailing "_" marks an opcode
// that takes an operand and is not part of the word ("LDAA_" is the word LDAA with an
// operand). The bucket of a word is the sum of its bytes modulo 256, taken after folding
// to upper case when the table ignores case.
class OpcodeTable {
public:
    struct Entry {
        std::string_view word;   // without the operand mark
        bool takesOperand;
        int kind;
    };

    explicit OpcodeTable(bool ignoreCase) : ignoreCase_(ignoreCase) {}

    // Throws EHighlighterError("Keyword "<word>" already in list") for a repeated word.
    void add(std::span<const std::string_view> entries, int kind);

    const Entry* find(const char* word, qsizetype length) const;
    int count() const { return count_; }

    static bool hasOperandMark(std::string_view entry) { return !entry.empty() && entry.back() == '_'; }

private:
    uchar bucketOf(const char* word, qsizetype length) const;
    bool equal(std::string_view a, const char* word, qsizetype length) const;

    std::array<std::vector<Entry>, 256> buckets_;
    bool ignoreCase_;
    int count_ = 0;
};
