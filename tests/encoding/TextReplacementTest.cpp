/*
 * Drives a headless TCustomEditor through ReplaceAllText, ReplaceSelection and the line commands,
 * and checks the resulting text, caret, selection and undo history. Each test loads text through
 * the Editor helper, which clears the undo list and the modified flag, so that a single Undo must
 * bring back exactly the loaded text. Columns in these coordinates count bytes, so a two-byte
 * UTF-8 letter spans two columns. The editor's Text() and SelectedText() give CR LF breaks, and
 * text() turns them into LF so that expectations can be written with LF.
 */
#include "editor/TCustomEditor.h"
#include "encoding/LineCommands.h"
#include "encoding/TextReplacement.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A headless editor holding text with LF breaks, the caret and the selection placed.
struct Editor {
    TCustomEditor ed;

    explicit Editor(const QByteArray& text)
    {
        ed.SetVisibleArea(80, 25);
        ed.SetText(text);
        // Undo must stop at the loaded text, and Modified must reflect only what the test does, so
        // both are reset after SetText.
        ed.ClearUndo();
        ed.SetModified(false);
    }
    QByteArray text() const { return ed.Text().replace("\r\n", "\n"); }
    // The caret is placed at the selection's end, so a backwards selection (end before anchor)
    // leaves the caret at its start.
    void select(TBufferCoord anchor, TBufferCoord end) { ed.PlaceCaretAndSelection(end, anchor, end); }
};

TEST(ReplaceAllText, MatchesAnyTextAndUndoGivesBackTheOldOneInOneStep)
{
    // Random texts of a few short lines, with trailing blanks that typing would trim.
    std::mt19937 random(7);
    // Pieces include CR LF and a two-byte UTF-8 letter, so random texts cross line breaks and
    // multi-byte characters.
    const QByteArray alphabet[] = {"a", "b", " ", "\t", "\r\n", "\xC3\xA9"};
    auto randomText = [&] {
        QByteArray t;
        // Between 0 and 11 pieces, so empty texts also come up.
        const int n = int(random() % 12);
        for (int i = 0; i < n; ++i) t += alphabet[random() % std::size(alphabet)];
        return t;
    };
    for (int round = 0; round < 300; ++round) {
        const QByteArray before = randomText();
        const QByteArray after = randomText();
        Editor e(before);
        const QByteArray old = e.ed.Text();
        const bool changed = ReplaceAllText(e.ed, after);
        const QByteArray want = e.ed.LineCount() == 0 && after.isEmpty() ? QByteArray() : after;
        ASSERT_EQ(e.ed.Text(), want) << round;
        // ReplaceAllText reports a change only when the text really differs, and only then is the
        // document marked modified.
        ASSERT_EQ(changed, old != want) << round;
        ASSERT_EQ(e.ed.Modified(), changed) << round;
        if (!changed)
            continue;
        // The whole replacement is a single undo step: one Undo restores the old text and the
        // unmodified state, and one Redo reapplies it.
        e.ed.Undo();
        ASSERT_EQ(e.ed.Text(), old) << round;
        ASSERT_FALSE(e.ed.Modified()) << round;
        e.ed.Redo();
        ASSERT_EQ(e.ed.Text(), want) << round;
    }
}

TEST(ReplaceAllText, ReplacesOnlyTheLinesThatDifferAndKeepsTheCaretLine)
{
    Editor e("one\ntwo\nthree\nfour");
    e.ed.SetCaretXY({3, 4});
    ASSERT_TRUE(ReplaceAllText(e.ed, "one\r\nTWO\r\nthree\r\nfour"));
    EXPECT_EQ(e.text(), "one\nTWO\nthree\nfour");
    EXPECT_EQ(e.ed.CaretXY(), (TBufferCoord{3, 4}));
    // The undo list holds four items: two markers around the removal of "two" and the insertion of
    // "TWO"; item 1 keeps the removed text.
    ASSERT_EQ(e.ed.UndoList().ItemCount(), 4) << "markers, the replaced line and its replacement";
    EXPECT_EQ(e.ed.UndoList().Item(1).Text, "two");
}

TEST(ReplaceSelection, SelectsTheNewTextWhateverItsLengthInTheSelectionsDirection)
{
    Editor e("ab\xC4\xB1" "cd");
    // Column 2 is "b" and columns 3 to 4 hold the two bytes of the letter, so the end is column 5.
    // The two-byte replacement "BI" then ends at column 4, which is where the caret goes.
    e.select({2, 1}, {5, 1});   // "b" and dotless i
    ReplaceSelection(e.ed, "BI", true);
    EXPECT_EQ(e.text(), "aBIcd");
    EXPECT_EQ(e.ed.SelectedText(), "BI");
    EXPECT_EQ(e.ed.CaretXY(), (TBufferCoord{4, 1}));

    // A backwards selection from column 4 to 2 is replaced by two three-byte characters. The new
    // six-byte selection keeps its direction, so the caret stays at column 2.
    e.select({4, 1}, {2, 1});   // backwards
    ReplaceSelection(e.ed, "\xE2\xB1\xA5\xE2\xB1\xA5", true);
    EXPECT_EQ(e.ed.SelectedText(), "\xE2\xB1\xA5\xE2\xB1\xA5");
    EXPECT_EQ(e.ed.CaretXY(), (TBufferCoord{2, 1})) << "the caret stays at the start";
    // Each ReplaceSelection is its own undo step, so two Undos go back through both replacements.
    e.ed.Undo();
    EXPECT_EQ(e.text(), "aBIcd");
    e.ed.Undo();
    EXPECT_EQ(e.text(), "ab\xC4\xB1" "cd");

    Editor blanks("x  \ny");
    blanks.select({1, 1}, {1, 2});
    ReplaceSelection(blanks.ed, "X  \r\n", false);
    EXPECT_EQ(blanks.text(), "X  \ny") << "the trailing blanks of a replacement stay";
}

