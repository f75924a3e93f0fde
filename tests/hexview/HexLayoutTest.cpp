/*
 * Checks the geometry of a hex view row: how out-of-range settings are clamped, where the offset,
 * hex and text columns and their cells fall, how a cell maps back to a byte and nibble, and how
 * row counts map to scroll-bar values. Each layout is built from bytes per row, bytes per column
 * and two width values; the last one is passed as the number of text cells per byte. Row counting
 * and scrolling are static and need no layout.
 */
#include "hexview/HexLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(HexLayoutTest, SettingsAreClampedSoNothingDividesByZero)
{
    // Each case is a requested row and column size and what the layout must report. Values below 1
    // become 1 and values above 256 become 256. A column wider than its row shrinks to the row, so
    // 8/16 gives 8/8 and 1/2 gives 1/1.
    const struct {
        int row, column, wantRow, wantColumn;
    } cases[] = {
        {16, 2, 16, 2}, {0, 0, 1, 1}, {-5, -5, 1, 1}, {257, 300, 256, 256}, {8, 16, 8, 8}, {1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        const HexLayout layout(c.row, c.column, 10, 1);
        EXPECT_EQ(layout.bytesPerRow(), c.wantRow) << c.row << "/" << c.column;
        EXPECT_EQ(layout.bytesPerColumn(), c.wantColumn) << c.row << "/" << c.column;
        // Whatever the clamping, the text column must still start before the row's full width.
        EXPECT_GT(layout.width(), layout.textStart());
    }
    // rowCount rounds up, so 17 bytes at 16 per row needs 2 rows. A row size of 0 counts one byte
    // per row, giving 17. The count 5 << 30 does not fit in 32 bits, so it must come back as 64
    // bits.
    EXPECT_EQ(HexLayout::rowCount(0, 16), 0);
    EXPECT_EQ(HexLayout::rowCount(1, 16), 1);
    EXPECT_EQ(HexLayout::rowCount(16, 16), 1);
    EXPECT_EQ(HexLayout::rowCount(17, 16), 2);
    EXPECT_EQ(HexLayout::rowCount(17, 0), 17);
    EXPECT_EQ(HexLayout::rowCount(5LL << 30, 1), 5LL << 30);
}

TEST(HexLayoutTest, ColumnGroupsAreSeparatedByOneBlank)
{
    const HexLayout layout(16, 2, 10, 1);
    // "|0x00000000|  4142 4344 ..." : margins around the offset, a gap, then the groups.
    EXPECT_EQ(layout.offsetColumnWidth(), 12);
    // Byte 0 starts at cell 14 and byte 1 follows directly at 16 in the same group. Byte 2 opens
    // the second group one blank later, at 19.
    EXPECT_EQ(layout.hexCell(0), 14);
    EXPECT_EQ(layout.hexCell(1), 16);
    EXPECT_EQ(layout.hexCell(2), 19);
    // 16 bytes of 2 digits each take 32 cells, and 8 groups of 2 bytes need 7 separating blanks.
    EXPECT_EQ(layout.hexEnd(), 14 + 32 + 7);
    EXPECT_EQ(layout.textCell(0), layout.hexEnd() + HexLayout::Gap);
    // With 2 bytes per column, bytes 2 and 3 form group 1.
    EXPECT_EQ(layout.groupOf(3), 1);
}

// Every byte's cells hit that byte, for every row and column size up to 20 and both text
// widths; the cells between and around them hit the nearest byte before.
TEST(HexLayoutTest, EveryCellHitsTheByteItShows)
{
    // Every combination is covered: text widths of 1 and 2 cells, rows of 1 to 20 bytes, and every
    // column size up to the row size.
    for (int cells : {1, 2})
        for (int row = 1; row <= 20; ++row)
            for (int column = 1; column <= row; ++column) {
                const HexLayout layout(row, column, 8, cells);
                int expectIndex = 0, expectNibble = 0;
                // Walks every hex cell left to right. The expected byte moves on when the cell
                // reaches the next byte's first digit, and the nibble becomes 1 on the second
                // digit. A blank between groups keeps the previous byte with nibble 1, so at 16/2
                // cell 18 hits byte 1 nibble 1.
                for (int cell = layout.hexCell(0); cell < layout.hexEnd(); ++cell) {
                    const HexLayout::Hit hit = layout.hitTest(cell);
                    ASSERT_EQ(hit.area, HexLayout::Area::Hex);
                    // The index + 1 < row guard stops hexCell from being asked about a byte past
                    // the row.
                    if (expectIndex + 1 < row && cell == layout.hexCell(expectIndex + 1)) {
                        ++expectIndex;
                        expectNibble = 0;
                    } else if (cell == layout.hexCell(expectIndex) + 1) {
                        expectNibble = 1;
                    }
                    ASSERT_EQ(hit.index, expectIndex) << row << "/" << column << " cell " << cell;
                    ASSERT_EQ(hit.nibble, expectNibble) << row << "/" << column << " cell " << cell;
                }
                // In the text column, each of a byte's cells reports its position within the byte
                // as the nibble.
                for (int i = 0; i < row; ++i)
                    for (int c = 0; c < cells; ++c) {
                        const HexLayout::Hit hit = layout.hitTest(layout.textCell(i) + c);
                        ASSERT_EQ(hit.area, HexLayout::Area::Text);
                        ASSERT_EQ(hit.index, i);
                        ASSERT_EQ(hit.nibble, c);
                    }
                // Cell 0 lies in the offset column. A cell far past the row's end clamps to the
                // last byte.
                EXPECT_EQ(layout.hitTest(0).area, HexLayout::Area::Offset);
                EXPECT_EQ(layout.hitTest(10000).index, row - 1);
            }
}

TEST(HexLayoutTest, ScrollBarsReachBothEndsOfFilesWithMoreRowsThanAnIntHolds)
{
    // For small row counts the scroll range is the row count itself, one step per row.
    EXPECT_EQ(HexLayout::scrollMaximum(100), 100);
    EXPECT_EQ(HexLayout::scrollValue(42, 100), 42);
    EXPECT_EQ(HexLayout::topRowOfScrollValue(42, 100), 42);
    const qint64 rows = 5LL << 32;
    // 5 << 32 rows exceed an int scroll range, so the maximum is capped at ScrollSteps and values
    // scale. Both ends must still map exactly to rows 0 and rows. The midpoint may land within 16
    // rows of half.
    EXPECT_EQ(HexLayout::scrollMaximum(rows), HexLayout::ScrollSteps);
    EXPECT_EQ(HexLayout::scrollValue(rows, rows), HexLayout::ScrollSteps);
    EXPECT_EQ(HexLayout::topRowOfScrollValue(HexLayout::ScrollSteps, rows), rows);
    EXPECT_EQ(HexLayout::topRowOfScrollValue(0, rows), 0);
    const qint64 middle = HexLayout::topRowOfScrollValue(HexLayout::ScrollSteps / 2, rows);
    EXPECT_NEAR(double(middle), double(rows / 2), 16.0);
}

} // namespace
