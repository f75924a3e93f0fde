// The assembler opcode table: words hashed by their byte sum into 256 chained buckets.
#include "highlight/OpcodeTable.h"

#include "highlight/EHighlighterError.h"
#include "highlight/KeywordArray.h"

#include <QString>

#include <cstring>

// Example: "LDAA" sums 76 + 68 + 65 + 65 = 274, and 274 & 0xFF gives bucket 18. A table that
// ignores case folds "ldaa" first, so it lands in the same bucket.
uchar OpcodeTable::bucketOf(const char* word, qsizetype length) const
{
    uint sum = 0;
    for (qsizetype i = 0; i < length; ++i) {
        char c = word[i];
        // Only a to z are folded, which matches compareIgnoringCase in equal, so words that
        // compare equal always share a bucket.
        if (ignoreCase_ && c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
        sum += uchar(c);
    }
    return uchar(sum & 0xFF);
}

bool OpcodeTable::equal(std::string_view a, const char* word, qsizetype length) const
{
    if (qsizetype(a.size()) != length)
        return false;
    if (!ignoreCase_)
        return std::memcmp(a.data(), word, size_t(length)) == 0;
    return compareIgnoringCase(a, std::string_view(word, size_t(length))) == 0;
}

void OpcodeTable::add(std::span<const std::string_view> entries, int kind)
{
    for (std::string_view e : entries) {
        const bool operand = hasOperandMark(e);
        // Example: "LDAA_" becomes the word "LDAA" with takesOperand set. The mark is stripped
        // before the repeat check, so "LDAA" and "LDAA_" count as the same word.
        const std::string_view word = operand ? e.substr(0, e.size() - 1) : e;
        if (find(word.data(), qsizetype(word.size())))
            throw EHighlighterError(QStringLiteral("Keyword \"%1\" already in list")
                                        .arg(QString::fromLatin1(word.data(), qsizetype(word.size()))));
        // The stored view points into the caller's entry, so that storage must outlive the table.
        buckets_[bucketOf(word.data(), qsizetype(word.size()))].push_back({word, operand, kind});
        ++count_;
    }
}

const OpcodeTable::Entry* OpcodeTable::find(const char* word, qsizetype length) const
{
    // The returned pointer points into a bucket vector, so a later add into the same bucket can
    // invalidate it.
    for (const Entry& e : buckets_[bucketOf(word, length)])
        if (equal(e.word, word, length))
            return &e;
    return nullptr;
}
