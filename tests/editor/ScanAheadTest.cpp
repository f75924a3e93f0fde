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
