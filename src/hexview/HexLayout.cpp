/*
 * Turns the row settings into character-cell positions and back again. The static helpers clamp
 * bytes per row and per column before anything divides by them, and the constructor clamps every
 * setting, so an instance only ever divides by positive values. hitTest reverses hexCell and
 * textCell: it maps a cell to a byte index and a nibble or a text cell. The scroll helpers convert
 * between a 64-bit top row and an int scroll bar value: exactly while the rows fit in ScrollSteps,
 * and in proportion beyond that.
 */
#include "hexview/HexLayout.h"

int HexLayout::clampBytesPerRow(int value)
{
    return qBound(1, value, MaxBytesPerRow);
}

int HexLayout::clampBytesPerColumn(int value, int bytesPerRow)
{
    return qBound(1, value, clampBytesPerRow(bytesPerRow));
}

qint64 HexLayout::rowCount(qint64 fileSize, int bytesPerRow)
{
    const int perRow = clampBytesPerRow(bytesPerRow);
    // Rounds up to whole rows: 33 bytes at 16 per row give (33 + 15) / 16 = 3 rows. A size of zero
    // or less has no rows.
    return fileSize <= 0 ? 0 : (fileSize + perRow - 1) / perRow;
}

// The column size is clamped against the raw bytesPerRow, which clampBytesPerColumn clamps itself.
// The text cells are at least 1 because hitTest divides by them.
HexLayout::HexLayout(int bytesPerRow, int bytesPerColumn, int offsetChars, int textCellsPerByte)
    : bytesPerRow_(clampBytesPerRow(bytesPerRow)), bytesPerColumn_(clampBytesPerColumn(bytesPerColumn, bytesPerRow)),
      offsetChars_(qMax(offsetChars, 0)), textCells_(qMax(textCellsPerByte, 1))
{
}

HexLayout::Hit HexLayout::hitTest(int cell) const
{
    // The gap cell just before the first hex digit already counts for byte 0. Only cells before
    // that are the offset column.
    if (cell < hexStart() - 1)
        return {Area::Offset, 0, 0};
    // The hex area reaches half the gap past hexEnd. The first gap cell after the digits goes to
    // the last byte, and the rest go to the text column.
    if (cell < hexEnd() + Gap / 2) {
        const int relative = qMax(cell - hexStart(), 0);
        const int groupWidth = 2 * bytesPerColumn_ + 1;
        const int group = relative / groupWidth;
        const int within = relative % groupWidth;
        // With 2 bytes per column a group is 5 cells wide. Relative cell 9 gives group 1 and
        // within 4, so the qMin keeps index 3 rather than 4, and the blank falls to byte 3's low
        // nibble.
        const int index = group * bytesPerColumn_ + qMin(within / 2, bytesPerColumn_ - 1);
        // This is reached when the last group is shorter than bytesPerColumn, or for the gap cell
        // past hexEnd.
        if (index >= bytesPerRow_)
            return {Area::Hex, bytesPerRow_ - 1, 1};
        return {Area::Hex, index, within >= 2 * bytesPerColumn_ ? 1 : within % 2};
    }
    const int relative = qMax(cell - textStart(), 0);
    const int index = relative / textCells_;
    // A cell past the text column's end falls to the last byte's last cell.
    if (index >= bytesPerRow_)
        return {Area::Text, bytesPerRow_ - 1, textCells_ - 1};
    return {Area::Text, index, relative % textCells_};
}

int HexLayout::scrollMaximum(qint64 maxTopRow)
{
    return int(qBound<qint64>(0, maxTopRow, qint64(ScrollSteps)));
}

int HexLayout::scrollValue(qint64 topRow, qint64 maxTopRow)
{
    // While the rows fit in an int, the bar value is the top row itself.
    if (maxTopRow <= ScrollSteps)
        return int(qBound<qint64>(0, topRow, maxTopRow));
    // Only the bar's place depends on the rounding; the top row itself stays exact.
    const double share = double(qBound<qint64>(0, topRow, maxTopRow)) / double(maxTopRow);
    // Example: maxTopRow 2^31 and topRow 2^30 give a share of 0.5 and a value of 2^29.
    return int(qBound(0.0, share * ScrollSteps, double(ScrollSteps)));
}

qint64 HexLayout::topRowOfScrollValue(int value, qint64 maxTopRow)
{
    if (maxTopRow <= ScrollSteps)
        return qBound<qint64>(0, qint64(value), qMax<qint64>(maxTopRow, 0));
    const double share = double(qBound(0, value, ScrollSteps)) / ScrollSteps;
    // The value ScrollSteps gives a share of 1.0, so the bar's end reaches maxTopRow exactly.
    return qBound<qint64>(0, qint64(share * double(maxTopRow)), maxTopRow);
}
