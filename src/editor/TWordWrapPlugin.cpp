/*
 * Keeps the row map of the header: wrapLine classifies each display cell of a line and breakRows
 * cuts those cells into row lengths. wrapThrough appends lines strictly in order to counts_, rows_
 * and starts_, so the wrapped lines are always a prefix of the document. LinesInserted,
 * LinesDeleted and LinesPut patch those vectors in place and return the change in total rows, with
 * lines not yet wrapped counted as one row each. Look-ups between buffer positions and rows find a
 * line's first row from starts_ plus at most 63 counts, and lastLookup_ is cleared whenever the
 * map changes.
 */
#include "editor/TWordWrapPlugin.h"

#include "core/NorvelError.h"
#include "editor/GraphemeClusters.h"
#include "editor/TCustomEditor.h"

#include <algorithm>

namespace {

// Word cells hold no break point, so a row ends after them only when a word is cut. Break cells
// allow a break after them, blanks (Space, Tab) are absorbed at a row's end, and a WideTail cell
// may never begin a row.
enum CellClass : quint8 { Word, Break, Space, Tab, WideTail };

} // namespace

TWordWrapPlugin::TWordWrapPlugin(TCustomEditor& editor) : editor_(editor)
{
    Reset();
}

std::unique_ptr<IEditorBufferPlugin> CreateWordWrapPlugin(TCustomEditor& editor)
{
    return std::make_unique<TWordWrapPlugin>(editor);
}

void TWordWrapPlugin::Reset()
{
    lastLookup_.row = 0;
    // Row lengths live in bytes, so the maximum is bounded to 255; 0 columns turns wrapping off,
    // and lineCount() then reports no lines.
    maxRow_ = qBound(0, editor_.VisibleColumns(), 255);
    // A break is looked for only past the first minRow_ cells of a row: for maxRow_ 80 this is 80
    // - 26 = 54.
    minRow_ = qMax(1, maxRow_ - maxRow_ / 3);
    breakChars_ = editor_.BreakChars();
    counts_.clear();
    tall_.clear();
    starts_.clear();
    rows_.clear();
    const int count = editor_.Lines().Count();
    if (count == 0 || maxRow_ == 0)
        return;
    // Only the first slice, of at most WrapSliceLines lines, is wrapped now; later lines wait for
    // a look-up or MapAhead.
    wrapThrough(qMin(count, WrapSliceLines) - 1);
}

int TWordWrapPlugin::lineCount() const
{
    return maxRow_ == 0 ? 0 : editor_.Lines().Count();
}

void TWordWrapPlugin::wrapThrough(int index) const
{
    index = qMin(index, lineCount() - 1);
    if (index < wrapped())
        return;
    std::vector<quint8> line;
    for (int i = wrapped(); i <= index; ++i) {
        wrapLine(i, line);
        if ((i & (LinesPerStart - 1)) == 0)
            starts_.push_back(int(rows_.size()));
        rows_.insert(rows_.end(), line.begin(), line.end());
        // A zero is pushed first because setRows reads the line's old count to tell whether it was
        // tall.
        counts_.push_back(0);
        setRows(i, int(line.size()));
    }
}

void TWordWrapPlugin::wrapThroughRow(int row) const
{
    // Lines not wrapped yet count one row each, so the row's line is at least this far.
    while (int(rows_.size()) < row && wrapped() < lineCount())
        wrapThrough(wrapped() + (row - int(rows_.size())) - 1);
}

bool TWordWrapPlugin::MapAhead(int lines)
{
    // The return stays true while lines remain unwrapped, so an idle caller can keep calling it.
    if (wrapped() < lineCount())
        wrapThrough(wrapped() + lines - 1);
    return wrapped() < lineCount();
}

namespace {

// tall_ is sorted by line, so this is the first entry at or after line; tallRows relies on the
// entry for a TallLine line being present.
auto tallAt(std::vector<std::pair<int, int>>& tall, int line)
{
    return std::lower_bound(tall.begin(), tall.end(), line,
                            [](const std::pair<int, int>& t, int l) { return t.first < l; });
}

} // namespace

int TWordWrapPlugin::tallRows(int index) const
{
    return tallAt(tall_, index)->second;
}

int TWordWrapPlugin::rowsBetween(int from, int to) const
{
    // A plain byte sum, which the compiler vectorises; each tall line then adds what its
    // marker left out.
    int sum = 0;
    const quint8* counts = counts_.data();
    for (int k = from; k < to; ++k) sum += counts[k];
    if (!tall_.empty())
        for (auto t = tallAt(tall_, from); t != tall_.end() && t->first < to; ++t) sum += t->second - TallLine;
    return sum;
}

