/*
 * Tests TPrintLayout in two ways. splitLine breaks a single line into rows of cells. The paged
 * layout of a TEditorStringList is checked by rebuilding the text from every page's rows, by
 * counting pages, by laying out only the pages asked for, and with an empty document.
 */
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"
#include "printing/TPrintLayout.h"

#include <gtest/gtest.h>

namespace {

// Runs splitLine on UTF-8 text with wrapping on and tab width 4 unless told otherwise, then turns
// each byte start and length pair back into text so the rows compare as strings.
QStringList rowsOf(const QByteArray& line, int columns, int tabWidth = 4, bool wrap = true)
{
    std::vector<std::pair<int, int>> rows;
    TPrintLayout::splitLine(line, CharacterSet::utf8(), tabWidth, columns, wrap, rows);
    QStringList out;
    for (auto [start, length] : rows) out << QString::fromUtf8(line.mid(start, length));
    return out;
}

TEST(PrintLayoutTest, LinesWrapAfterTheLastBlankThatFitsElseAtTheLastCharacter)
{
    // At 6 columns, "aaaa " fits, but adding "bbbb" would need 9 cells, so the row ends after the
    // blank; at 7 columns, "bbbb cc" is exactly 7 cells and stays whole.
    EXPECT_EQ(rowsOf("aaaa bbbb cc", 6), QStringList({"aaaa ", "bbbb ", "cc"}));
    EXPECT_EQ(rowsOf("aaaa bbbb cc", 7), QStringList({"aaaa ", "bbbb cc"}));
    EXPECT_EQ(rowsOf("abcdefghij", 4), QStringList({"abcd", "efgh", "ij"}));
    EXPECT_EQ(rowsOf("ab cdefghij", 4), QStringList({"ab ", "cdef", "ghij"}));
    // An empty line still yields one empty row, and with wrapping off a line stays one row however
    // long it is.
    EXPECT_EQ(rowsOf("", 4), QStringList({""}));
    EXPECT_EQ(rowsOf("abcdefgh", 4, 4, false), QStringList({"abcdefgh"}));
    // A tab runs to the next stop from its row's start: "ab" + tab fills 4 cells.
    EXPECT_EQ(rowsOf("ab\tcd\tef", 6), QStringList({"ab\t", "cd\tef"}));
    // Wide characters take two cells and are never split; one wider than a row stands alone.
    EXPECT_EQ(rowsOf("a\xE6\x97\xA5\xE6\x9C\xAC", 4), QStringList({"a\xE6\x97\xA5", "\xE6\x9C\xAC"}));
    EXPECT_EQ(rowsOf("\xE6\x97\xA5\xE6\x9C\xAC", 1), QStringList({"\xE6\x97\xA5", "\xE6\x9C\xAC"}));
    // Each of these characters is two bytes but one cell, as the expected rows show: two fit in 2
    // columns and the third starts a new row.
    EXPECT_EQ(rowsOf("\xC3\xA9\xC3\xA9\xC3\xA9", 2), QStringList({"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
}

TEST(PrintLayoutTest, PagesHoldTheirRowsAndCoverTheTextOnceInOrder)
{
    TEditorStringList lines;
    QByteArray text;
    for (int i = 1; i <= 50; ++i)
        text += (i % 7 == 0 ? QByteArray("a long line of several words number ") : QByteArray("line ")) +
                QByteArray::number(i) + '\n';
    lines.SetText(text);
    TPrintLayout layout(lines, CharacterSet::utf8(), 8, 12, 10, true);
    QByteArray rebuilt;
    int previousLine = -1, pages = 0;
    for (int page = 1; layout.hasPage(page); ++page) {
        ++pages;
        const std::vector<TPrintRow> rows = layout.rowsOfPage(page);
        ASSERT_FALSE(rows.empty());
        EXPECT_LE(int(rows.size()), 10);
        if (layout.hasPage(page + 1)) {
            EXPECT_EQ(rows.size(), 10u) << "page " << page;
        }
        for (const TPrintRow& row : rows) {
            // A row that opens a source line must belong to the next line in order, so no line is
            // skipped or repeated across pages.
            if (row.firstOfLine) {
                EXPECT_EQ(row.line, previousLine + 1);
                if (previousLine >= 0) rebuilt += '\n';
                previousLine = row.line;
            }
            rebuilt += lines.Get(row.line).mid(row.start, row.length);
        }
    }
    // Adding a single newline must give the text back, so the trailing newline adds no empty line
    // to the layout.
    EXPECT_EQ(rebuilt + '\n', text);
    EXPECT_EQ(pages, layout.pageCount());
    // 50 lines; the 7 long ones take 4 rows each (12 columns).
    EXPECT_EQ(layout.pageCount(), (43 + 7 * 4 + 9) / 10);
    // Pages are numbered from 1, and a page past the last one has no rows.
    EXPECT_FALSE(layout.hasPage(0));
    EXPECT_TRUE(layout.rowsOfPage(layout.pageCount() + 1).empty());
}

TEST(PrintLayoutTest, OnlyThePagesAskedForAreLaidOut)
{
    TEditorStringList lines;
    QByteArray text;
    for (int i = 0; i < 100000; ++i) text += "x\n";
    lines.SetText(text);
    TPrintLayout layout(lines, CharacterSet::utf8(), 8, 80, 60, true);
    // Page 1 is laid out alone; asking whether page 3 exists brings the count of laid-out pages to
    // 3.
    EXPECT_EQ(layout.rowsOfPage(1).size(), 60u);
    EXPECT_EQ(layout.pagesLaidOut(), 1);
    EXPECT_TRUE(layout.hasPage(3));
    EXPECT_EQ(layout.pagesLaidOut(), 3);
    // 100000 one-row lines at 60 rows per page round up to 1667 pages.
    EXPECT_EQ(layout.pageCount(), 1667);
}

TEST(PrintLayoutTest, AnEmptyDocumentIsOneEmptyPage)
{
    TEditorStringList lines;
    // Even with zero columns and rows, an empty list gives one page without rows.
    TPrintLayout layout(lines, CharacterSet::utf8(), 8, 0, 0, true);
    EXPECT_EQ(layout.pageCount(), 1);
    EXPECT_TRUE(layout.hasPage(1));
    EXPECT_TRUE(layout.rowsOfPage(1).empty());
    EXPECT_FALSE(layout.hasPage(2));
}

} // namespace
