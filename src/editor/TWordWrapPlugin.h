// Maps the buffer lines of one editor to display rows no wider than its text area.
#pragma once

#include "editor/IEditorBufferPlugin.h"

#include <QByteArrayView>

#include "highlight/ByteSet.h"
#include <utility>
#include <vector>

class TCustomEditor;

// For every line its number of rows and for every row its length in display cells (at
// most 255). Lines break after blanks or a break character, never shorter than the minimum
// row length at a word boundary; a word longer than a row is cut. Wide characters are
// never split.
//
// The map costs about two bytes a line on a file of millions of lines: a byte of row count
// per line (TallLine marks a line of 255 rows or more, whose count is held aside in tall_),
// a byte per row, and the first row of every LinesPerStart-th line, from which any line's
// first row is a sum of at most LinesPerStart - 1 counts. A line whose row count changes
// thus moves only the later starts, not a number for every later line.
//
// Invariant: every line has at least one row (an empty line has one row of length 0); a
// line's row lengths add up to its expanded length; starts_[b] is the number of rows
// before line b * LinesPerStart, for every such line among the wrapped ones.
//
// A document of more than WrapSliceLines lines is wrapped lazily: the map covers the first
// wrapped() lines, and every line after them counts as one row until a look-up reaches it
// (which wraps up to it first) or MapAhead wraps it while the editor is idle. Loading a
// large file thus wraps one slice, not every line.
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
    static constexpr int StartShift = 6;
    static constexpr int LinesPerStart = 1 << StartShift;
    static constexpr quint8 TallLine = 255;

    // The row lengths of buffer line index (0-based).
    void wrapLine(int index, std::vector<quint8>& rows) const;
    int wrapped() const { return int(counts_.size()); }
    int rowsOf(int index) const { return counts_[size_t(index)] < TallLine ? counts_[size_t(index)] : tallRows(index); }
    int tallRows(int index) const;
    // The rows of lines [from, to), all wrapped.
    int rowsBetween(int from, int to) const;
    // The 0-based first row of line index; the row count when index is past the wrapped.
    int firstRowOf(int index) const;
    // Sets a wrapped line's row count, holding it aside when it does not fit a byte.
    void setRows(int index, int rows) const;
    // Moves the lines held aside from index on by delta lines (deleted ones removed first).
    void shiftTall(int index, int delta);
    // Recomputes every start after block's, whose own start is still right.
    void rebuildStarts(int block);
    struct RowLine {
        int line;    // 0-based line whose rows include the row
        int first;   // 0-based first row of that line
    };
    RowLine lineOfRow(int row) const;   // row is 1-based and among the wrapped ones
    int rewrap(int index);
    // Wraps the lines up to the 0-based index (included), or up to the row, at least.
    void wrapThrough(int index) const;
    void wrapThroughRow(int row) const;
    int lineCount() const;

    TCustomEditor& editor_;
    // The last row looked up with its line's rows and the cells of its line's rows before
    // it: painting and the editor ask for one row after the other, which then costs a step
    // each even in a line of thousands of rows. Forgotten whenever the mapping changes.
    mutable struct {
        int row = 0;   // 1-based; 0 for none
        int line = 0;  // 0-based
        int first = 0; // the line's first and last rows, 0-based and 1-based
        int last = 0;
        int before = 0;
    } lastLookup_;
    mutable std::vector<quint8> counts_;               // rows of each wrapped line
    mutable std::vector<std::pair<int, int>> tall_;    // (line, rows) of TallLine lines, by line
    mutable std::vector<int> starts_;                  // see the invariant
    mutable std::vector<quint8> rows_;
    int maxRow_ = 0;
    int minRow_ = 1;
    ByteSet breakChars_;
};