int TWordWrapPlugin::firstRowOf(int index) const
{
    // For a line past the wrapped ones, every wrapped row lies before it.
    if (index >= wrapped())
        return int(rows_.size());
    const int block = index >> StartShift;
    return starts_[size_t(block)] + rowsBetween(block << StartShift, index);
}

void TWordWrapPlugin::setRows(int index, int rows) const
{
    const bool wasTall = counts_[size_t(index)] == TallLine;
    if (rows < TallLine) {
        counts_[size_t(index)] = quint8(rows);
        // A line that drops below 255 rows loses its entry, so tall_ holds exactly the lines whose
        // count is TallLine.
        if (wasTall) tall_.erase(tallAt(tall_, index));
        return;
    }
    counts_[size_t(index)] = TallLine;
    const auto t = tallAt(tall_, index);
    // tallAt gives the insertion point, so inserting there keeps tall_ sorted.
    if (wasTall) t->second = rows;
    else tall_.insert(t, {index, rows});
}

void TWordWrapPlugin::shiftTall(int index, int delta)
{
    // Every entry at or after index moves, so callers that delete lines must erase those lines'
    // entries first.
    for (auto t = tallAt(tall_, index); t != tall_.end(); ++t) t->first += delta;
}

void TWordWrapPlugin::rebuildStarts(int block)
{
    const size_t old = starts_.size();
    // blocks is ceil(wrapped() / 64); for 130 wrapped lines this is 3.
    const size_t blocks = size_t((wrapped() + LinesPerStart - 1) >> StartShift);
    starts_.resize(blocks);   // a first start is 0
    // Starts past the old end were never set, and nothing before line 0 moves.
    for (size_t b = qMin(size_t(block) + 1, qMax<size_t>(old, 1)); b < blocks; ++b)
        starts_[b] = starts_[b - 1] + rowsBetween(int(b - 1) << StartShift, int(b) << StartShift);
}

void TWordWrapPlugin::DisplayChanged()
{
    // Only a change in the maximum row length forces a full rewrap; other display changes keep the
    // map.
    if (maxRow_ != qBound(0, editor_.VisibleColumns(), 255))
        Reset();
}

namespace {

// Breaks a line of L cells, of the classes cellClass(k) gives, into rows of at most M cells
// (the row lengths go to rows).
template <typename CellClass>
void breakRows(qsizetype L, CellClass cellClass, int M, int m, int tabWidth, std::vector<quint8>& rows)
{
    // s is the first cell of the current row and p the cell just past a full row of M cells; the
    // loop runs while more than M cells remain.
    qsizetype s = 0, p = M;
    while (p < L) {
        qsizetype brk;
        // When the cell past a full row is blank, the whole blank run stays on this row, so no row
        // begins with blanks. The row may then pass M cells, up to the cap below.
        if (cellClass(p) == Space || cellClass(p) == Tab) {
            while (p < L && (cellClass(p) == Space || cellClass(p) == Tab)) ++p;
            brk = p;
        } else {
            brk = p;
            // Otherwise the scan walks back from p - 1 to s + m + 1 and breaks after the last
            // non-word cell. With M 80, m 54 and s 0 it tries cells 79 down to 55; if it finds
            // none, brk stays p and the word is cut.
            for (qsizetype k = p - 1; k > s + m; --k)
                if (cellClass(k) != Word && cellClass(k) != WideTail) {
                    brk = k + 1;
                    break;
                }
        }
        // A row is capped at 255 cells. Tab cells at the cap move the break back to a tab stop;
        // with tabWidth 4 it moves from s + 255 to s + 252.
        if (brk - s > 255) {
            brk = s + 255;
            while (brk < L && cellClass(brk) == Tab && brk > s + 255 - (255 % tabWidth)) --brk;
        }
        while (brk > s + 1 && brk < L && cellClass(brk) == WideTail) --brk;
        rows.push_back(quint8(brk - s));
        s = brk;
        p = brk + M;
    }
    // The rest is at most M cells, so it fits a byte; an empty line gets its single row of length
    // 0.
    rows.push_back(quint8(L - s));
}

} // namespace

