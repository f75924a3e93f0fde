// Tests of the keyword lookup schemes the highlighter family shares.
#include "highlight/EHighlighterError.h"
#include "highlight/KeywordArray.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/OpcodeTable.h"
#include "highlight/SortedWordList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// "Begin" sorts before "begin" byte by byte because capitals come before lower case in ASCII, so
// this array passes the case-sensitive check, which is evaluated at compile time.
constexpr std::string_view Sorted[] = {"Begin", "begin", "end"};
static_assert(isStrictlySorted(Sorted));
static_assert(!isStrictlySortedIgnoringCase(Sorted), "Begin and begin are one word when case is ignored");
// A repeated neighbour breaks strict order, so isStrictlySorted has to refuse two equal words in a
// row and not only a falling pair.
constexpr std::string_view Repeated[] = {"a", "b", "b"};
static_assert(!isStrictlySorted(Repeated));

// The length comes from strlen, so the word must be NUL-terminated. As the expectations show, find
// gives the kind stored with the word, or -1 when the word is absent.
int kindOf(const KeywordHashTable& t, const char* word) { return t.find(word, qsizetype(strlen(word))); }

// Runs f and returns the message of an EHighlighterError that it throws, or an empty string when f
// returns normally. Any other exception passes on to the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EHighlighterError& e) {
        return e.message();
    }
    return {};
}

TEST(KeywordHashTable, ComparesOnlyWithinTheSlotAndWithTheTablesCase)
{
    constexpr std::string_view Words[] = {"BEGIN", "end"};
    // A table of 100 slots with case-sensitive weights. The final false keeps comparisons exact,
    // while the folded table below passes true.
    KeywordHashTable exact(100, KeywordHashTable::caseSensitiveWeights(), false);
    exact.add(Words, 4);
    EXPECT_EQ(kindOf(exact, "BEGIN"), 4);
    EXPECT_EQ(kindOf(exact, "Begin"), -1);
    // "dne" holds the letters of "end", so a lookup must compare the text stored in the slot and
    // not stop at a matching hash; "endend" shows that a longer word starting with a keyword
    // misses too.
    EXPECT_EQ(kindOf(exact, "dne"), -1) << "same hash, other word";
    EXPECT_EQ(kindOf(exact, "endend"), -1);

    KeywordHashTable folded(100, KeywordHashTable::caseInsensitiveWeights(), true);
    folded.add(Words, 7);
    EXPECT_EQ(kindOf(folded, "begin"), 7);
    EXPECT_EQ(kindOf(folded, "END"), 7);
    // Under the case-insensitive weights a letter weighs the same in either case, so moving the
    // capital from one letter to the other leaves the hash unchanged.
    EXPECT_EQ(folded.hash("aZ", 2), folded.hash("Az", 2));
    // Here the third argument supplies the hash directly instead of computing it from the word.
    EXPECT_EQ(folded.find("end", 3, 1000), -1) << "a hash past the slots is no keyword";

    constexpr std::string_view TooLong[] = {"zzzzz"};
    // "zzzzz" hashes beyond the 100 slots of the case-sensitive table, and add reports this by
    // throwing an error whose text names it.
    EXPECT_TRUE(errorOf([&] { exact.add(TooLong, 1); }).contains("past the table"));
    constexpr std::string_view Again[] = {"END"};
    // In the folded table "END" is the same word as the listed "end", and the error quotes the
    // word as it was passed to add.
    EXPECT_EQ(errorOf([&] { folded.add(Again, 1); }), "Keyword \"END\" already in list");
}

// Gives every word the hash 3, whatever its text, so that all entries land in one bucket.
quint32 oneBucket(const char*, qsizetype) { return 3; }

TEST(KeywordHashEntryList, SplitsListsAndRefusesRepeatedWordsWithoutRegardToCase)
{
    // Sixteen buckets hashed by the folded hash. Words are split at any byte outside the ASCII
    // identifier set, and true makes comparisons ignore case, as the ARRAY and abs lookups below
    // show.
    KeywordHashEntryList list(16, &KeywordHashEntryList::foldedHash, ByteSet::asciiIdentifier(), true);
    list.addWords("  and, array\tbegin\n", 1);
    list.addWords("ABS", 2);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.find("ARRAY", 5), 1);
    EXPECT_EQ(list.find("abs", 3), 2);
    // A prefix of a listed word is no match.
    EXPECT_EQ(list.find("arr", 3), -1);
    // "zero" is entered with kind 3 before "Begin" collides with "begin", which differs from it
    // only in case.
    EXPECT_EQ(errorOf([&] { list.addWords("zero Begin", 3); }), "Keyword \"Begin\" already in list");
    EXPECT_EQ(list.find("zero", 4), 3) << "words before the repeated one stay entered";
}

