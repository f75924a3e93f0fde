// Highlighting a large document ahead of the view in slices: loads and edits scan at most
// a slice at once, and the stored states end up as a scan of the whole text gives them.
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterScan.h"
#include "highlight/languages/TCppHighlighter.h"

#include <gtest/gtest.h>

namespace {

constexpr int Slice = TCustomEditor::ScanSliceLines;

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) text += "int x" + QByteArray::number(i) + " = \"s\"; // note\n";
    return text;
}

// Every stored state equals the one a scan of the whole text from the top stores.
void expectStatesOfAFullScan(const TCustomEditor& editor)
{
    TEditorStringList reference;
    for (int i = 0; i < editor.Lines().Count(); ++i) reference.Add(editor.Lines().LineView(i));
    TCppHighlighter cpp;
    reference.BeginUpdate();
    RescanAllRanges(reference, cpp);
    reference.EndUpdate();
    int wrong = 0, first = -1;
    for (int i = 0; i < reference.Count(); ++i)
        if (reference.LineRange(i) != editor.Lines().LineRange(i) && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0) << "first stale line: " << first;
}

struct ScanFixture {
    TCppHighlighter cpp;
    TCustomEditor editor;
    int pending = 0;

    explicit ScanFixture(int lines)
    {
        editor.OnScanPending = [this](TCustomEditor*) { ++pending; };
        editor.SetText(numberedLines(lines));
        editor.SetHighlighter(&cpp);
    }
    void finish()
    {
        while (editor.ScanAhead(50)) {}
    }
};

} // namespace

TEST(ScanAhead, ASmallDocumentIsScannedWholeAtOnce)
{
    ScanFixture f(Slice - 5);
    EXPECT_EQ(f.editor.ScannedLines(), f.editor.LineCount());
    EXPECT_EQ(f.pending, 0);
    f.editor.SetCaretXY({1, 1});
    f.editor.RunCommand(ecChar, U'/');
    f.editor.RunCommand(ecChar, U'*');
    EXPECT_EQ(f.editor.ScannedLines(), f.editor.LineCount()) << "an edit's rescan covers it too";
    expectStatesOfAFullScan(f.editor);
}

TEST(ScanAhead, ALargeDocumentIsScannedInSlicesAndEndsAsAFullScan)
{
    ScanFixture f(3 * Slice + 17);
    EXPECT_EQ(f.editor.ScannedLines(), Slice) << "the load scans one slice";
    EXPECT_GT(f.pending, 0);

    // Typing beyond the scanned lines waits for nothing and moves nothing back.
    f.editor.SetCaretXY({1, f.editor.LineCount()});
    f.editor.RunCommand(ecChar, U'x');
    f.editor.RunCommand(ecLineBreak);
    EXPECT_EQ(f.editor.ScannedLines(), Slice);

    // An edit inside them that leaves the states as they were rescans its own line.
    f.editor.SetCaretXY({1, 10});
    f.editor.RunCommand(ecChar, U'y');
    EXPECT_EQ(f.editor.ScannedLines(), Slice);

    f.finish();
    EXPECT_EQ(f.editor.ScannedLines(), f.editor.LineCount());
    expectStatesOfAFullScan(f.editor);

    // Opening a comment at the top changes every state after it: one slice is rescanned
    // at once, the rest goes back to the scan ahead.
    f.pending = 0;
    f.editor.SetCaretXY({1, 1});
    f.editor.RunCommand(ecChar, U'/');
    f.editor.RunCommand(ecChar, U'*');
    EXPECT_LE(f.editor.ScannedLines(), Slice + 1);
    EXPECT_GT(f.pending, 0);
    f.editor.EnsureScannedTo(Slice + 500);
    EXPECT_GE(f.editor.ScannedLines(), Slice + 500) << "what a repaint shows is scanned first";
    f.finish();
    expectStatesOfAFullScan(f.editor);

    // Deleting lines across the scanned end keeps the states right.
    f.editor.SetCaretXY({1, 2 * Slice});
    f.editor.RunCommand(ecDeleteLastChar);
    f.editor.PlaceCaretAndSelection({1, 100}, {1, 100}, {1, 3 * Slice});
    f.editor.RunCommand(ecDeleteChar);
    f.finish();
    expectStatesOfAFullScan(f.editor);
}

namespace {

// The rows of every line at 100 columns when each line is either short or a word of
// letters: a word of n letters takes ceil(n / 100) rows.
int expectedRows(const TCustomEditor& editor, int throughLine)
{
    int rows = 0;
    for (int i = 0; i < throughLine; ++i) rows += qMax(1, int((editor.Lines().LineView(i).size() + 99) / 100));
    return rows;
}

} // namespace

TEST(WrapAhead, ALargeDocumentIsWrappedWhereLookedAtAndWhileIdle)
{
    constexpr int Lines = 3 * Slice;
    QByteArray text;
    for (int i = 0; i < Lines; ++i) text += (i % 7 == 0 ? QByteArray(250, 'a') : QByteArray("x")) + '\n';
    TCustomEditor editor;
    int pending = 0;
    editor.OnScanPending = [&](TCustomEditor*) { ++pending; };
    editor.SetVisibleArea(100, 30);
    editor.SetWordWrap(true);
    editor.SetText(text);
    EXPECT_GT(pending, 0);
    EXPECT_LT(editor.RowCount(), expectedRows(editor, Lines)) << "lines not wrapped yet count one row";

    // A look-up far ahead wraps up to there.
    EXPECT_EQ(editor.LineToRow(2 * Slice + 1), expectedRows(editor, 2 * Slice) + 1);
    EXPECT_EQ(editor.RowToLine(expectedRows(editor, 2 * Slice) + 1), 2 * Slice + 1);

    // Edits inside and after the wrapped lines, then the rest while idle.
    editor.SetCaretXY({1, 10});
    editor.RunCommand(ecLineBreak);
    editor.PlaceCaretAndSelection({1, 2 * Slice + 50}, {1, 2 * Slice - 50}, {1, 2 * Slice + 50});
    editor.RunCommand(ecDeleteChar);
    editor.SetCaretXY({1, editor.LineCount() - 3});
    editor.InsertText(QByteArray(420, 'b') + "\r\n" + QByteArray(5, 'c'), smNormal);
    while (editor.ScanAhead(50)) {}
    EXPECT_EQ(editor.RowCount(), expectedRows(editor, editor.LineCount()));
    EXPECT_EQ(editor.LineToRow(editor.LineCount()), expectedRows(editor, editor.LineCount() - 1) + 1);
}