TEST(ReplaceSelection, AColumnBlockKeepsItsColumns)
{
    Editor e("abx\ncdy\nz");
    e.ed.SetSelectionMode(smColumn);
    // In column mode, anchor {1,1} and end {3,2} cover "ab" and "cd". After the replacement the
    // block keeps exactly these coordinates, even though the first line's new text is three bytes
    // long.
    e.select({1, 1}, {3, 2});
    ReplaceSelection(e.ed, "\xC3\x80" "B\r\nCD", true);
    EXPECT_EQ(e.text(), "\xC3\x80" "Bx\nCDy\nz");
    EXPECT_EQ(e.ed.SelectionAnchor(), (TBufferCoord{1, 1}));
    EXPECT_EQ(e.ed.SelectionEnd(), (TBufferCoord{3, 2}));
    e.ed.Undo();
    EXPECT_EQ(e.text(), "abx\ncdy\nz");
}

TEST(ReplaceSelection, IsOneUndoStepEvenAfterADeletion)
{
    Editor e("abc def");
    e.select({1, 1}, {4, 1});
    e.ed.ClearSelection();   // a deletion, which group undo would join with the next one
    e.select({2, 1}, {5, 1});
    // Deletes "def". A single Undo brings back only this deletion and keeps the earlier removal of
    // "abc", which gives " def".
    ReplaceSelection(e.ed, "", false);
    e.ed.Undo();
    EXPECT_EQ(e.text(), " def");
}

TEST(LineCommands, SelectLineTakesTheLineWithItsBreak)
{
    Editor e("one\ntwo\nthree");
    e.ed.SetCaretXY({2, 2});
    SelectLine(e.ed);
    // The selection includes the CR LF, so the caret ends at the start of the following line.
    EXPECT_EQ(e.ed.SelectedText(), "two\r\n");
    EXPECT_EQ(e.ed.CaretXY(), (TBufferCoord{1, 3}));
    e.ed.SetCaretXY({2, 3});
    SelectLine(e.ed);
    EXPECT_EQ(e.ed.SelectedText(), "three") << "the last line has no break";
}

TEST(LineCommands, DuplicateLineInsertsTheCopyBelowAsOneStep)
{
    const struct {
        const char* what;
        QByteArray text;
        TBufferCoord caret;
        QByteArray result;
        TBufferCoord caretAfter;
    } cases[] = {
        {"a middle line", "a\nb\nc", {1, 2}, "a\nb\nb\nc", {1, 4}},
        {"the last line adds an empty last line", "a\nb", {2, 2}, "a\nb\nb\n", {1, 4}},
        {"an empty document", "", {1, 1}, "\n\n", {1, 3}},
    };
    for (const auto& c : cases) {
        Editor e(c.text);
        // The clipboard holds "kept" beforehand, so a duplication done through the clipboard would
        // show up in the check below.
        TMemoryClipboard clipboard;
        clipboard.setContents(QStringLiteral("kept"), {});
        e.ed.SetClipboard(&clipboard);
        e.ed.SetCaretXY(c.caret);
        DuplicateLine(e.ed);
        EXPECT_EQ(e.text(), c.result) << c.what;
        EXPECT_EQ(e.ed.CaretXY(), c.caretAfter) << c.what;
        EXPECT_EQ(clipboard.text(), "kept") << c.what;
        e.ed.Undo();
        EXPECT_EQ(e.text(), c.text) << c.what;
        // A single Undo removes the copy and also clears Modified.
        EXPECT_FALSE(e.ed.Modified()) << c.what;
    }
}

TEST(LineCommands, DeleteLineRemovesEveryLineTheSelectionTouches)
{
    const struct {
        const char* what;
        QByteArray text;
        TBufferCoord anchor, end;
        QByteArray result;
    } cases[] = {
        {"the caret line", "a\nb\nc", {1, 2}, {1, 2}, "a\nc"},
        {"a selection over two lines, whatever its columns", "a\nbb\ncc\nd", {2, 2}, {1, 3}, "a\nd"},
        {"the last line goes with the break before it", "a\nb\nc", {1, 3}, {1, 3}, "a\nb"},
        {"a selection reaching the last line", "a\nb\nc", {1, 2}, {1, 3}, "a"},
        {"every line", "a\nb", {1, 1}, {2, 2}, ""},
        {"the only line", "abc", {2, 1}, {2, 1}, ""},
    };
    for (const auto& c : cases) {
        Editor e(c.text);
        // Every line the selection touches is deleted, whatever the columns. When the last line
        // goes, the break before it goes too, and deleting all lines leaves an empty text.
        e.select(c.anchor, c.end);
        DeleteLine(e.ed);
        EXPECT_EQ(e.text(), c.result) << c.what;
        e.ed.Undo();
        EXPECT_EQ(e.text(), c.text) << c.what;
    }
    Editor readOnly("a\nb");
    // In a read-only editor both commands leave the text untouched.
    readOnly.ed.SetReadOnly(true);
    DeleteLine(readOnly.ed);
    DuplicateLine(readOnly.ed);
    EXPECT_EQ(readOnly.text(), "a\nb");
}

} // namespace