TEST(KeywordHashEntryList, FindsEveryLengthInACrowdedBucket)
{
    // One bucket for everything: entries are ordered by length and a lookup stops at the
    // first longer one, so each length must still be found.
    KeywordHashEntryList list(1, &oneBucket, ByteSet::asciiIdentifier(), false);
    // The lengths arrive as 3, 1, 4, 2, 2, 5, so each insertion must place its word by length, and
    // the two words of length 2 sit side by side.
    list.addWords("ccc a bbbb bb dd eeeee", 5);
    for (const char* w : {"a", "bb", "dd", "ccc", "bbbb", "eeeee"})
        EXPECT_EQ(list.find(w, qsizetype(strlen(w))), 5) << w;
    // With false the list compares exactly, so the upper-case spelling of "bb" misses.
    EXPECT_EQ(list.find("BB", 2), -1) << "exact comparison";
    // "ffffff" is longer than every entry and "e" matches only the length of "a", so both walks
    // end with -1.
    EXPECT_EQ(list.find("ffffff", 6), -1);
    EXPECT_EQ(list.find("e", 1), -1);
}

TEST(SortedWordList, SearchesByHalvingAndReportsTheListedSpelling)
{
    constexpr std::string_view Words[] = {"getline", "BEGIN", "close", "END", "printf"};
    // true makes this list ignore case. The words are added unsorted, so add must put them in
    // order for the halving search.
    SortedWordList list(true);
    list.add(Words, 3);
    ASSERT_EQ(list.count(), 5);
    // Each spelling differs in case from the listed one and still finds kind 3.
    for (const char* w : {"begin", "Close", "END", "printF", "GETLINE"}) {
        const SortedWordList::Entry* e = list.find(w, qsizetype(strlen(w)));
        ASSERT_NE(e, nullptr) << w;
        EXPECT_EQ(e->kind, 3);
    }
    // The entry keeps the spelling from the list, not the one that was searched for.
    EXPECT_EQ(list.find("begin", 5)->word, "BEGIN");
    // A prefix misses, and so does a word one letter longer.
    EXPECT_EQ(list.find("prin", 4), nullptr);
    EXPECT_EQ(list.find("printff", 7), nullptr);

    SortedWordList exact(false);
    exact.add(Words, 1);
    // The exact list finds only the listed spelling.
    EXPECT_EQ(exact.find("begin", 5), nullptr);
    EXPECT_NE(exact.find("BEGIN", 5), nullptr);
    constexpr std::string_view Again[] = {"close"};
    EXPECT_EQ(errorOf([&] { exact.add(Again, 1); }), "Keyword \"close\" already in list");
}

TEST(OpcodeTable, TrailingUnderscoreMarksAnOperandAndIsNoPartOfTheWord)
{
    // The trailing underscore marks opcodes that take an operand. The second argument of add is
    // the kind given to every word of the array.
    constexpr std::string_view Opcodes[] = {"LDAA_", "NOP", "ABA", "BAA_"};   // ABA and BAA share a bucket
    constexpr std::string_view Directives[] = {"ORG_"};
    OpcodeTable table(true);
    table.add(Opcodes, 4);
    table.add(Directives, 2);
    // The text searched for has no underscore and is in lower case, which the case-insensitive
    // table (true) accepts.
    const OpcodeTable::Entry* ldaa = table.find("ldaa", 4);
    ASSERT_NE(ldaa, nullptr);
    EXPECT_TRUE(ldaa->takesOperand);
    EXPECT_EQ(ldaa->word, "LDAA");
    EXPECT_FALSE(table.find("NOP", 3)->takesOperand);
    EXPECT_EQ(table.find("aba", 3)->word, "ABA");
    EXPECT_EQ(table.find("baa", 3)->word, "BAA");
    EXPECT_EQ(table.find("ORG", 3)->kind, 2);
    // The stored word has lost its underscore, so a search that includes it fails.
    EXPECT_EQ(table.find("LDAA_", 5), nullptr);
    EXPECT_EQ(table.find("AAB", 3), nullptr);
    constexpr std::string_view Again[] = {"nop"};
    // "nop" repeats "NOP" once case is ignored.
    EXPECT_EQ(errorOf([&] { table.add(Again, 4); }), "Keyword \"nop\" already in list");
}

} // namespace
