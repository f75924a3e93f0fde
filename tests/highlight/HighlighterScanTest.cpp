// Tests of the rescans over a text buffer, the token under a position and the word characters.
#include "HighlightTestSupport.h"

#include "editor/TEditorStringList.h"
#include "highlight/HighlighterScan.h"
#include "highlight/languages/TCppHighlighter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Collects the end state the buffer has stored for each line, in line order, so a whole buffer can
// be compared with one expectation.
std::vector<qint32> storedStates(const TEditorStringList& lines)
{
    std::vector<qint32> states;
    for (int i = 0; i < lines.Count(); ++i) states.push_back(lines.LineRange(i));
    return states;
}

// The end states a scan of every line from the top gives, independently of the buffer.
std::vector<qint32> freshStates(TCustomHighlighter& h, const TEditorStringList& lines)
{
    QList<QByteArray> texts;
    for (int i = 0; i < lines.Count(); ++i) texts << lines.Get(i);
    std::vector<qint32> states;
    for (const ScannedLine& l : scanLines(h, texts)) states.push_back(l.endState);
    return states;
}

// Keeps a buffer's states current the way the editor does, from its notifications.
struct RescanningOwner {
    TEditorStringList& lines;
    TCustomHighlighter& highlighter;
    // The index the most recent rescan returned; it stays -1 until the buffer sends its first
    // notification.
    int lastRescanned = -1;

    RescanningOwner(TEditorStringList& l, TCustomHighlighter& h) : lines(l), highlighter(h)
    {
        lines.OnLinesInserted = [this](TEditorStringList*, int i, int n) {
            lastRescanned = RescanInsertedRanges(lines, highlighter, i, n);
        };
        // After a deletion, index i is the first line that followed the deleted ones; its start
        // state may have changed, so the rescan begins there.
        lines.OnLinesDeleted = [this](TEditorStringList*, int i, int) {
            lastRescanned = RescanRanges(lines, highlighter, i);
        };
        lines.OnLinesPut = [this](TEditorStringList*, int i, int) {
            lastRescanned = RescanRanges(lines, highlighter, i);
        };
    }
    // The callbacks capture this, so they are cleared before the owner goes away; otherwise a
    // later edit of the buffer would call into a destroyed object.
    ~RescanningOwner()
    {
        lines.OnLinesInserted = nullptr;
        lines.OnLinesDeleted = nullptr;
        lines.OnLinesPut = nullptr;
    }
};

TEST(RescanRanges, StopsAtTheFirstLineWhoseStateDidNotChange)
{
    TBraceCommentHighlighter h;
    TEditorStringList lines;
    lines.Assign({"a", "b {", "c", "d }", "e", "f"});
    RescanAllRanges(lines, h);
    EXPECT_EQ(storedStates(lines), (std::vector<qint32>{0, 1, 1, 0, 0, 0}));

    lines.Put(1, "b");
    h.linesBegun = 0;
    EXPECT_EQ(RescanRanges(lines, h, 1), 3) << "line 3 ends in state 0 as before";
    EXPECT_EQ(h.linesBegun, 3);
    EXPECT_EQ(storedStates(lines), (std::vector<qint32>{0, 0, 0, 0, 0, 0}));

    lines.Put(4, "ex");
    h.linesBegun = 0;
    EXPECT_EQ(RescanRanges(lines, h, 4), 4) << "an edit that opens nothing rescans its own line";
    EXPECT_EQ(h.linesBegun, 1);

    lines.Put(4, "e {");
    EXPECT_EQ(RescanRanges(lines, h, 4), 5) << "the scan stops after the last line";
    EXPECT_EQ(lines.LineRange(5), 1);

    h.linesBegun = 0;
    // A start equal to the line count (6) or beyond it is returned unchanged without beginning any
    // line.
    EXPECT_EQ(RescanRanges(lines, h, 6), 6);
    EXPECT_EQ(RescanRanges(lines, h, 60), 60);
    EXPECT_EQ(h.linesBegun, 0) << "a start at or past the line count scans nothing";
}

