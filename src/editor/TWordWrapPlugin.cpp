#include "editor/TWordWrapPlugin.h"

#include "core/NorvelError.h"
#include "editor/GraphemeClusters.h"
#include "editor/TCustomEditor.h"

#include <algorithm>

namespace {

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
    maxRow_ = qBound(0, editor_.VisibleColumns(), 255);
    minRow_ = qMax(1, maxRow_ - maxRow_ / 3);
    breakChars_ = editor_.BreakChars();
    offsets_.clear();
    rows_.clear();
    const int count = editor_.Lines().Count();
    if (count == 0 || maxRow_ == 0)
        return;
    wrapThrough(qMin(count, WrapSliceLines) - 1);
}

int TWordWrapPlugin::lineCount() const
{
    return maxRow_ == 0 ? 0 : editor_.Lines().Count();
}

void TWordWrapPlugin::wrapThrough(int index) const
{
    index = qMin(index, lineCount() - 1);
    if (index < int(offsets_.size()))
        return;
    std::vector<quint8> line;
    for (int i = int(offsets_.size()); i <= index; ++i) {
        wrapLine(i, line);
        rows_.insert(rows_.end(), line.begin(), line.end());
        offsets_.push_back(int(rows_.size()));
    }
}

void TWordWrapPlugin::wrapThroughRow(int row) const
{
    // Lines not wrapped yet count one row each, so the row's line is at least this far.
    while (int(rows_.size()) < row && int(offsets_.size()) < lineCount())
        wrapThrough(int(offsets_.size()) + (row - int(rows_.size())) - 1);
}

bool TWordWrapPlugin::MapAhead(int lines)
{
    if (int(offsets_.size()) < lineCount())
        wrapThrough(int(offsets_.size()) + lines - 1);
    return int(offsets_.size()) < lineCount();
}

void TWordWrapPlugin::DisplayChanged()
{
    if (maxRow_ != qBound(0, editor_.VisibleColumns(), 255))
        Reset();
}

namespace {

// Breaks a line of L cells, of the classes cellClass(k) gives, into rows of at most M cells
// (the row lengths go to rows).
template <typename CellClass>
void breakRows(qsizetype L, CellClass cellClass, int M, int m, int tabWidth, std::vector<quint8>& rows)
{
    qsizetype s = 0, p = M;
    while (p < L) {
        qsizetype brk;
        if (cellClass(p) == Space || cellClass(p) == Tab) {
            while (p < L && (cellClass(p) == Space || cellClass(p) == Tab)) ++p;
            brk = p;
        } else {
            brk = p;
            for (qsizetype k = p - 1; k > s + m; --k)
                if (cellClass(k) != Word && cellClass(k) != WideTail) {
                    brk = k + 1;
                    break;
                }
        }
        if (brk - s > 255) {
            brk = s + 255;
            while (brk < L && cellClass(brk) == Tab && brk > s + 255 - (255 % tabWidth)) --brk;
        }
        while (brk > s + 1 && brk < L && cellClass(brk) == WideTail) --brk;
        rows.push_back(quint8(brk - s));
        s = brk;
        p = brk + M;
    }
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
            cells.insert(cells.end(), size_t(tabWidth <= 1 ? 1 : tabWidth - column % tabWidth), quint8(Tab));
            ++i;
            continue;
        }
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
        cells.insert(cells.end(), size_t(c.cells - 1), quint8(WideTail));
        i += c.length;
    }
    breakRows(qsizetype(cells.size()), [&](qsizetype k) { return cells[size_t(k)]; }, M, m, tabWidth, rows);
}

int TWordWrapPlugin::RowCount() const
{
    return int(rows_.size()) + (lineCount() - int(offsets_.size()));
}

int TWordWrapPlugin::RowLength(int row) const
{
    if (row < 1 || row > RowCount())
        throw ENorvelError(QStringLiteral("List index out of bounds (%1)").arg(row));
    wrapThroughRow(row);
    return rows_[size_t(row - 1)];
}

int TWordWrapPlugin::lineOfRow(int row) const
{
    // The first line whose cumulative row count reaches row.
    return int(std::lower_bound(offsets_.begin(), offsets_.end(), row) - offsets_.begin());
}

