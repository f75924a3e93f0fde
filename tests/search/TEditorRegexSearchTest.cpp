// Tests of the regular-expression engine behind find and replace.
#include "search/TEditorRegexSearch.h"

#include <gtest/gtest.h>

namespace {

QByteArray scan(TEditorRegexSearch& engine, QByteArrayView pattern, QByteArrayView line, SearchOptions options = {})
{
    engine.AssignOptions(options);
    engine.AssignPattern(pattern);
    const int n = engine.ScanLine(line);
    EXPECT_EQ(n, engine.MatchCount());
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        if (!out.isEmpty())
            out += ' ';
        out += QByteArray::number(engine.MatchStart(i)) + ':' + QByteArray::number(engine.MatchLength(i));
    }
    return out;
}

TEST(TEditorRegexSearch, ScansEveryMatchOfTheLine)
{
    TEditorRegexSearch engine;
    EXPECT_EQ(scan(engine, "x*", "bxb"), "1:0 2:1 3:0 4:0");
    EXPECT_EQ(scan(engine, "a+", "aa ba"), "1:2 5:1");
    EXPECT_EQ(scan(engine, "q", "abc"), "");
    EXPECT_EQ(engine.MatchStart(0), 0);
    EXPECT_EQ(engine.MatchLength(5), 0);
    EXPECT_EQ(engine.PatternText(), "q");
}

TEST(TEditorRegexSearch, MatchCaseDecidesModifierIAndWholeWordIsIgnored)
{
    TEditorRegexSearch engine;
    EXPECT_EQ(scan(engine, "abc", "ABC abc", {}), "1:3 5:3");
    EXPECT_EQ(scan(engine, "abc", "ABC abc", SearchOption::MatchCase), "5:3");
    EXPECT_EQ(scan(engine, "(?i)abc", "ABC", SearchOption::MatchCase), "1:3");
    EXPECT_EQ(scan(engine, "cat", "concat", SearchOption::MatchCase | SearchOption::WholeWord), "4:3");
}

TEST(TEditorRegexSearch, CompileErrorsSurfaceFromTheScan)
{
    TEditorRegexSearch engine;
    engine.AssignPattern("(a");
    try {
        engine.ScanLine("a");
        FAIL() << "no error";
    } catch (const ERegex& e) {
        EXPECT_EQ(e.ErrorNumber(), RegexError::UnmatchedOpen);
    }
}

TEST(TEditorRegexSearch, FollowsTheDocumentEncoding)
{
    TEditorRegexSearch engine;
    EXPECT_EQ(scan(engine, "[а-я]+", "Мир", SearchOption::MatchCase), "3:4");
    engine.AssignCharacterSet(CharacterSet::singleByte("windows-1251"));
    EXPECT_EQ(scan(engine, "[\xE0-\xFF]+", "\xCC\xE8\xF0"), "1:3");   // folded: "Мир"
    EXPECT_EQ(scan(engine, "[\xE0-\xFF]+", "\xCC\xE8\xF0", SearchOption::MatchCase), "2:2");
}

TEST(TEditorRegexSearch, ReplacementExpandsTheGroupsOfTheOccurrence)
{
    TEditorRegexSearch engine;
    scan(engine, "(\\w+)=(\\w+)", "a=1 bb=22", SearchOption::MatchCase);
    EXPECT_EQ(engine.ReplacementFor("a=1", "$2=$1"), "1=a");
    EXPECT_EQ(engine.ReplacementFor("bb=22", "$2=$1"), "22=bb");
    EXPECT_EQ(engine.ReplacementFor("bb=22", "\\$1 $&"), "$1 bb=22");
}

// Matching the expression again over the matched text alone, instead of using the
// occurrence's own groups, doubled empty-capable matches and dropped context.
TEST(TEditorRegexSearch, ReplacementDoesNotRematchTheMatchedText)
{
    TEditorRegexSearch engine;
    scan(engine, "x*", "axxb", SearchOption::MatchCase);
    EXPECT_EQ(engine.ReplacementFor("xx", "-"), "-");
    EXPECT_EQ(engine.ReplacementFor("", "-"), "-");

    scan(engine, "\\Bcat", "concat", SearchOption::MatchCase);
    EXPECT_EQ(engine.ReplacementFor("cat", "dog"), "dog");

    scan(engine, "^", "line", SearchOption::MatchCase);
    EXPECT_EQ(engine.ReplacementFor("", "> "), "> ");
}

TEST(TEditorRegexSearch, EqualOccurrencesWithDifferentGroups)
{
    TEditorRegexSearch engine;
    // The first "a" matches the first alternative, the second one the other.
    ASSERT_EQ(scan(engine, "\\b(a)|(a)", "a ba", SearchOption::MatchCase), "1:1 4:1");
    // Forwards, in the order the editor replaces them.
    EXPECT_EQ(engine.ReplacementFor("a", "[$1|$2]"), "[a|]");
    EXPECT_EQ(engine.ReplacementFor("a", "[$1|$2]"), "[|a]");
    // Backwards, told the index.
    EXPECT_EQ(engine.ReplacementForMatch(1, "a", "[$1|$2]"), "[|a]");
    EXPECT_EQ(engine.ReplacementForMatch(0, "a", "[$1|$2]"), "[a|]");
    // A text that is no occurrence of the scan: the expression's matches inside it.
    EXPECT_EQ(engine.ReplacementFor("aa", "<$&>"), "<a><a>");
}

} // namespace
