/*
 * Tests for caret movement, selections, grapheme clusters, column mode, text indices, status
 * reports and scrolling, all driven through EditorFixture. In the start and expected strings, as
 * the cases read, "|" marks the caret, "[" the other end of the selection, and "~" a column of
 * virtual space past the line end. The parameterised cases each run a command list from one
 * starting state. The other tests call editor methods directly and check coordinates, whose X is a
 * 1-based byte index into the line.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

namespace {

// A key sequence from a starting state, and the state it leaves.
struct MoveCase {
    // Used as the generated test's name, so it must be a valid gtest name with no duplicates among
    // the cases.
    const char* name;
    QByteArray start;
    TEditorOptions options;
    std::vector<TEditorCommand> commands;
    QByteArray expected;
};

// Without eoScrollPastEol the caret cannot enter virtual space, so Right at a line end wraps to
// the next line instead.
constexpr TEditorOptions NoPastEol = DefaultEditorOptions & ~eoScrollPastEol;

// gtest calls this to print a failing parameter, so a failure shows the case's name rather than
// the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, LeavesTheExpectedCaretAndSelection)
{
    const MoveCase& c = GetParam();
    EditorFixture f(c.start, c.options);
    // Commands run in list order, each through the fixture as if typed.
    for (TEditorCommand command : c.commands) f.cmd(command);
    // Comparing the rendered strings makes a mismatch readable, with the markers showing where the
    // caret and selection went.
    EXPECT_EQ(str(f.state()), str(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Caret, MoveTest,
    ::testing::Values(
        MoveCase{"RightAtLineEndGoesToNextLineWithoutPastEol", "ab|\ncd", NoPastEol, {ecRight}, "ab\n|cd"},
        MoveCase{"LeftAtColumnOneGoesToPreviousLineEnd", "ab\n|cd", NoPastEol, {ecLeft}, "ab|\ncd"},
        MoveCase{"RightStopsAtTheLastLineEnd", "ab|", NoPastEol, {ecRight}, "ab|"},
        MoveCase{"RightEntersVirtualSpaceWithPastEol", "ab|\ncd", DefaultEditorOptions, {ecRight, ecRight}, "ab~~|\ncd"},
        MoveCase{"DownKeepsTheColumnIntoVirtualSpace", "abcd|\nx", DefaultEditorOptions, {ecDown}, "abcd\nx~~~|"},
        MoveCase{"DownClampsWithoutPastEol", "abcd|\nx", NoPastEol, {ecDown}, "abcd\nx|"},
        MoveCase{"UpAndDownStopAtTheEnds", "a|b\ncd", DefaultEditorOptions, {ecUp, ecDown, ecDown, ecDown}, "ab\nc|d"},
        MoveCase{"CtrlRightBeforeTheLastCharacterGoesToNextLine", "ab|c\n  de", DefaultEditorOptions, {ecWordRight}, "abc\n  |de"},
        MoveCase{"CtrlRightSkipsWordThenBlanks", "|foo, bar", DefaultEditorOptions, {ecWordRight}, "foo, |bar"},
        MoveCase{"CtrlLeftGoesToWordStart", "foo bar|", DefaultEditorOptions, {ecWordLeft}, "foo |bar"},
        MoveCase{"CtrlLeftAtColumnOneGoesToPreviousLineEnd", "foo\n|bar", DefaultEditorOptions, {ecWordLeft}, "foo|\nbar"},
        MoveCase{"CtrlLeftOverOnlyPunctuationGoesToPreviousLine", "foo\n(( |x", DefaultEditorOptions, {ecWordLeft}, "foo|\n(( x"},
        MoveCase{"ShiftRightSelects", "|abc", DefaultEditorOptions, {ecSelRight, ecSelRight}, "[ab|c"},
        MoveCase{"ArrowCollapsesTheSelection", "|abc", DefaultEditorOptions, {ecSelRight, ecRight}, "ab|c"},
        MoveCase{"HomeEnd", "ab|c", DefaultEditorOptions, {ecLineStart}, "|abc"},
        MoveCase{"EnhancedHomeGoesToFirstNonBlankThenColumnOne", "   ab|c", DefaultEditorOptions | eoEnhanceHomeKey,
                 {ecLineStart}, "   |abc"},
        MoveCase{"EnhancedHomeTogglesToColumnOne", "   |abc", DefaultEditorOptions | eoEnhanceHomeKey,
                 {ecLineStart}, "|   abc"},
        MoveCase{"EditorTopAndBottom", "a\nb|c\nde", DefaultEditorOptions, {ecEditorBottom}, "a\nbc\nde|"},
        MoveCase{"SelectAllPutsCaretAtTheEnd", "a|b\ncd", DefaultEditorOptions, {ecSelectAll}, "[ab\ncd|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaretSelection, Utf8CharactersAreSteppedOverWhole)
{
    EditorFixture f("|\xC3\xA9\xE6\xBC\xA2x");   // é (2 bytes), a wide character (3 bytes), x
    f.cmd(ecRight);
    // After é, which takes bytes 1 and 2, the caret is at X 3. The wide character covers bytes 3
    // to 5, so the next Right lands on X 6.
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{3, 1}));
    f.cmd(ecRight);
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{6, 1}));
    // The display column is 1, plus 1 for é, plus 2 for the wide character, which gives 4.
    EXPECT_EQ(f.ed.DisplayXY().Column, 4) << "the wide character takes two cells";
    f.cmd(ecLeft);
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{3, 1}));
    // X 5 falls within the wide character's bytes, so the caret snaps back to that character's
    // first byte.
    f.ed.SetCaretXY({5, 1});   // inside the wide character
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{3, 1}));
    f.cmd(ecSelRight);
    EXPECT_EQ(f.ed.SelectedText(), "\xE6\xBC\xA2");
}

TEST(CaretSelection, GraphemeClustersAreOneStepOneSelectionEndAndTheirCells)
{
    // "a", "e" + acute, thumbs up + skin tone (two cells), "b"
    EditorFixture f("|ae\xCC\x81\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "b");
    // Byte starts: a is at X 1, e with its mark spans X 2 to 4, the emoji pair spans X 5 to 12 and
    // b is at X 13. So each Right lands on 2, 5, 13 and 14.
    for (int expected : {2, 5, 13, 14}) {
        f.cmd(ecRight);
        EXPECT_EQ(f.ed.CaretX(), expected);
    }
    // The cells are 1 + 1 + 2 + 1 = 5, so the caret after b is in display column 6.
    EXPECT_EQ(f.ed.DisplayXY().Column, 6) << "a, the accented e, two cells of emoji and b";
    f.cmd(ecLeft);
    f.cmd(ecLeft);
    EXPECT_EQ(f.ed.CaretX(), 5);
    // X 9 lies inside the 8-byte emoji cluster, so the caret goes back to the cluster's start at
    // 5. Likewise X 4 inside the e cluster becomes 2.
    f.ed.SetCaretXY({9, 1});   // between the emoji and its skin tone
    EXPECT_EQ(f.ed.CaretX(), 5);
    f.ed.SetCaretXY({4, 1});   // between the letter and its mark
    EXPECT_EQ(f.ed.CaretX(), 2);
    f.cmd(ecSelRight);
    EXPECT_EQ(f.ed.SelectedText(), "e\xCC\x81");
    f.ed.SetSelectionEnd({4, 1});
    EXPECT_EQ(f.ed.SelectionEnd(), (TBufferCoord{2, 1})) << "a selection never ends inside a cluster";
    // Display columns and back go by clusters too.
    EXPECT_EQ(f.ed.CharIndexToColumn(1, 13), 5);
    EXPECT_EQ(f.ed.ColumnToCharIndex(1, 4), 5) << "the second cell of the emoji is before it";
    // A word is not cut between a letter and its mark.
    f.load("caf" "e\xCC\x81 x");
    // The word runs through c, a, f, e and the two mark bytes at X 4 to 6, so it ends at X 7
    // before the blank.
    EXPECT_EQ(f.ed.WordEnd({1, 1}), (TBufferCoord{7, 1}));
}

TEST(CaretSelection, WordWrapNeverSplitsACluster)
{
    // Eleven clusters of "e" + acute, then a wide character, in rows of four cells: the
    // wide character does not fit at the end of the third row and starts the fourth.
    QByteArray line;
    // Eleven 3-byte clusters take bytes 1 to 33, so the wide character starts at X 34.
    for (int k = 0; k < 11; ++k) line += "e\xCC\x81";
    line += "\xE6\xBC\xA2";
    EditorFixture f(line);
    f.ed.SetVisibleArea(4, 10);
    f.ed.SetWordWrap(true);
    // Rows one and two hold four clusters each. Row three holds the last three clusters, leaving
    // one cell free, which is too few for the two-cell character, so it opens row four.
    ASSERT_EQ(f.ed.RowCount(), 4);
    EXPECT_EQ(f.ed.BufferToDisplayPos({34, 1}), (DisplayCoord{1, 4}));
    // The line is 11 one-cell clusters plus one two-cell character, which is 13 cells.
    EXPECT_EQ(f.ed.Lines().ExpandedLineLength(0), 13);
}

TEST(CaretSelection, ColumnModeRules)
{
    EditorFixture f("abcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh");
    f.ed.SetSelectionMode(smColumn);
    f.ed.PlaceCaretAndSelection({5, 9}, {5, 2}, {5, 9});
    EXPECT_FALSE(f.ed.SelAvail()) << "a zero-width column block is empty, even across lines";

    f.ed.SetCaretXY({5, 2});
    f.cmd(ecSelDown);
    EXPECT_EQ(f.ed.SelectionAnchor(), (TBufferCoord{5, 2}));
    EXPECT_EQ(f.ed.SelectionEnd(), (TBufferCoord{6, 3}));
    EXPECT_EQ(f.ed.SelectedText(), "e\r\ne");

    // A block two columns wide stays two wide when it grows downwards.
    f.ed.SetCaretXY({2, 5});
    f.cmd(ecSelRight);
    f.cmd(ecSelRight);
    f.cmd(ecSelDown);
    EXPECT_EQ(f.ed.SelectionEnd(), (TBufferCoord{4, 6}));
    EXPECT_EQ(f.ed.SelectedText(), "bc\r\nbc");
}

TEST(CaretSelection, SelectionEndIsClampedToTheLineInNormalMode)
{
    EditorFixture f("x\ny\n0123456789");
    f.ed.SetSelectionEnd({40, 3});
    EXPECT_EQ(f.ed.SelectionEnd(), (TBufferCoord{11, 3}));
    f.ed.SetSelectionMode(smColumn);
    f.ed.SetSelectionEnd({40, 2});
    EXPECT_EQ(f.ed.SelectionEnd(), (TBufferCoord{40, 2})) << "column ends may lie in virtual space";
}

TEST(CaretSelection, SelectedTextOfEachMode)
{
    EditorFixture f("one\ntwo\nthree\nfour");
    f.ed.PlaceCaretAndSelection({3, 3}, {2, 1}, {3, 3});
    EXPECT_EQ(f.ed.SelectedText(), "ne\r\ntwo\r\nth");
    f.ed.SetSelectionMode(smLine);
    EXPECT_EQ(f.ed.SelectedText(), "one\r\ntwo\r\nthree\r\n");
    f.ed.SetSelectionMode(smColumn);
    EXPECT_EQ(f.ed.SelectedText(), "n\r\nw\r\nh") << "characters [2, 3) of each line";
    f.ed.PlaceCaretAndSelection({6, 4}, {4, 1}, {6, 4});
    // The block covers columns 4 and 5. "one" and "two" have nothing there, "three" gives "ee",
    // and "four" gives "r" plus one column past its end, which is trimmed.
    EXPECT_EQ(f.ed.SelectedText(), "\r\n\r\nee\r\nr") << "trailing spaces trimmed by default";
    f.ed.SetOptions(f.ed.Options() & ~eoTrimTrailingSpaces);
    EXPECT_EQ(f.ed.SelectedText(), "  \r\n  \r\nee\r\nr ") << "short lines padded to the block width";
    f.ed.SetSelectionMode(smLine);
    f.ed.PlaceCaretAndSelection({1, 4}, {1, 3}, {1, 4});
    EXPECT_EQ(f.ed.SelectedText(), "three\r\nfour") << "no break after the buffer's last line";
}

TEST(CaretSelection, TextIndexRoundTrip)
{
    EditorFixture f("ab\ncde\n\nf");
    // Text() is "ab\r\ncde\r\n\r\nf": every index but the LF of a break is a position.
    for (qint64 index : {0, 1, 2, 4, 5, 6, 7, 9, 11, 12}) {
        const TBufferCoord p = f.ed.CharIndexToPos(index);
        EXPECT_EQ(f.ed.PosToCharIndex(p), index) << index;
    }
    EXPECT_EQ(f.ed.CharIndexToPos(4), (TBufferCoord{1, 2}));
    f.ed.SetSelStart(5);
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{2, 2}));
}

TEST(CaretSelection, WordAtPositionUsesIdentifierCharacters)
{
    EditorFixture f("call(foo_bar, x);");
    // "call(" takes X 1 to 5, so foo_bar spans 6 to 12, the comma is at 13 and the blank at 14.
    EXPECT_EQ(f.ed.WordAtPosition({8, 1}), "foo_bar");
    EXPECT_EQ(f.ed.WordAtPosition({6, 1}), "foo_bar") << "a position at a word's start";
    EXPECT_EQ(f.ed.WordAtPosition({13, 1}), "foo_bar") << "a position just after a word";
    EXPECT_EQ(f.ed.WordAtPosition({14, 1}), "");
    // X 14 follows the comma, not a word, and X 40 lies past the line's end, so both give an empty
    // string.
    EXPECT_EQ(f.ed.WordAtPosition({40, 1}), "");
}

TEST(CaretSelection, StatusChangesAccumulateUnderThePaintLock)
{
    EditorFixture f("abc\ndef");
    QList<TStatusChanges> reports;
    f.ed.OnStatusChange = [&](TCustomEditor*, TStatusChanges c) { reports << c; };
    f.ed.IncPaintLock();
    f.ed.SetCaretXY({2, 2});
    f.cmd(ecToggleMode);
    // While the paint lock is held, the caret and insert-mode changes are stored rather than
    // reported.
    EXPECT_TRUE(reports.isEmpty());
    f.ed.DecPaintLock();
    // The matching DecPaintLock sends one report whose flags combine every change made under the
    // lock.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0] & (scCaretX | scCaretY | scInsertMode), scCaretX | scCaretY | scInsertMode);
}

// ---- scrolling ----------------------------------------------------------------------

TEST(Scrolling, AResizeKeepsTheCaretsLineInViewWithWordWrap)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i) text += "the line of words number " + QByteArray::number(i) + " wraps\n";
    EditorFixture f(text);
    f.ed.SetVisibleArea(40, 10);
    f.ed.SetWordWrap(true);
    f.ed.SetCaretXY({5, 600});
    // After each resize the caret's row must stay within the rows that start at TopRow and span
    // VisibleRows, even though re-wrapping changes how many rows each line takes.
    for (auto [columns, rows] : {std::pair{12, 10}, {30, 6}, {60, 12}}) {
        f.ed.SetVisibleArea(columns, rows);
        const int caretRow = f.ed.DisplayXY().Row;
        EXPECT_GE(caretRow, f.ed.TopRow()) << columns;
        EXPECT_LT(caretRow, f.ed.TopRow() + f.ed.VisibleRows()) << columns;
    }
    // With the caret out of sight the top line stays where it was.
    f.ed.SetTopRow(f.ed.LineToRow(100));
    f.ed.SetVisibleArea(20, 12);
    EXPECT_EQ(f.ed.RowToLine(f.ed.TopRow()), 100);
}

TEST(Scrolling, WheelAccumulatesHalfNotches)
{
    EditorFixture f;
    QByteArray text;
    for (int i = 0; i < 100; ++i) text += "line\n";
    f.load(text);
    f.ed.SetTopRow(50);
    // A notch is 120 units, so -60 is half a notch and does not scroll yet. The second half
    // completes the notch, which scrolls 3 lines down, from 50 to 53.
    f.ed.MouseWheel(-60, false, 3);
    EXPECT_EQ(f.ed.TopRow(), 50);
    f.ed.MouseWheel(-60, false, 3);
    EXPECT_EQ(f.ed.TopRow(), 53);
    f.ed.MouseWheel(120, true, 3);
    // With Ctrl, the notch scrolls up by the 25 visible rows, so the top row goes from 53 to 28.
    EXPECT_EQ(f.ed.TopRow(), 28) << "Ctrl scrolls a window's worth";
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{1, 1})) << "the wheel never moves the caret";
}

TEST(Scrolling, LargeDocumentsScaleTheVerticalBar)
{
    EditorFixture f;
    QByteArray text;
    for (int i = 0; i < 40000; ++i) text += "x\n";
    f.load(text);
    const auto bar = f.ed.ScrollBar(TCustomEditor::sbVertical);
    EXPECT_EQ(bar.minimum, 0);
    // There are 40000 rows, which is more than the range 0 to 32767, so the bar's positions are
    // scaled to rows.
    EXPECT_EQ(bar.maximum, 32767);
    f.ed.ScrollBarMessage(TCustomEditor::sbVertical, TCustomEditor::scThumbPosition, 32767);
    EXPECT_EQ(f.ed.TopRow(), 40000 - 25 + 1) << "the thumb at the bottom shows the last rows";
    f.ed.SetTopRow(20000);
    const int thumb = f.ed.ScrollBar(TCustomEditor::sbVertical).position;
    f.ed.SetTopRow(1);
    f.ed.ScrollBarMessage(TCustomEditor::sbVertical, TCustomEditor::scThumbTrack, thumb);
    // The scaled thumb position cannot point at every row, so the round trip may miss by a row or
    // two.
    EXPECT_NEAR(f.ed.TopRow(), 20000, 2) << "dragging the thumb to where it stood returns to that row";
}

TEST(Scrolling, TopRowAndLeftColumnLimits)
{
    EditorFixture f;
    QByteArray text;
    for (int i = 0; i < 30; ++i) text += QByteArray(100, 'x') + "\n";
    f.load(text);
    f.ed.SetTopRow(1000);
    // With 25 visible rows, 30 lines put the highest allowed top row at 6. With eoScrollPastEof,
    // the last line may become the top row.
    EXPECT_EQ(f.ed.TopRow(), 30 - 25 + 1);
    f.ed.SetOptions(f.ed.Options() | eoScrollPastEof);
    f.ed.SetTopRow(1000);
    EXPECT_EQ(f.ed.TopRow(), 30);
    f.ed.SetLeftColumn(5000);
    // With 80 visible columns the left column stops at 1024 − 80 + 1 = 945. Without virtual space
    // it stops at 100 − 80 + 1 = 21.
    EXPECT_EQ(f.ed.LeftColumn(), 1024 - 80 + 1) << "virtual space reaches MaxScrollWidth";
    f.ed.SetOptions(f.ed.Options() & ~eoScrollPastEol);
    f.ed.SetLeftColumn(5000);
    EXPECT_EQ(f.ed.LeftColumn(), 100 - 80 + 1) << "without it, the longest line";
}

TEST(Scrolling, CaretMovesScrollTheViewAndPagesMoveBoth)
{
    EditorFixture f;
    QByteArray text;
    for (int i = 0; i < 100; ++i) text += "l" + QByteArray::number(i) + "\n";
    f.load(text);
    f.repeat(ecDown, 30);
    EXPECT_EQ(f.ed.TopRow(), 31 - 25 + 1);
    f.cmd(ecPageDown);
    EXPECT_EQ(f.ed.CaretY(), 56);
    // PageDown moves the caret and the top row by 25 each: 31 to 56 and 7 to 32.
    EXPECT_EQ(f.ed.TopRow(), 32);
    f.ed.SetOptions(f.ed.Options() | eoScrollByOneLess);
    f.cmd(ecPageUp);
    EXPECT_EQ(f.ed.CaretY(), 32);
    f.cmd(ecScrollDown);
    // With eoScrollByOneLess, PageUp moves by 24, which puts the caret on 32 and the top row on 8.
    // ScrollDown then moves only the view, to 9, leaving the caret on 32.
    EXPECT_EQ(f.ed.TopRow(), 9);
    EXPECT_EQ(f.ed.CaretY(), 32);
}

} // namespace