TWordWrapPlugin::RowPos TWordWrapPlugin::BufferToDisplayPos(int column, int line) const
{
    wrapThrough(line - 1);
    const int count = int(offsets_.size());
    if (line > count)
        return {column, RowCount() + (line - count)};
    int row = firstRowOf(line - 1);
    const int last = offsets_[size_t(line - 1)];
    int before = 0;
    while (row < last) {
        const int length = rows_[size_t(row)];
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
        return {column, int(offsets_.size()) + (row - rowCount)};
    const int line = lineOfRow(row);
    const int first = firstRowOf(line);
    const int last = offsets_[size_t(line)];
    int before = 0;
    int r = first;
    if (lastLookup_.row > 0 && lastLookup_.line == line && lastLookup_.row <= row) {
        r = lastLookup_.row - 1;
        before = lastLookup_.before;
    }
    for (; r < row - 1; ++r) before += rows_[size_t(r)];
    lastLookup_ = {row, line, before};
    const int limit = row == last ? maxRow_ + 1 : rows_[size_t(row - 1)] + 1;
    return {qMin(column, limit) + before, line + 1};
}

int TWordWrapPlugin::rewrap(int index)
{
    lastLookup_.row = 0;
    if (index >= int(offsets_.size()))
        return 0;   // not wrapped yet: one row as before
    std::vector<quint8> fresh;
    wrapLine(index, fresh);
    const int first = firstRowOf(index);
    const int old = offsets_[size_t(index)] - first;
    const int delta = int(fresh.size()) - old;
    if (delta == 0) {
        // Typing mostly keeps a line's row count: nothing after it moves.
        std::copy(fresh.begin(), fresh.end(), rows_.begin() + first);
        return 0;
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + first + old);
    rows_.insert(rows_.begin() + first, fresh.begin(), fresh.end());
    if (delta != 0)
        for (size_t i = size_t(index); i < offsets_.size(); ++i) offsets_[i] += delta;
    return delta;
}

int TWordWrapPlugin::LinesInserted(int index, int count)
{
    lastLookup_.row = 0;
    if (maxRow_ == 0)
        return 0;
    if (index > int(offsets_.size()) || (index == int(offsets_.size()) && lineCount() > WrapSliceLines)) {
        // After the wrapped lines: one row each until wrapped.
        return count;
    }
    const int base = firstRowOf(index);
    offsets_.insert(offsets_.begin() + index, size_t(count), base);
    int added = 0;
    std::vector<quint8> fresh;
    for (int k = 0; k < count; ++k) {
        wrapLine(index + k, fresh);
        rows_.insert(rows_.begin() + base + added, fresh.begin(), fresh.end());
        added += int(fresh.size());
        offsets_[size_t(index + k)] = base + added;
    }
    for (size_t i = size_t(index + count); i < offsets_.size(); ++i) offsets_[i] += added;
    if (lineCount() <= WrapSliceLines)
        wrapThrough(lineCount() - 1);
    return added;
}

int TWordWrapPlugin::LinesDeleted(int index, int count)
{
    lastLookup_.row = 0;
    if (maxRow_ == 0)
        return 0;
    if (index >= int(offsets_.size()))
        return count;   // lines not wrapped yet, one row each
    const int beyond = qMax(0, index + count - int(offsets_.size()));
    count = qMin(count, int(offsets_.size()) - index);
    const int first = firstRowOf(index);
    const int removed = offsets_[size_t(index + count - 1)] - first;
    rows_.erase(rows_.begin() + first, rows_.begin() + first + removed);
    offsets_.erase(offsets_.begin() + index, offsets_.begin() + index + count);
    for (size_t i = size_t(index); i < offsets_.size(); ++i) offsets_[i] -= removed;
    if (lineCount() <= WrapSliceLines)
        wrapThrough(lineCount() - 1);
    return removed + beyond;
}

int TWordWrapPlugin::LinesPut(int index, int count)
{
    if (maxRow_ == 0)
        return 0;
    int delta = 0;
    for (int k = 0; k < count && index + k < int(offsets_.size()); ++k)
        delta += rewrap(index + k);
    return delta;
}

std::vector<int> TWordWrapPlugin::LineRows(int line) const
{
    std::vector<int> rows;
    wrapThrough(line - 1);
    if (line < 1 || line > int(offsets_.size()))
        return rows;
    for (int r = firstRowOf(line - 1); r < offsets_[size_t(line - 1)]; ++r)
        rows.push_back(rows_[size_t(r)]);
    return rows;
}
