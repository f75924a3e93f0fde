// Tests of the plain-text search engine: skip-table scan, case folding, whole words, encodings.
#include "search/TEditorSearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

namespace {

// Every match of the last scan as "start:length", 1-based.
QByteArray results(const TEditorSearch& engine)
{
    // Pairs are joined with single blanks and nothing else, so a scan with no matches yields an
    // empty array that compares equal to "" in the tables.
    QByteArray out;
    for (int i = 0; i < engine.MatchCount(); ++i) {
        if (!out.isEmpty())
            out += ' ';
        // The engine reports starts 1-based, so a match on the line's first byte reads "1:".
        // Lengths count bytes, not characters.
        out += QByteArray::number(engine.MatchStart(i)) + ':' + QByteArray::number(engine.MatchLength(i));
    }
    return out;
}

// Options are assigned before the pattern on every call, because one engine serves a whole table
// of cases and nothing from the previous case may carry over into the next scan.
QByteArray scan(TEditorSearch& engine, QByteArrayView pattern, QByteArrayView line, SearchOptions options)
{
    engine.AssignOptions(options);
    engine.AssignPattern(pattern);
    engine.ScanLine(line);
    return results(engine);
}

// With MatchCase set, case is compared exactly. Without it (Folded is the empty set), case is
// ignored. WholeWord adds the word-boundary test on top of either.
constexpr SearchOptions Exact = SearchOption::MatchCase;
constexpr SearchOptions Folded = {};
constexpr SearchOptions ExactWord = SearchOption::MatchCase | SearchOption::WholeWord;
constexpr SearchOptions FoldedWord = SearchOption::WholeWord;

// One table row. The name labels a failure, and expected is the results() string, left empty when
// nothing may match.
struct Case {
    const char* name;
    const char* pattern;
    const char* line;
    SearchOptions options;
    const char* expected;
};

TEST(TEditorSearch, FindsEveryNonOverlappingOccurrence)
{
    // Worked example: "abcab" in "xabcabcab" matches at byte 2 for 5 bytes. The next window starts
    // after that match, at byte 7, where only "cab" is left, so the second overlapping occurrence
    // at byte 5 is never reported.
    const Case cases[] = {
        {"matches do not overlap", "aa", "aaaa", Exact, "1:2 3:2"},
        {"the next window starts after a match", "aa", "aaa", Exact, "1:2"},
        {"last byte recurs in the pattern", "abab", "abab abab", Exact, "1:4 6:4"},
        {"shift after a partial match", "abcab", "xabcabcab", Exact, "2:5"},
        {"pattern longer than the line", "abcdef", "abc", Exact, ""},
        {"pattern equal to the line", "abc", "abc", Exact, "1:3"},
        {"occurrence at the very end", "yz", "xxyz", Exact, "3:2"},
        {"one-byte pattern", "x", "axbxx", Exact, "2:1 4:1 5:1"},
        {"byte past the window is the line end", "ab", "xab", Exact, "2:2"},
        {"empty line", "a", "", Exact, ""},
        {"case-insensitive finds every spelling", "ABC", "abc aBc ABC", Folded, "1:3 5:3 9:3"},
        {"case-sensitive finds none of them", "ABC", "abc aBc", Exact, ""},
        {"whole word: underscore is a word character, brackets are not", "cat", "cat concat cat_x (cat)", ExactWord, "1:3 19:3"},
        {"whole word: a failed candidate does not hide the next", "aa", "aaa aa", ExactWord, "5:2"},
        {"whole word with folding", "Cat", "CAT-cat.cats", FoldedWord, "1:3 5:3"},
        {"whole word: digits are word characters", "x", "x1 x", ExactWord, "4:1"},
    };
    // A single engine is reused for every row, which also checks that tables built for one pattern
    // do not leak into the next.
    TEditorSearch engine;
    for (const Case& c : cases)
        EXPECT_EQ(scan(engine, c.pattern, c.line, c.options), c.expected) << c.name;
}

TEST(TEditorSearch, NulBytesInPatternAndLineCompareLikeAnyOther)
{
    TEditorSearch engine;
    // The views carry explicit lengths because a literal with an embedded zero byte would
    // otherwise end at it. "a\0b" starts at byte 2, while the later "a\0c" differs only in its
    // last byte.
    EXPECT_EQ(scan(engine, QByteArrayView("a\0b", 3), QByteArrayView("xa\0ba\0c", 7), Exact), "2:3");
}

TEST(TEditorSearch, Utf8LettersFoldAndCountAsWordCharacters)
{
    // Positions count bytes: "straße" is 7 bytes because ß takes two. "STRASSE" is not found,
    // since folding never turns one character into two.
    TEditorSearch engine;   // UTF-8 by default
    // A non-ASCII pattern is compared character by character, in either case.
    EXPECT_EQ(scan(engine, "straße", "STRASSE Straße STRAßE", Folded), "9:7 17:7");
    // "äbc" spans 4 bytes, so the second spelling starts at byte 7: "xäbc" is 5 bytes, followed by
    // a blank.
    EXPECT_EQ(scan(engine, "ÄBC", "xäbc äBC", Folded), "2:4 7:4");
    EXPECT_EQ(scan(engine, "привет", "ПРИВЕТ, Привет", Folded), "1:12 15:12");
    EXPECT_EQ(scan(engine, "привет", "ПРИВЕТ, Привет", Exact), "");
    // "é" is a letter, so "café" does not stand as a whole word in "cafés".
    EXPECT_EQ(scan(engine, "café", "cafés café", ExactWord), "8:5");
    // "мирный" fails the boundary test after "мир". The standalone word starts at byte 14, after
    // 12 bytes of Cyrillic and a blank.
    EXPECT_EQ(scan(engine, "мир", "мирный мир", FoldedWord), "14:6");
    // An ASCII letter never matches a non-ASCII one (here the Kelvin sign).
    EXPECT_EQ(scan(engine, "k", "\xE2\x84\xAA k", Folded), "5:1");
}

TEST(TEditorSearch, SingleByteCodePageUsesItsOwnLetters)
{
    const CharacterSet& cp1252 = CharacterSet::singleByte("windows-1252");
    // The engine is built for the code page, so letters and their cases come from its single-byte
    // table, not from UTF-8.
    TEditorSearch engine(cp1252);
    // "É" (0xC9) folds to "é" (0xE9); "é" is a letter of the code page.
    EXPECT_EQ(scan(engine, "\xC9t\xC9", "\xE9t\xE9 \xC9T\xC9", Folded), "1:3 5:3");
    // The first "t" follows a code-page letter and so is not a whole word. The second, at byte 4,
    // is.
    EXPECT_EQ(scan(engine, "t", "\xE9t t", ExactWord), "4:1");

    const CharacterSet& cp1251 = CharacterSet::singleByte("windows-1251");
    // The same engine switches code pages. The next scan reassigns the pattern under the new set.
    engine.AssignCharacterSet(cp1251);
    // "МИР" and "мир" in windows-1251.
    EXPECT_EQ(scan(engine, "\xCC\xC8\xD0", "\xEC\xE8\xF0", Folded), "1:3");
}

TEST(TEditorSearch, TablesFollowPatternAndCaseChanges)
{
    TEditorSearch engine;
    // Each scan reassigns options and pattern, so changing only the case option or only the
    // pattern must change the answer.
    EXPECT_EQ(scan(engine, "ab", "AB ab", Exact), "4:2");
    EXPECT_EQ(scan(engine, "ab", "AB ab", Folded), "1:2 4:2");
    EXPECT_EQ(scan(engine, "AB", "AB ab", Exact), "1:2");
    // Whole word is read on every assignment, without rebuilding anything.
    EXPECT_EQ(scan(engine, "AB", "ABC AB", ExactWord), "5:2");
    EXPECT_EQ(scan(engine, "AB", "ABC AB", Exact), "1:2 5:2");
}

TEST(TEditorSearch, ResultsBelongToTheLastScanOnly)
{
    TEditorSearch engine;
    engine.AssignOptions(Exact);
    engine.AssignPattern("a");
    // ScanLine returns the number of matches it found, here two one-byte matches in "aa".
    EXPECT_EQ(engine.ScanLine("aa"), 2);
    EXPECT_EQ(engine.ScanLine("b"), 0);
    EXPECT_EQ(engine.MatchCount(), 0);
    // Asking for a match index that does not exist, including a negative one, gives 0 rather than
    // raising.
    EXPECT_EQ(engine.MatchStart(0), 0);
    EXPECT_EQ(engine.ScanLine("ba"), 1);
    EXPECT_EQ(engine.MatchStart(0), 2);
    EXPECT_EQ(engine.MatchStart(1), 0);
    EXPECT_EQ(engine.MatchStart(-1), 0);
    engine.AssignPattern("a");   // the same pattern still resets the results
    EXPECT_EQ(engine.MatchCount(), 0);
    EXPECT_EQ(engine.PatternText(), "a");
    // The plain-text engine hands back the replacement unchanged: "\\1" is not expanded as a group
    // reference.
    EXPECT_EQ(engine.ReplacementFor("a", "b\\1"), "b\\1");
}

TEST(TEditorSearch, EmptyPatternIsAnError)
{
    TEditorSearch engine;
    // Assigning an empty pattern does not raise. The error surfaces only when a line is scanned.
    engine.AssignPattern("");
    try {
        engine.ScanLine("abc");
        // Reached only when ScanLine returns normally instead of raising EEditorSearch.
        FAIL() << "no error";
    } catch (const EEditorSearch& e) {
        EXPECT_EQ(e.message(), "Pattern is empty");
    }
}

// The skip-table scan against a naive search over random lines and patterns, with and
// without folding and the whole-word test.
TEST(TEditorSearch, AgreesWithNaiveSearchOnRandomLines)
{
    // A fixed seed makes every run draw the same 4000 cases, so a failure can be repeated.
    std::mt19937 rng(7);
    // The alphabet mixes both cases, a word character ('_') and two non-word characters, so
    // folding and boundaries both get exercised. sizeof minus one leaves out the terminating zero
    // byte.
    const char alphabet[] = "abAB _-";
    auto randomText = [&](int maxLength) {
        QByteArray s;
        // The length runs from 0 up to maxLength inclusive, so empty lines occur as well.
        const int n = int(rng() % (maxLength + 1));
        for (int i = 0; i < n; ++i)
            s += alphabet[rng() % (sizeof(alphabet) - 1)];
        return s;
    };
    // ASCII letters, digits and underscore count as word characters, which is all the alphabet can
    // produce.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    TEditorSearch engine;
    for (int round = 0; round < 4000; ++round) {
        QByteArray pattern = randomText(4);
        // An empty pattern would raise, so it is replaced by "a".
        if (pattern.isEmpty())
            pattern = "a";
        const QByteArray line = randomText(24);
        const bool fold = rng() % 2, word = rng() % 2;
        SearchOptions options;
        if (!fold) options |= SearchOption::MatchCase;
        if (word) options |= SearchOption::WholeWord;

        QByteArray expected;
        // The reference lowercases both sides to model folding, which is enough for this
        // ASCII-only alphabet.
        const QByteArray p = fold ? pattern.toLower() : pattern, t = fold ? line.toLower() : line;
        // The reference scan is naive: on a match it jumps past it, keeping matches
        // non-overlapping; otherwise it moves one byte. The boundary test looks at the bytes just
        // before and just after the window.
        for (qsizetype i = 0; i + p.size() <= t.size();) {
            const bool boundary = !word || ((i == 0 || !isWord(t[i - 1])) && (i + p.size() == t.size() || !isWord(t[i + p.size()])));
            if (t.mid(i, p.size()) == p && boundary) {
                if (!expected.isEmpty()) expected += ' ';
                expected += QByteArray::number(i + 1) + ':' + QByteArray::number(p.size());
                i += p.size();
            } else {
                ++i;
            }
        }
        // ASSERT stops at the first disagreement and prints the pattern, the line and both flags.
        ASSERT_EQ(scan(engine, pattern, line, options), expected) << pattern.constData() << " in " << line.constData() << " fold " << fold << " word " << word;
    }
}

} // namespace
