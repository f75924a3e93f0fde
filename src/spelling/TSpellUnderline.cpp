/*
 * An editor plug-in that draws a zigzag line under the unknown words of the painted lines. For
 * each 0-based line, entryFor() caches the unknown words' byte spans under a hash of the line's
 * bytes, the previous line's range and the highlighter. A line is checked again only when that
 * hash changes. AfterPaint() trims the cache and draws from it, while LinesInserted() and
 * LinesDeleted() move cached entries so they follow their lines.
 */
#include "spelling/TSpellUnderline.h"

#include "editor/view/EditorColors.h"
#include "editor/view/TEditor.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellWords.h"

#include <QPainter>
#include <QPainterPath>

TSpellUnderline::TSpellUnderline(TEditor& editor, const SpellDictionary& dictionary)
    : TEditorPlugin(editor), dictionary_(dictionary)
{
}

void TSpellUnderline::setOptions(TSpellCheckOptions options)
{
    if (options_ != options) {
        options_ = options;
        // Different options pick out different words, so every cached answer is dropped.
        invalidate();
    }
}

void TSpellUnderline::setPenColor(TColorRef color)
{
    if (penColor_ != color) {
        penColor_ = color;
        // Only the drawing color changes, so the cache is kept.
        Editor().viewport()->update();
    }
}

void TSpellUnderline::invalidate()
{
    cache_.clear();
    Editor().viewport()->update();
}

const TSpellUnderline::Entry& TSpellUnderline::entryFor(int lineIndex)
{
    const TCustomEditor& e = Editor().engine();
    const QByteArrayView line = e.Lines().LineView(lineIndex);
    // The previous line's range stands for the state this line starts in, and the first line uses
    // 0.
    const TLineRange before = lineIndex > 0 ? e.Lines().LineRange(lineIndex - 1) : 0;
    const size_t key = qHash(line, size_t(before) * 31 + size_t(quintptr(e.Highlighter())));
    Entry& entry = cache_[lineIndex];
    // A new entry has key 0, so it is always computed. A real hash of 0 would also be recomputed
    // on every paint.
    if (entry.key == key && key != 0)
        return entry;
    entry.key = key;
    entry.words.clear();
    ++checks_;
    for (const SpellWord& w : CheckableWords(e, lineIndex, options_))
        if (!dictionary_.check(w.text))
            entry.words.emplace_back(w.start, w.length);
    return entry;
}

std::vector<std::pair<qsizetype, qsizetype>> TSpellUnderline::unknownWords(int lineIndex)
{
    // Guards entryFor() from indexes outside the document and from checking with no dictionary.
    if (!dictionary_.isLoaded() || lineIndex < 0 || lineIndex >= Editor().engine().LineCount())
        return {};
    return entryFor(lineIndex).words;
}

void TSpellUnderline::AfterPaint(QPainter& canvas, const QRect& clip, int firstLine, int lastLine)
{
    if (!dictionary_.isLoaded())
        return;
    TEditor& editor = Editor();
    const TCustomEditor& e = editor.engine();
    // firstLine and lastLine are 1-based, which is why entryFor() is given line - 1.
    lastLine = qMin(lastLine, e.LineCount());
    // Lines far from the view are forgotten, so the cache never grows with the document.
    if (cache_.size() > 4 * (lastLine - firstLine + 1) + 64)
        for (auto it = cache_.begin(); it != cache_.end();)
            it = (it.key() < firstLine - 1 || it.key() > lastLine - 1) ? cache_.erase(it) : std::next(it);

    canvas.save();
    canvas.setClipRect(clip.intersected(editor.TextRect()));
    canvas.setPen(QPen(EditorColor(penColor_, editor.palette()), 1));
    canvas.setBrush(Qt::NoBrush);
    const int height = editor.LineHeight();
    for (int line = firstLine; line <= lastLine; ++line) {
        for (const auto& [start, length] : entryFor(line - 1).words) {
            // Byte offsets are 0-based and buffer columns 1-based, hence the +1.
            const DisplayCoord from = e.BufferToDisplayPos({int(start) + 1, line});
            const DisplayCoord to = e.BufferToDisplayPos({int(start + length) + 1, line});
            // A word that word wrap splits is underlined on each of its rows.
            for (int row = from.Row; row <= to.Row; ++row) {
                const int left = row == from.Row ? from.Column : 1;
                // Middle rows of a wrapped word are underlined across the whole visible width.
                const int right = row == to.Row ? to.Column : left + e.VisibleColumns();
                const QPoint a = editor.RowColumnToPixels({left, row});
                const QPoint b = editor.RowColumnToPixels({right, row});
                const int y = a.y() + height - 2;
                QPainterPath zigzag(QPointF(a.x(), y));
                // Steps of 2 pixels alternate one pixel up and back down, 2 pixels above the
                // bottom of the row.
                for (int x = a.x() + 2, up = 1; x <= b.x(); x += 2, up = -up)
                    zigzag.lineTo(x, y - up);
                canvas.drawPath(zigzag);
            }
        }
    }
    canvas.restore();
}

void TSpellUnderline::shift(int firstIndex, int delta)
{
    QHash<int, Entry> moved;
    for (auto it = cache_.cbegin(); it != cache_.cend(); ++it) {
        if (it.key() < firstIndex) moved.insert(it.key(), it.value());
        else if (it.key() + delta >= firstIndex) moved.insert(it.key() + delta, it.value());
    }
    cache_ = std::move(moved);
}

void TSpellUnderline::LinesInserted(int firstLine, int count)
{
    // Lines inserted at 1-based firstLine push the entries from index firstLine-1 down by count. A
    // moved entry whose previous line changed fails its hash and is rechecked.
    shift(firstLine - 1, count);
}

void TSpellUnderline::LinesDeleted(int firstLine, int count)
{
    // Entries of the deleted lines go; the ones after them move up.
    QHash<int, Entry> kept;
    for (auto it = cache_.cbegin(); it != cache_.cend(); ++it) {
        if (it.key() < firstLine - 1) kept.insert(it.key(), it.value());
        else if (it.key() >= firstLine - 1 + count) kept.insert(it.key() - count, it.value());
    }
    cache_ = std::move(kept);
}
