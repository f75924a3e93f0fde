// How a document falls into printed rows and pages, laid out only as far as asked.
#include "printing/TPrintLayout.h"

#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"

namespace {

// Returns how many cells the character at byte i takes when it starts at cell `column`, and sets
// `length` to its byte count. For example, with a tab width of 4 at column 6 a tab takes 4 - 6 % 4
// = 2 cells. A tab width of 0 or less makes a tab one cell. Bytes below 0x80 are one byte and one
// cell, and any other byte goes through the charset's decode, which sets `length`.
int cellsOf(QByteArrayView line, qsizetype i, int column, int tabWidth, const CharacterSet& charset, int& length)
{
    const char c = line[i];
    length = 1;
    if (c == '\t')
        return tabWidth > 0 ? tabWidth - column % tabWidth : 1;
    if (uchar(c) < 0x80)
        return 1;
    return CharacterSet::cellWidth(charset.decode(line, i, &length));
}

} // namespace

TPrintLayout::TPrintLayout(const TEditorStringList& lines, const CharacterSet& charset, int tabWidth, int columns,
                           int rowsPerPage, bool wrap)
    : lines_(lines), charset_(charset), tabWidth_(tabWidth), columns_(qMax(columns, 1)),
      rowsPerPage_(qMax(rowsPerPage, 1)), wrap_(wrap)
{
}

void TPrintLayout::splitLine(QByteArrayView line, const CharacterSet& charset, int tabWidth, int columns, bool wrap,
                             std::vector<std::pair<int, int>>& rows)
{
    rows.clear();
    const int size = int(line.size());
    if (!wrap || columns <= 0) {
        rows.emplace_back(0, size);
        return;
    }
    // lastBreak is the byte just after the latest blank in the current row, or -1 when the row has
    // none yet.
    int rowStart = 0, column = 0, lastBreak = -1;
    for (int i = 0; i < size;) {
        int length = 1;
        const int width = cellsOf(line, i, column, tabWidth, charset, length);
        // The `i > rowStart` test makes every row take at least one character, so a character
        // wider than the row still moves the loop forward.
        if (column + width > columns && i > rowStart) {
            // Breaks after the last blank when there is one inside the row, else before the
            // current character. With 5 columns, "ab cdef" sets lastBreak to 3, "cd" reaches
            // column 5, and 'e' does not fit, so the first row is (0, 3).
            const int end = lastBreak > rowStart ? lastBreak : i;
            rows.emplace_back(rowStart, end - rowStart);
            rowStart = end;
            lastBreak = -1;
            // What followed the break moves to the new row.
            column = 0;
            // The carried bytes are measured again from cell 0 because a tab's width depends on
            // its column. Then `continue` tries character i again without advancing.
            for (int j = rowStart; j < i;) {
                int n = 1;
                column += cellsOf(line, j, column, tabWidth, charset, n);
                j += n;
            }
            continue;
        }
        column += width;
        // qMax keeps the loop moving even if decode reports a length of zero.
        i += qMax(length, 1);
        if (line[i - 1] == ' ' || line[i - 1] == '\t')
            lastBreak = i;
    }
    // The rest of the line, possibly empty, so an empty line gives the single row (0, 0).
    rows.emplace_back(rowStart, size - rowStart);
}

int TPrintLayout::rowCount(int line)
{
    // Without wrap a line is always one row, as in splitLine's no-wrap case.
    if (!wrap_)
        return 1;
    const QByteArrayView text = lines_.LineView(line);
    // A line that fits cannot wrap: counting its bytes is enough when every byte is at
    // most one cell and there are no tabs.
    if (text.size() <= columns_ && !text.contains('\t')) {
        bool narrow = true;
        for (char c : text)
            if (uchar(c) >= 0x80) { narrow = false; break; }
        if (narrow)
            return 1;
    }
    splitLine(text, charset_, tabWidth_, columns_, true, scratch_);
    return int(scratch_.size());
}

bool TPrintLayout::layOutNextPage()
{
    if (complete_)
        return false;
    const int lineCount = lines_.Count();
    // For an empty document the first call still records a page starting at {0, 0} and then marks
    // the layout complete, so there is one empty page.
    if (!starts_.empty() && next_.line >= lineCount) {
        complete_ = true;
        return false;
    }
    starts_.push_back(next_);
    int room = rowsPerPage_;
    while (room > 0 && next_.line < lineCount) {
        // `left` is the rows of the current line not yet placed. If they all fit, the next page
        // continues at the next line. Otherwise the page ends inside the line: with 3 rows of room
        // left and a 5-row line from row 0, the next page starts at row 3.
        const int left = rowCount(next_.line) - next_.row;
        if (left <= room) {
            room -= left;
            next_ = {next_.line + 1, 0};
        } else {
            next_.row += room;
            room = 0;
        }
    }
    if (next_.line >= lineCount)
        complete_ = true;
    return true;
}

int TPrintLayout::pageCount()
{
    while (layOutNextPage()) {}
    return qMax(1, int(starts_.size()));
}

bool TPrintLayout::hasPage(int page)
{
    if (page < 1)
        return false;
    // Lays out pages only until the asked page exists or the document ends.
    while (int(starts_.size()) < page && layOutNextPage()) {}
    return int(starts_.size()) >= page || page == 1;
}

std::vector<TPrintRow> TPrintLayout::rowsOfPage(int page)
{
    std::vector<TPrintRow> rows;
    // hasPage(1) is true even before any layout, so `starts_` is checked before indexing it.
    if (!hasPage(page) || starts_.empty())
        return rows;
    Position p = starts_[page - 1];
    const int lineCount = lines_.Count();
    // Each line is split again here; only row counts are kept during layout. firstOfLine is true
    // only for a line's row 0, so a page that starts inside a line begins with a continuation row.
    while (int(rows.size()) < rowsPerPage_ && p.line < lineCount) {
        splitLine(lines_.LineView(p.line), charset_, tabWidth_, columns_, wrap_, scratch_);
        for (int r = p.row; r < int(scratch_.size()) && int(rows.size()) < rowsPerPage_; ++r)
            rows.push_back({p.line, scratch_[r].first, scratch_[r].second, r == 0});
        p = {p.line + 1, 0};
    }
    return rows;
}