void TWordWrapPlugin::wrapLine(int index, std::vector<quint8>& rows) const
{
    rows.clear();
    const TEditorStringList& lines = editor_.Lines();
    const QByteArrayView text = lines.LineView(index);
    const CharacterSet& cs = editor_.Charset();
    const int M = maxRow_, m = minRow_, tabWidth = editor_.TabWidth();
    if (lines.OneCellPerByte(index)) {
        // A byte a cell: the classes come straight from the bytes, with nothing built.
        const bool utf8 = cs.isUtf8();
        breakRows(text.size(), [&](qsizetype k) -> quint8 {
            const auto b = static_cast<unsigned char>(text[k]);
            if (b == ' ') return Space;
            if (b >= 0x80 && utf8) return Break;   // an invalid byte
            return breakChars_.contains(b) ? Break : Word;
        }, M, m, tabWidth, rows);
        return;
    }
    // One class per display cell; the cells after the first of a wide character or a
    // cluster are tails, where no row may begin. ASCII goes a byte at a time.
    const bool utf8 = cs.isUtf8();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    std::vector<quint8> cells;
    cells.reserve(size_t(n));
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = bytes[i];
        if (b == '\t') {
            const qsizetype column = qsizetype(cells.size());
            // A tab fills the cells up to the next tab stop: with tabWidth 4 at column 5 it adds 3
            // Tab cells. A width of 1 or less gives one cell.
            cells.insert(cells.end(), size_t(tabWidth <= 1 ? 1 : tabWidth - column % tabWidth), quint8(Tab));
            ++i;
            continue;
        }
        // Any byte of a non-UTF-8 charset is one cell, and so is an ASCII byte with no non-ASCII
        // byte after it. An ASCII byte followed by a non-ASCII byte goes through the cluster path,
        // which measures whatever joins it.
        if (!utf8 || (b < 0x80 && (i + 1 == n || bytes[i + 1] < 0x80))) {
            cells.push_back(b == ' ' ? Space : breakChars_.contains(b) ? Break : Word);
            ++i;
            continue;
        }
        const GraphemeClusters::Cluster c = GraphemeClusters::startingAt(cs, text, i);
        quint8 first;
        if (b == ' ') first = Space;
        else if (b < 0x80) first = breakChars_.contains(b) ? Break : Word;
        else first = cs.isLetterOrDigit(cs.decode(text, i)) ? Word : Break;
        cells.push_back(first);
        // A two-cell character, for example, adds its first cell and then one WideTail.
        cells.insert(cells.end(), size_t(c.cells - 1), quint8(WideTail));
        i += c.length;
    }
    breakRows(qsizetype(cells.size()), [&](qsizetype k) { return cells[size_t(k)]; }, M, m, tabWidth, rows);
}

int TWordWrapPlugin::RowCount() const
{
    // Lines not wrapped yet add one row each.
    return int(rows_.size()) + (lineCount() - wrapped());
}

int TWordWrapPlugin::RowLength(int row) const
{
    if (row < 1 || row > RowCount())
        throw ENorvelError(QStringLiteral("List index out of bounds (%1)").arg(row));
    // The row may lie among lines not wrapped yet, which are wrapped before its length is read.
    wrapThroughRow(row);
    return rows_[size_t(row - 1)];
}

TWordWrapPlugin::RowLine TWordWrapPlugin::lineOfRow(int row) const
{
    // The last start before the row, then the lines after it up to the one that reaches it.
    const int block = int(std::upper_bound(starts_.begin(), starts_.end(), row - 1) - starts_.begin()) - 1;
    RowLine at{block << StartShift, starts_[size_t(block)]};
    for (int n = rowsOf(at.line); at.first + n < row; n = rowsOf(++at.line)) at.first += n;
    return at;
}

TWordWrapPlugin::RowPos TWordWrapPlugin::BufferToDisplayPos(int column, int line) const
{
    wrapThrough(line - 1);
    const int count = wrapped();
    // A line still past the wrapped ones maps to one row per line after them, and its column is
    // unchanged.
    if (line > count)
        return {column, RowCount() + (line - count)};
    int row = firstRowOf(line - 1);
    const int last = row + rowsOf(line - 1);
    int before = 0;
    while (row < last) {
        const int length = rows_[size_t(row)];
        // The first row whose cells reach the column takes it, so a column at a row's end stays on
        // that row, and the last row takes any column beyond. With rows 80 and 40, column 80 gives
        // (80, row 1) and column 81 gives (1, row 2).
        if (before + length >= column || row == last - 1)
            return {column - before, row + 1};
        before += length;
        ++row;
    }
    return {column, row + 1};
}

TWordWrapPlugin::LinePos TWordWrapPlugin::DisplayToBufferPos(int column, int row) const
{
    wrapThroughRow(row);
    const int rowCount = int(rows_.size());
    if (row > rowCount)
        return {column, wrapped() + (row - rowCount)};
    int line, first, last, r;
    int before = 0;
    // When the row is in the same line as the last look-up and not before it, the sum of cells
    // before it resumes from there.
    if (lastLookup_.row > 0 && lastLookup_.row <= row && row <= lastLookup_.last) {
        line = lastLookup_.line;
        first = lastLookup_.first;
        last = lastLookup_.last;
        r = lastLookup_.row - 1;
        before = lastLookup_.before;
    } else {
        const RowLine at = lineOfRow(row);
        line = at.line;
        first = r = at.first;
        last = first + rowsOf(line);
    }
    for (; r < row - 1; ++r) before += rows_[size_t(r)];
    lastLookup_ = {row, line, first, last, before};
    // On a line's last row the column may reach maxRow_ + 1; on any other row it is clamped to the
    // row's length + 1. With rows 80 and 40, column 10 on the second row gives column 90.
    const int limit = row == last ? maxRow_ + 1 : rows_[size_t(row - 1)] + 1;
    return {qMin(column, limit) + before, line + 1};
}

