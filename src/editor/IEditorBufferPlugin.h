// The interface through which the editor maps buffer lines to display rows (word wrap).
#pragma once

// Columns here are expanded columns (tabs expanded, 1-based); lines are 1-based buffer
// lines and rows 1-based display rows. Positions beyond the mapped lines or rows map
// one row per line.
class IEditorBufferPlugin {
public:
    struct LinePos {
        int Column;
        int Line;
    };
    struct RowPos {
        int Column;
        int Row;
    };

    virtual ~IEditorBufferPlugin() = default;
    virtual RowPos BufferToDisplayPos(int column, int line) const = 0;
    virtual LinePos DisplayToBufferPos(int column, int row) const = 0;
    virtual int RowCount() const = 0;
    virtual int RowLength(int row) const = 0;
    // Each returns the change in the number of rows.
    virtual int LinesInserted(int index, int count) = 0;
    virtual int LinesDeleted(int index, int count) = 0;
    virtual int LinesPut(int index, int count) = 0;
    virtual void DisplayChanged() = 0;
    virtual void Reset() = 0;
    // A mapping may be built lazily: mapping up to `lines` more lines ahead, returns
    // whether lines remain (the editor calls it while idle). Row counts may change.
    virtual bool MapAhead(int lines) { (void)lines; return false; }
};