TEST(RescanRanges, NeverStopsAtLinesNotYetScanned)
{
    TBraceCommentHighlighter h;
    TEditorStringList lines;
    lines.Add("x");
    lines.Add("y");
    lines.Add("z");
    // Lines added with Add carry NoRange until scanned, and NoRange never equals a real state, so
    // the rescan from 0 has to run through to the last index, 2.
    ASSERT_EQ(lines.LineRange(1), NoRange);
    EXPECT_EQ(RescanRanges(lines, h, 0), 2);
    EXPECT_EQ(storedStates(lines), (std::vector<qint32>{0, 0, 0}));
}

TEST(RescanRanges, InsertedBlankLinesInsideACommentTakeItsState)
{
    TBraceCommentHighlighter h;
    TEditorStringList lines;
    lines.Assign({"{ open", "still", "} closed"});
    RescanAllRanges(lines, h);
    lines.InsertLines(1, 3);   // records with state 0
    EXPECT_EQ(RescanInsertedRanges(lines, h, 1, 3), 4);
    EXPECT_EQ(storedStates(lines), (std::vector<qint32>{1, 1, 1, 1, 1, 0}));
}

// An inserted empty line that ends a continued string ends in state 0, the stand-in its
// record holds: the line after it must still be scanned again.
TEST(RescanRanges, LinesAfterInsertedLinesFollowTheirNewStates)
{
    TCppHighlighter h;
    TEditorStringList lines;
    lines.Assign({"s = \"a\\", "b\" x"});
    RescanAllRanges(lines, h);
    ASSERT_EQ(storedStates(lines), (std::vector<qint32>{TCppHighlighter::ContinuedString, 0}));
    lines.InsertLines(1, 2);
    EXPECT_EQ(RescanInsertedRanges(lines, h, 1, 2), 3);
    EXPECT_EQ(storedStates(lines), (std::vector<qint32>{TCppHighlighter::ContinuedString, 0, 0, 0}));
    lines.InsertLines(4, 1);
    // A line appended at the end is itself the last line scanned, so the result is its own index.
    EXPECT_EQ(RescanInsertedRanges(lines, h, 4, 1), 4) << "inserted at the end";
}

TEST(RescanAllRanges, ScansNothingInAnEmptyBuffer)
{
    TBraceCommentHighlighter h;
    TEditorStringList lines;
    RescanAllRanges(lines, h);
    EXPECT_EQ(RescanRanges(lines, h, 0), 0);
    EXPECT_EQ(h.linesBegun, 0);
}

// Random edits through the buffer, rescanned from its notifications as the editor does:
// after every step the stored states must equal a scan of the whole text from the top.
TEST(RescanRanges, StoredStatesFollowRandomEditsLikeAFullRescan)
{
    // The scanner keeps the buffer current through notifications; the separate oracle computes the
    // full rescan, so its scanning never moves the scanner's state.
    struct Member {
        const char* name;
        std::unique_ptr<TCustomHighlighter> scanner, oracle;
        std::vector<QByteArray> pieces;
    };
    Member members[] = {
        {"brace", std::make_unique<TBraceCommentHighlighter>(), std::make_unique<TBraceCommentHighlighter>(),
         {"a", "{", "}", " b ", "{ c }", ""}},
        {"cpp", std::make_unique<TCppHighlighter>(), std::make_unique<TCppHighlighter>(),
         {"x", "/*", "*/", "\"s\\", "#d \\", "#e /* f", "", "y */ z", "'c'"}},
    };
    for (Member& m : members) {
        SCOPED_TRACE(m.name);
        // A fixed seed makes any failing step reproducible.
        std::mt19937 rng(2024);
        TEditorStringList lines;
        RescanningOwner owner(lines, *m.scanner);
        auto randomLine = [&] {
            QByteArray s;
            for (int k = int(rng() % 4); k > 0; --k) s += m.pieces[rng() % m.pieces.size()];
            return s;
        };
        for (int step = 0; step < 3000; ++step) {
            const int count = lines.Count();
            switch (rng() % 6) {
            // The index may equal count, which appends through Insert.
            case 0: lines.Insert(int(rng() % (count + 1)), randomLine()); break;
            case 1: if (count) lines.Put(int(rng() % count), randomLine()); break;
            case 2: if (count) lines.Delete(int(rng() % count)); break;
            // Blank-line inserts and multi-line deletes exercise RescanInsertedRanges and the
            // deletion path with counts from 1 to 3.
            case 3: lines.InsertLines(int(rng() % (count + 1)), 1 + int(rng() % 3)); break;
            case 4: if (count) lines.DeleteLines(int(rng() % count), 1 + int(rng() % 3)); break;
            case 5: lines.Add(randomLine()); break;
            }
            ASSERT_EQ(storedStates(lines), freshStates(*m.oracle, lines)) << "after step " << step;
        }
    }
}