int TWordWrapPlugin::rewrap(int index)
{
    lastLookup_.row = 0;
    if (index >= wrapped())
        return 0;   // not wrapped yet: one row as before
    std::vector<quint8> fresh;
    wrapLine(index, fresh);
    // first and old are read before rows_ changes.
    const int first = firstRowOf(index);
    const int old = rowsOf(index);
    const int delta = int(fresh.size()) - old;
    // Typing mostly keeps a line's row count: then nothing after it moves.
    const auto at = rows_.begin() + first;
    if (delta <= 0) {
        std::copy(fresh.begin(), fresh.end(), at);
        rows_.erase(at + int(fresh.size()), at + old);
    } else {
        std::copy(fresh.begin(), fresh.begin() + old, at);
        rows_.insert(at + old, fresh.begin() + old, fresh.end());
    }
    if (delta == 0)
        return 0;
    // counts_ and the later starts change only when the line's row count changed; the returned
    // delta is the change in total rows.
    setRows(index, int(fresh.size()));
    for (size_t b = size_t(index >> StartShift) + 1; b < starts_.size(); ++b) starts_[b] += delta;
    return delta;
}

int TWordWrapPlugin::LinesInserted(int index, int count)
{
    lastLookup_.row = 0;
    if (maxRow_ == 0)
        return 0;
    // Lines inserted past the wrapped ones, or at their end in a large document, stay unwrapped
    // and count one row each.
    if (index > wrapped() || (index == wrapped() && lineCount() > WrapSliceLines)) {
        // After the wrapped lines: one row each until wrapped.
        return count;
    }
    // base is read before counts_ grows, so it is the first row of the old line at index.
    const int base = firstRowOf(index);
    // The zeros let setRows treat each new line as not tall, and shiftTall then moves the later
    // tall entries past the new lines.
    counts_.insert(counts_.begin() + index, size_t(count), quint8(0));
    shiftTall(index, count);
    std::vector<quint8> added, fresh;
    for (int k = 0; k < count; ++k) {
        wrapLine(index + k, fresh);
        added.insert(added.end(), fresh.begin(), fresh.end());
        setRows(index + k, int(fresh.size()));
    }
    rows_.insert(rows_.begin() + base, added.begin(), added.end());
    // Starts up to and including index's own block are unchanged, since that block begins at or
    // before index.
    rebuildStarts(index >> StartShift);
    // A document of at most WrapSliceLines lines is kept fully wrapped.
    if (lineCount() <= WrapSliceLines)
        wrapThrough(lineCount() - 1);
    return int(added.size());
}

int TWordWrapPlugin::LinesDeleted(int index, int count)
{
    lastLookup_.row = 0;
    if (maxRow_ == 0)
        return 0;
    if (index >= wrapped())
        return count;   // lines not wrapped yet, one row each
    // beyond counts the deleted lines that were never wrapped, one row each.
    const int beyond = qMax(0, index + count - wrapped());
    count = qMin(count, wrapped() - index);
    const int first = firstRowOf(index);
    const int removed = rowsBetween(index, index + count);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + removed);
    counts_.erase(counts_.begin() + index, counts_.begin() + index + count);
    // The deleted lines' tall entries are erased before the later ones shift back.
    tall_.erase(tallAt(tall_, index), tallAt(tall_, index + count));
    shiftTall(index, -count);
    rebuildStarts(index >> StartShift);
    if (lineCount() <= WrapSliceLines)
        wrapThrough(lineCount() - 1);
    return removed + beyond;
}

int TWordWrapPlugin::LinesPut(int index, int count)
{
    if (maxRow_ == 0)
        return 0;
    int delta = 0;
    // Only wrapped lines are rewrapped; the result is the sum of their row changes.
    for (int k = 0; k < count && index + k < wrapped(); ++k)
        delta += rewrap(index + k);
    return delta;
}

std::vector<int> TWordWrapPlugin::LineRows(int line) const
{
    std::vector<int> rows;
    wrapThrough(line - 1);
    // line is 1-based; outside the wrapped lines the result is empty.
    if (line < 1 || line > wrapped())
        return rows;
    const int first = firstRowOf(line - 1);
    for (int r = first; r < first + rowsOf(line - 1); ++r)
        rows.push_back(rows_[size_t(r)]);
    return rows;
}
