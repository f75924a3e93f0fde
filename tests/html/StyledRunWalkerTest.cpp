/*
 * Checks that StyledRunWalker splits each line of a TEditorStringList into runs that each carry
 * one highlighter attribute. The runs must tile a line from start to end, and neighbouring runs
 * must differ in attribute. Results must be the same whether lines are asked for in order or at
 * random, even while a second walker uses the same highlighter.
 */
#include "editor/TEditorStringList.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/languages/TCppHighlighter.h"
#include "html/StyledRunWalker.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Equality compares the bytes and the attribute pointer, so two tokens match only when they point
// at the same attribute object.
struct Token {
    QByteArray text;
    const THighlighterAttributes* attribute;
    bool operator==(const Token&) const = default;
};

std::vector<Token> tokensOf(StyledRunWalker& walker, int line)
{
    std::vector<Token> out;
    for (const StyledRun& run : walker.runs(line))
        out.push_back({walker.lineText(line).sliced(run.start, run.length).toByteArray(), run.attribute});
    return out;
}

// A C++ text whose block comments cross the checkpoints of the walk.
QByteArray longText()
{
    QByteArray text;
    for (int i = 0; i < 1200; ++i) {
        if (i % 300 == 250) text += "/* opened on line " + QByteArray::number(i) + "\n";
        else if (i % 300 == 270) text += "closed */ int x" + QByteArray::number(i) + " = 1;\n";
        else text += "  return \"s\" + f(" + QByteArray::number(i) + "); // note\n";
    }
    return text;
}

TEST(StyledRunWalkerTest, RunsCoverEachLineExactlyAndJoinTokensOfOneAttribute)
{
    TEditorStringList lines;
    lines.SetText("int  x = 1;   // c\n\n/* a\nb */ y");
    TCppHighlighter cpp;
    StyledRunWalker walker(lines, &cpp);
    for (int i = 0; i < lines.Count(); ++i) {
        QByteArray joined;
        int expectedStart = 0;
        const THighlighterAttributes* previous = nullptr;
        for (const StyledRun& run : walker.runs(i)) {
            EXPECT_EQ(run.start, expectedStart);
            EXPECT_GT(run.length, 0);
            // From the second run on, an attribute equal to the one before would mean two
            // neighbouring tokens of one attribute were not joined.
            if (expectedStart > 0) {
                EXPECT_NE(run.attribute, previous) << "line " << i;
            }
            previous = run.attribute;
            expectedStart += run.length;
            joined += walker.lineText(i).sliced(run.start, run.length);
        }
        EXPECT_EQ(joined, lines.Get(i)) << "line " << i;
    }
    EXPECT_TRUE(walker.runs(1).empty());
    // "b */" continues the comment opened on the line before.
    ASSERT_FALSE(walker.runs(3).empty());
    EXPECT_EQ(walker.runs(3)[0].attribute->name(), "Comment");
    // The text has four lines, 0 to 3, so 4 and -1 lie outside it and give no runs.
    EXPECT_TRUE(walker.runs(4).empty());
    EXPECT_TRUE(walker.runs(-1).empty());
}

TEST(StyledRunWalkerTest, WithoutHighlighterALineIsOnePlainRun)
{
    TEditorStringList lines;
    lines.SetText("a <b>\n\nc");
    StyledRunWalker walker(lines, nullptr);
    ASSERT_EQ(walker.runs(0).size(), 1u);
    // Without a highlighter the whole line "a <b>" is one run of five bytes with a null attribute,
    // and the empty line gets no run at all.
    EXPECT_EQ(walker.runs(0)[0].length, 5);
    EXPECT_EQ(walker.runs(0)[0].attribute, nullptr);
    EXPECT_TRUE(walker.runs(1).empty());
}

TEST(StyledRunWalkerTest, AnyOrderOfLinesAndForeignScansGiveTheSequentialResult)
{
    TEditorStringList lines;
    lines.SetText(longText());
    TCppHighlighter cpp;
    std::vector<std::vector<Token>> expected;
    {
        StyledRunWalker sequential(lines, &cpp);
        for (int i = 0; i < lines.Count(); ++i) expected.push_back(tokensOf(sequential, i));
    }
    StyledRunWalker walker(lines, &cpp);
    StyledRunWalker other(lines, &cpp);   // shares the highlighter, as editors do
    // A fixed seed makes the random order, and so any failing line, the same on each run.
    std::mt19937 rng(7);
    for (int step = 0; step < 400; ++step) {
        const int line = int(rng() % lines.Count());
        ASSERT_EQ(tokensOf(walker, line), expected[line]) << "line " << line;
        // The second walker's scans of other lines go through the shared highlighter between the
        // first walker's requests and must not change its results.
        other.runs(int(rng() % lines.Count()));
    }
    // Lines inside the comment that crosses a checkpoint are comments.
    EXPECT_EQ(walker.runs(260)[0].attribute->name(), "Comment");
    EXPECT_NE(walker.runs(280)[0].attribute->name(), "Comment");
}

} // namespace
