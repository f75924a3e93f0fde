// Maps the buffer lines of one editor to display rows no wider than its text area.
#pragma once

#include "editor/IEditorBufferPlugin.h"

#include <QByteArrayView>

#include "highlight/ByteSet.h"
#include <vector>

class TCustomEditor;

// For every line the cumulative number of rows (line i occupies rows offsets[i-1]+1 ..
// offsets[i]) and for every row its length in display cells (at most 255). Lines break
// after blanks or a break character, never shorter than the minimum row length at a
// word boundary; a word longer than a row is cut. Wide characters are never split.
//
// Invariant: offsets strictly increase (an empty line has one row of length 0) and a
// line's row lengths add up to its expanded length.
//
// A document of more than WrapSliceLines lines is wrapped lazily: offsets and rows cover
// the first wrapped_ lines, and every line after them counts as one row until a look-up
// reaches it (which wraps up to it first) or MapAhead wraps it while the editor is idle.
// Loading a large file thus wraps one slice, not every line.
class TWordWrapPlugin : public IEditorBufferPlugin {
public:
    explicit TWordWrapPlugin(TCustomEditor& editor);

    RowPos BufferToDisplayPos(int column, int line) const override;
    LinePos DisplayToBufferPos(int column, int row) const override;
    int RowCount() const override;
    // Throws when row is outside 1..RowCount().
    int RowLength(int row) const override;
    int LinesInserted(int index, int count) override;
    int LinesDeleted(int index, int count) override;
    int LinesPut(int index, int count) override;
    void DisplayChanged() override;
    void Reset() override;
    bool MapAhead(int lines) override;
    static constexpr int WrapSliceLines = 20000;

    int MaxRowLength() const { return maxRow_; }
    int MinRowLength() const { return minRow_; }
    // The row lengths of one wrapped line (for tests and painting).
    std::vector<int> LineRows(int line) const;

private:
    // The row lengths of buffer line index (0-based).
    void wrapLine(int index, std::vector<quint8>& rows) const;
    int firstRowOf(int index) const { return index == 0 ? 0 : offsets_[index - 1]; }
    int lineOfRow(int row) const;   // 0-based line whose rows include the 1-based row
    int rewrap(int index);
    // Wraps the lines up to the 0-based index (included), or up to the row, at least.
    void wrapThrough(int index) const;
    void wrapThroughRow(int row) const;
    int lineCount() const;

    TCustomEditor& editor_;
    // The last row looked up with the cells of its line's rows before it: painting and
    // the editor ask for one row after the other, which then costs a step each even in
    // a line of thousands of rows. Forgotten whenever the mapping changes.
    mutable struct {
        int row = 0;   // 1-based; 0 for none
        int line = 0;  // 0-based
        int before = 0;
    } lastLookup_;
    mutable std::vector<int> offsets_;
    mutable std::vector<quint8> rows_;
    int maxRow_ = 0;
    int minRow_ = 1;
    ByteSet breakChars_;
};
