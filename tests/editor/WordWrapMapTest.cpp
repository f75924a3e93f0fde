// The word-wrap map under edits: every line's first row, every row's line and length, and
// the row count, against the rows a line of letters must take, after changes that cross
// the boundaries of the map's sparse index and lines too tall for a byte of row count.
#include "editor/TCustomEditor.h"
#include "editor/IEditorBufferPlugin.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>
#include <vector>

namespace {

constexpr int Width = 10;

// A word of n letters at Width columns takes ceil(n / Width) rows of Width cells, the
// last one holding the rest; an empty line takes one row of 0 cells.
int rowsFor(qsizetype length) { return qMax(1, int((length + Width - 1) / Width)); }

void expectMapMatchesLines(const TCustomEditor& editor, const std::string& step)
{
    SCOPED_TRACE(step);
    const IEditorBufferPlugin& wrap = *editor.WrapPlugin();
    const TEditorStringList& lines = editor.Lines();
    std::vector<int> lineOf{0};   // by row
    int row = 1;
    for (int i = 0; i < lines.Count(); ++i) {
        const qsizetype length = lines.LineView(i).size();
        const int rows = rowsFor(length);
        ASSERT_EQ(wrap.BufferToDisplayPos(1, i + 1).Row, row) << "line " << i + 1;
        for (int k = 0; k < rows; ++k, ++row) {
            const IEditorBufferPlugin::LinePos at = wrap.DisplayToBufferPos(1, row);
            ASSERT_EQ(at.Line, i + 1) << "row " << row;
            ASSERT_EQ(at.Column, k * Width + 1) << "row " << row;
            ASSERT_EQ(wrap.RowLength(row), k + 1 < rows ? Width : int(length - k * Width)) << "row " << row;
            lineOf.push_back(i + 1);
        }
    }
    EXPECT_EQ(wrap.RowCount(), row - 1);
    // Looking rows up backwards, against the one-after-the-other order above.
    for (int r = row - 1; r >= 1; r -= 37)
        EXPECT_EQ(wrap.DisplayToBufferPos(1, r).Line, lineOf[size_t(r)]) << "row " << r;
}

TEST(WordWrapMap, EditsAcrossIndexBoundariesAndTallLinesKeepEveryRowInPlace)
{
    TCustomEditor editor;
    editor.SetVisibleArea(Width, 20);
    editor.SetWordWrap(true);
    TEditorStringList& lines = editor.Lines();
    // 200 lines of 0 to 39 letters, with tall lines of 254, 255 and 300 rows.
    QByteArray text;
    for (int i = 0; i < 200; ++i) {
        qsizetype length = (i * 7) % 40;
        if (i == 30) length = 254 * Width;
        if (i == 64) length = 255 * Width;
        if (i == 130) length = 300 * Width - 3;
        text += QByteArray(length, 'x') + '\n';
    }
    editor.SetText(text);
    ASSERT_GT(editor.RowCount(), 1000) << "the text is wrapped at the width";
    expectMapMatchesLines(editor, "loaded");

    lines.Insert(63, QByteArray(45, 'a'));
    expectMapMatchesLines(editor, "insert before a boundary");
    lines.Insert(64, QByteArray(400 * Width, 'a'));
    expectMapMatchesLines(editor, "insert a tall line on a boundary");
    lines.Delete(128);
    expectMapMatchesLines(editor, "delete on a boundary");
    lines.Put(70, QByteArray(256 * Width, 'b'));
    expectMapMatchesLines(editor, "a line grows tall");
    lines.Put(65, "short");
    expectMapMatchesLines(editor, "a tall line shrinks");
    lines.Put(64, QByteArray(3 * Width, 'c'));
    expectMapMatchesLines(editor, "a tall line on a boundary shrinks");
    lines.Put(31, QByteArray(299 * Width, 'd'));
    expectMapMatchesLines(editor, "a tall line grows taller");
    lines.InsertLines(60, 10);
    expectMapMatchesLines(editor, "insert lines across a boundary");
    lines.DeleteLines(50, 90);
    expectMapMatchesLines(editor, "delete lines across boundaries and tall lines");
    lines.DeleteLines(lines.Count() - 5, 5);
    expectMapMatchesLines(editor, "delete at the end");
    while (lines.Count() < 129) lines.Add(QByteArray(lines.Count() % 23, 'e'));
    expectMapMatchesLines(editor, "append up to and past boundaries");
    lines.DeleteLines(0, lines.Count());
    lines.Add(QByteArray(260 * Width, 'f'));
    expectMapMatchesLines(editor, "emptied and refilled");
}

} // namespace
