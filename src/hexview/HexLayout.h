// Where the offset, hex and text columns of a hex view row sit, in character cells, and
// which byte a cell shows.
#pragma once

#include <QtGlobal>

// A row: a margin cell, the offset, a margin cell, a gap, then the bytes as two hex
// digits each, the bytes of one column group side by side and a blank between groups,
// a gap, then the text column with a fixed number of cells per byte.
class HexLayout {
public:
    static constexpr int MaxBytesPerRow = 256;
    static constexpr int Gap = 2;

    // Out-of-range settings are clamped, never used to divide: 1 to 256 bytes per row,
    // 1 to the row's size per column.
    static int clampBytesPerRow(int value);
    static int clampBytesPerColumn(int value, int bytesPerRow);
    static qint64 rowCount(qint64 fileSize, int bytesPerRow);

    HexLayout(int bytesPerRow, int bytesPerColumn, int offsetChars, int textCellsPerByte);

    int bytesPerRow() const { return bytesPerRow_; }
    int bytesPerColumn() const { return bytesPerColumn_; }
    int textCellsPerByte() const { return textCells_; }

    // The offset column, margins included, and where its text starts.
    int offsetColumnWidth() const { return offsetChars_ + 2; }
    int offsetTextCell() const { return 1; }
    int hexCell(int index) const { return hexStart() + 2 * index + index / bytesPerColumn_; }
    // The byte's column group, counted from 0.
    int groupOf(int index) const { return index / bytesPerColumn_; }
    int hexEnd() const { return hexCell(bytesPerRow_ - 1) + 2; }
    int textCell(int index) const { return textStart() + index * textCells_; }
    int textStart() const { return hexEnd() + Gap; }
    int width() const { return textCell(bytesPerRow_) + 1; }

    enum class Area { Offset, Hex, Text };
    struct Hit {
        Area area;
        int index;    // the byte in the row
        int nibble;   // 0 the high, 1 the low nibble's cell (text column: the cell within the byte)
    };
    // The byte shown at a cell of a row; a cell between bytes counts for the nearest byte
    // before it, a cell past either end for the end's byte.
    Hit hitTest(int cell) const;

    // Scroll bars hold an int: past ScrollSteps rows the bar's value maps linearly onto
    // the top row, so even a file of single-byte rows scrolls end to end.
    static constexpr int ScrollSteps = 1 << 30;
    static int scrollMaximum(qint64 maxTopRow);
    static int scrollValue(qint64 topRow, qint64 maxTopRow);
    static qint64 topRowOfScrollValue(int value, qint64 maxTopRow);

private:
    int hexStart() const { return offsetColumnWidth() + Gap; }

    int bytesPerRow_;
    int bytesPerColumn_;
    int offsetChars_;
    int textCells_;
};