TEST(RescanRanges, OpeningACommentAtTheTopRescansToTheEndAndClosingItAgain)
{
    TCppHighlighter h;
    TEditorStringList lines;
    for (int i = 0; i < 200; ++i) lines.Add("int x" + QByteArray::number(i) + " = 1;");
    RescanAllRanges(lines, h);
    lines.Put(0, "/*int x0 = 1;");
    // The open comment changes the state of every line below it, so the rescan reaches the last
    // index, 199. Closing it again on the same line changes them all back.
    EXPECT_EQ(RescanRanges(lines, h, 0), 199);
    lines.Put(0, "/**/int x0 = 1;");
    EXPECT_EQ(RescanRanges(lines, h, 0), 199);
    lines.Put(100, "int y = 1;");
    EXPECT_EQ(RescanRanges(lines, h, 100), 100);
}

TEST(AttributeAtPosition, FindsTheTokenUnderAColumnFromTheStoredStates)
{
    TBraceCommentHighlighter h;
    TEditorStringList lines;
    lines.Assign({"ab {c", "de} fg", ""});
    RescanAllRanges(lines, h);

    struct Case {
        const char* what;
        int line, column;
        bool found;
        const char* text;
        const char* attribute;
    } cases[] = {
        {"first column", 1, 1, true, "ab", "Identifier"},
        {"inside a token", 1, 2, true, "ab", "Identifier"},
        {"last column", 1, 5, true, "{c", "Comment"},
        {"comment carried from the line before", 2, 1, true, "de}", "Comment"},
        {"after the comment", 2, 5, true, "fg", "Identifier"},
        {"past the line", 1, 6, false, "", nullptr},
        {"column 0", 1, 0, false, "", nullptr},
        {"empty line", 3, 1, false, "", nullptr},
        {"line 0", 0, 1, false, "", nullptr},
        {"past the last line", 4, 1, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTokenAtPosition t = AttributeAtPosition(lines, &h, c.line, c.column);
        EXPECT_EQ(t.found, c.found);
        EXPECT_EQ(t.text, QByteArray(c.text));
        EXPECT_EQ(t.attribute ? t.attribute->name() : QString(), c.attribute ? QString(c.attribute) : QString());
    }
    // Without a highlighter no token is found, even at a valid position.
    EXPECT_FALSE(AttributeAtPosition(lines, nullptr, 1, 1).found);
}

TEST(EditorWordChars, IdentifierCharactersWithoutTheWordBreaks)
{
    const ByteSet plain = editorWordChars(nullptr);
    EXPECT_TRUE(plain.contains('_') && plain.contains('z') && plain.contains('7') && plain.contains(0xC0));
    EXPECT_FALSE(plain.contains(0xD7) || plain.contains(0xF7) || plain.contains('-') || plain.contains(0x80));
    // 63 is underscore, 26 + 26 letters and 10 digits. 23, 31 and 8 are the runs from 0xC0 to 0xFF
    // once 0xD7 and 0xF7 are left out.
    EXPECT_EQ(plain.count(), 63 + 23 + 31 + 8);

    TBraceCommentHighlighter brace;   // identifiers 0x21-0xFF, default word breaks
    const ByteSet words = editorWordChars(&brace);
    EXPECT_TRUE(words.contains('#') && words.contains('$') && words.contains(0x80));
    EXPECT_FALSE(words.contains('(') || words.contains('.') || words.contains(' '));
    EXPECT_TRUE(isWordBreakChar(words, ' '));
    EXPECT_FALSE(isWordBreakChar(words, 0)) << "NUL is never a word break";

    TCppHighlighter cpp;
    // The C++ highlighter produces exactly the same set as no highlighter at all.
    EXPECT_EQ(editorWordChars(&cpp), plain);
}

} // namespace
