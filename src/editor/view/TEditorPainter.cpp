// Paints one editor's gutter and text for a clip rectangle.
#include "editor/view/TEditorPainter.h"

#include "editor/GraphemeClusters.h"
#include "editor/view/BuiltInGlyphs.h"
#include "editor/view/EditorColors.h"
#include "editor/view/TEditor.h"
#include "editor/view/TEditorLineLayout.h"
#include "highlight/TCustomHighlighter.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// Symbols drawn only when eoShowSpecialChars is on: a middle dot for each space, a pilcrow in the
// cell just past the line's text, and one guillemet for each tab span. The replacement character
// stands in for an escaped byte.
constexpr char32_t MiddleDot = 0x00B7;
constexpr char32_t Pilcrow = 0x00B6;
constexpr char32_t Guillemet = 0x00BB;
constexpr char32_t Replacement = 0xFFFD;

} // namespace

// The metrics are read once, because one painter serves only one paint. textLeft_ leaves two
// pixels between the gutter and the text, and paintText fills that strip with the normal
// background.
TEditorPainter::TEditorPainter(TEditor& editor, QPainter& painter) : ed_(editor), p_(painter)
{
    cw_ = ed_.CharWidth();
    lh_ = ed_.LineHeight();
    gutterWidth_ = ed_.GutterWidth();
    textLeft_ = gutterWidth_ + 2;
    textOffset_ = ed_.TextOffset();
    baseline_ = ed_.TextBaseline();
}

QColor TEditorPainter::color(TColorRef ref) const
{
    return EditorColor(ref, ed_.palette());
}

void TEditorPainter::paint(const QRect& clip, int* firstLine, int* lastLine)
{
    const TCustomEditor& e = ed_.engine();
    const int top = e.TopRow();
    const int rows = e.RowCount();
    // The clip's y divided by the line height gives a viewport row counted from 0, and TopRow
    // turns it into a display row. For example, lh_ 16, clip top 40 and TopRow 10 give 40/16 = 2,
    // so the first row is 12.
    const int firstRow = qMax(clip.top() / lh_ + top, top);
    // The last row is clamped to RowCount, so rows past the end are filled below rather than
    // painted. When the clip starts below the last row, firstLine becomes LineCount()+1 and
    // lastLine becomes firstLine-1, which is an empty range.
    const int lastRow = qMin(clip.bottom() / lh_ + top, rows);
    *firstLine = firstRow <= rows ? e.RowToLine(firstRow) : e.LineCount() + 1;
    *lastLine = lastRow >= firstRow ? e.RowToLine(lastRow) : *firstLine - 1;
    // Each half is painted only if the clip reaches it: the gutter when the clip starts left of
    // gutterWidth_, the text when it ends at or right of it.
    if (clip.left() < gutterWidth_)
        paintGutter(clip, firstRow, lastRow);
    if (clip.right() >= gutterWidth_)
        paintText(clip, firstRow, lastRow);
}

// ---- gutter -----------------------------------------------------------------------------------

void TEditorPainter::paintGutter(const QRect& clip, int firstRow, int lastRow)
{
    const TCustomEditor& e = ed_.engine();
    TGutter& g = ed_.Gutter();
    const int top = e.TopRow();
    const bool wrap = e.WordWrap();
    p_.fillRect(QRect(0, clip.top(), gutterWidth_, clip.height()) & clip, color(g.Color()));
    // With word wrap, one buffer line takes several rows. Line numbers and marks go only on a
    // line's first row, and the wrap glyph goes on the others. Without wrap, every row counts as a
    // first row.
    auto firstRowOf = [&](int row) { return !wrap || e.LineToRow(e.RowToLine(row)) == row; };

    if (g.ShowLineNumbers()) {
        const QFont& font = g.UseFontStyle() ? g.Font() : ed_.Fonts().font(0);
        const QFontMetrics fm(font);
        p_.setFont(font);
        p_.setPen(color(g.UseFontStyle() ? g.FontColor() : ed_.FontColor()));
        const int digits = g.EffectiveDigits(e.LineCount());
        for (int row = firstRow; row <= lastRow; ++row) {
            if (!firstRowOf(row))
                continue;
            const int line = e.RowToLine(row);
            QString text = g.FormatLineNumber(line, digits);
            // The hook may replace the formatted number. The replacement is still right-aligned by
            // its own advance.
            if (ed_.OnGutterGetText) ed_.OnGutterGetText(&ed_, line, text);
            const int y = (row - top) * lh_;
            // The number is right-aligned, leaving RightOffset plus two pixels at the right, and
            // centred vertically. For example, lh_ 18, font height 14 and ascent 11 put the
            // baseline at y + 2 + 11.
            const int x = gutterWidth_ - g.RightOffset() - fm.horizontalAdvance(text) - 2;
            p_.drawText(x, y + (lh_ - fm.height()) / 2 + fm.ascent(), text);
        }
    }

    if (wrap && ed_.WordWrapGlyph().Visible()) {
        const QPixmap glyph = ed_.WordWrapGlyph().masked(BuiltInGlyphs::wordWrap());
        for (int row = firstRow; row <= lastRow; ++row) {
            if (firstRowOf(row) || glyph.isNull())
                continue;
            const int x = gutterWidth_ - g.RightOffset() - glyph.width() - 2;
            const int y = (row - top) * lh_;
            // A glyph taller than the line shows only its middle lh_ pixels. For example, a
            // 20-pixel glyph on 16-pixel lines is drawn from its source row 2.
            if (glyph.height() <= lh_)
                p_.drawPixmap(x, y + (lh_ - glyph.height()) / 2, glyph);
            else
                p_.drawPixmap(QPoint(x, y), glyph, QRect(0, (glyph.height() - lh_) / 2, glyph.width(), lh_));
        }
    }

    // The border is drawn only when the clip reaches the gutter's last two pixel columns, which
    // are the ones it touches.
    if (g.BorderStyle() != gbsNone && clip.right() >= gutterWidth_ - 2) {
        const int y0 = clip.top(), y1 = clip.bottom();
        // gbsMiddle draws an editor-coloured line one pixel inside a gutter-coloured last column.
        // Any other style draws a single editor-coloured line in the last column.
        if (g.BorderStyle() == gbsMiddle) {
            p_.setPen(color(ed_.Color()));
            p_.drawLine(gutterWidth_ - 2, y0, gutterWidth_ - 2, y1);
            p_.setPen(color(g.Color()));
            p_.drawLine(gutterWidth_ - 1, y0, gutterWidth_ - 1, y1);
        } else {
            p_.setPen(color(ed_.Color()));
            p_.drawLine(gutterWidth_ - 1, y0, gutterWidth_ - 1, y1);
        }
    }

    // OnGutterPaint runs for each first row even without marks. It then gets an offset of 0;
    // otherwise it gets the offset after the marks.
    const bool marks = ed_.BookMarkOptions().GlyphsVisible() && ed_.engine().Marks().Count() > 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!firstRowOf(row))
            continue;
        const int line = e.RowToLine(row);
        const int y = (row - top) * lh_;
        int offset = 0;
        if (marks)
            paintMarks(line, y, &offset);
        if (ed_.OnGutterPaint) ed_.OnGutterPaint(&ed_, p_, line, offset, y);
    }
}

void TEditorPainter::paintMarks(int line, int y, int* offset)
{
    const TBookMarkOpt& o = ed_.BookMarkOptions();
    const QList<QPixmap>* images = o.BookmarkImages();
    const QList<TEditorMark*> marks = ed_.engine().Marks().MarksOnLine(line);
    // Pass 0 draws the group that goes first: bookmarks when DrawBookmarksFirst is set, other
    // marks otherwise. Pass 1 draws the rest.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TEditorMark* m : marks) {
            const bool firstGroup = m->IsBookmark() == o.DrawBookmarksFirst();
            if (!m->Visible || firstGroup != (pass == 0))
                continue;
            // Images from the list are used unless the mark asks for an internal image. An index
            // outside the list skips the mark without moving the offset.
            if (images && !m->InternalImage) {
                if (m->ImageIndex < 0 || m->ImageIndex >= images->size())
                    continue;
                // Each first-group image is drawn at the left margin. The second group starts one
                // Xoffset in if nothing has moved the offset yet, and each drawn image advances it
                // by Xoffset.
                if (firstGroup) *offset = 0;
                else if (*offset == 0) *offset = o.Xoffset();
                p_.drawPixmap(o.LeftMargin() + *offset, y, images->at(m->ImageIndex));
                *offset += o.Xoffset();
            } else if (m->ImageIndex >= 0 && m->ImageIndex <= 9) {
                // A built-in glyph is drawn only while the offset is still 0. A later built-in
                // mark on the line still advances the offset.
                if (*offset == 0) {
                    const QPixmap& glyph = BuiltInGlyphs::bookmark(m->ImageIndex);
                    const int x = o.LeftMargin();
                    if (glyph.height() <= lh_)
                        p_.drawPixmap(x, y + (lh_ - glyph.height()) / 2, glyph);
                    else
                        p_.drawPixmap(QPoint(x, y), glyph, QRect(0, (glyph.height() - lh_) / 2, glyph.width(), lh_));
                }
                *offset += o.Xoffset();
            }
        }
    }
}

// ---- text -------------------------------------------------------------------------------------

void TEditorPainter::paintText(const QRect& clip, int firstRow, int lastRow)
{
    const TCustomEditor& e = ed_.engine();
    const int top = e.TopRow();
    const int left = e.LeftColumn();
    const int clipLeftX = qMax(clip.left(), textLeft_);
    clipRightX_ = clip.right() + 1;
    // These are the display columns of the clip's first and last pixels. For example, textLeft_
    // 40, cw_ 8, LeftColumn 1, and a clip from 60 to 99 give 1 + 20/8 = 3 and 1 + 59/8 = 8.
    firstCol_ = left + qMax(0, clipLeftX - textLeft_) / cw_;
    lastCol_ = left + qMax(0, clip.right() - textLeft_) / cw_;
    showSpecial_ = e.HasOption(eoShowSpecialChars);

    const TCustomHighlighter* hl = e.Highlighter();
    const THighlighterAttributes* ws = hl ? hl->DefaultAttribute(darWhitespace) : nullptr;
    // The highlighter's whitespace background wins over the editor colour when it sets one. This
    // background also fills the gap strip, the space below the text and unselected tails.
    normalBg_ = ws && ws->Background() != ClNone ? ws->Background() : ed_.Color();
    if (clip.left() < textLeft_)
        p_.fillRect(QRect(gutterWidth_, clip.top(), 2, clip.height()) & clip, color(normalBg_));

    // With HideSelection set, the selection shows only while the editor has focus.
    showSelection_ = e.SelAvail() && !(ed_.HideSelection() && !ed_.hasFocus());
    if (showSelection_) {
        // Normal and column selections are compared by display row and column, so they are
        // converted once here. Line mode compares buffer line numbers instead.
        selStart_ = e.BufferToDisplayPos(e.SelectionStart());
        selFinish_ = e.BufferToDisplayPos(e.SelectionFinish());
        selStartLine_ = e.SelectionStart().LineNumber;
        selFinishLine_ = e.SelectionFinish().LineNumber;
    }

    const int rows = e.RowCount();
    const IEditorBufferPlugin* wrap = e.WrapPlugin();
    // The loop handles one buffer line per pass: it lays the line out once, paints its rows inside
    // the clip, then jumps to the line's next row.
    for (int row = firstRow; row <= lastRow && row <= rows;) {
        const int line = e.RowToLine(row);
        // With wrap, a line's last row is the row before the next line's first row. The final
        // line's last row is RowCount.
        const int lineLastRow = !wrap ? row : (line < e.LineCount() ? e.LineToRow(line + 1) - 1 : rows);
        const int lastPainted = qMin(lastRow, lineLastRow);
        if (wrap) {
            // The cells of the rows painted: from the first row's start to the last row's end.
            const int from = wrap->DisplayToBufferPos(1, row).Column - 1;
            // Only the painted rows are laid out: from the first painted row's start cell to the
            // last painted row's end cell.
            const int to = wrap->DisplayToBufferPos(1, lastPainted).Column - 1 + wrap->RowLength(lastPainted);
            layoutLine(line, from, to);
        } else {
            // Without wrap, the layout runs from the first visible cell to one cell past the last
            // visible one. Rows then start at cell 0 and span the whole line.
            layoutLine(line, firstCol_ - 1, lastCol_ + 1);
        }
        for (; row <= lastPainted; ++row) {
            if (wrap)
                paintRow(line, row, wrap->DisplayToBufferPos(1, row).Column - 1, wrap->RowLength(row),
                         row == lineLastRow);
            else
                paintRow(line, row, 0, lineCells_, true);
        }
        row = lineLastRow + 1;
    }

    // This is the y of the row after the last one, and the rest of the clip below it is filled.
    // For example, 30 rows, TopRow 25 and lh_ 16 give 96.
    const int belowY = (rows - top + 1) * lh_;
    if (belowY <= clip.bottom())
        p_.fillRect(QRect(clipLeftX, belowY, clipRightX_ - clipLeftX, clip.bottom() + 1 - belowY), color(normalBg_));
    // All the backgrounds are filled before this point, so the batched glyphs, fallbacks and
    // decorations land on top of them.
    flush();

    const int edge = ed_.RightEdge();
    if (edge > 0) {
        // The product is taken in 64 bits so a large edge times cw_ cannot overflow int before the
        // clip test.
        const qint64 x = qint64(edge) * cw_ + textOffset_;
        if (x >= textLeft_ && x >= clip.left() && x <= clip.right()) {
            p_.setPen(color(ed_.RightEdgeColor()));
            p_.drawLine(int(x), clip.top(), int(x), clip.bottom());
        }
    }
}

bool TEditorPainter::isTail(int cell) const
{
    return layout_->isTail(cell);
}

void TEditorPainter::layoutLine(int line, int from, int to)
{
    const TCustomEditor& e = ed_.engine();
    // text_, lineCells_ and the tokens all come from this layout, which paintRow and drawGlyphs
    // read until the next line is prepared.
    layout_ = &ed_.lineLayout(line);
    layout_->prepare(e, line, from, to);
    text_ = layout_->text();
    lineCells_ = layout_->cells();

    // Line colours.
    caretLine_ = line == e.CaretY();
    const bool activeLine = caretLine_ && ed_.ActiveLineColor() != ClNone;
    lineBg_ = activeLine ? ed_.ActiveLineColor() : normalBg_;
    lineFg_ = ed_.FontColor();
    special_ = false;
    TColorRef specialFg = lineFg_, specialBg = lineBg_;
    // A line the hook marks special uses its colours for the text. Its selection reverses them.
    if (ed_.OnSpecialLineColors) ed_.OnSpecialLineColors(&ed_, line, special_, specialFg, specialBg);
    if (special_) {
        lineFg_ = specialFg;
        lineBg_ = specialBg;
        selFg_ = specialBg;
        selBg_ = specialFg;
    } else {
        selFg_ = ed_.SelectedColor().Foreground();
        selBg_ = ed_.SelectedColor().Background();
    }
}

void TEditorPainter::paintRow(int line, int row, int rowStart, int rowLength, bool lastRowOfLine)
{
    const TCustomEditor& e = ed_.engine();
    rowStart_ = rowStart;
    const int y = (row - e.TopRow()) * lh_;
    const int rowEnd = rowStart + rowLength;
    // These are the visible cells of this row, as line cells [vis0, vis1). For example, rowStart 0
    // with columns 3 to 8 gives [2, 8).
    const int vis0 = rowStart + firstCol_ - 1, vis1 = rowStart + lastCol_;

    // The selected cells of this row.
    selA_ = selB_ = 0;
    if (showSelection_) {
        int a = 0, b = 0;   // display columns, b exclusive
        switch (e.SelectionMode()) {
        case smLine:
            // Line mode selects the whole row, with b as an open end.
            if (line >= selStartLine_ && line <= selFinishLine_) { a = 1; b = INT_MAX; }
            break;
        case smNormal:
            if (row >= selStart_.Row && row <= selFinish_.Row) {
                // Normal mode starts at the start column on the first row and ends at the finish
                // column, exclusive, on the last row. Rows in between are whole.
                a = row == selStart_.Row ? selStart_.Column : 1;
                b = row == selFinish_.Row ? selFinish_.Column : INT_MAX;
            }
            break;
        case smColumn:
            if (row >= selStart_.Row && row <= selFinish_.Row) {
                // Column mode takes the same column span on every row from start to finish.
                a = qMin(selStart_.Column, selFinish_.Column);
                b = qMax(selStart_.Column, selFinish_.Column);
            }
            break;
        }
        if (a < b) {
            // Display columns become line cells. A cell inside a wide character moves one cell
            // right. For example, column 3 on a row starting at cell 40 gives cell 42.
            selA_ = rowStart + a - 1;
            if (isTail(selA_)) ++selA_;
            // INT_MAX stays as it is, so adding rowStart cannot overflow.
            selB_ = b == INT_MAX ? INT_MAX : rowStart + b - 1;
            if (isTail(selB_)) ++selB_;
        }
    }
    // When the whole row is selected, drawRun recolours everything anyway, so runs may merge
    // regardless of their colours.
    const bool wholeRowSelected = selA_ < selB_ && selA_ <= rowStart && selB_ >= rowEnd;

    const int lo = qMax(vis0, rowStart);
    const int hi = qMin(vis1, rowEnd);
    // The pilcrow shows only on a line's last row, and only when the cell just past the text lies
    // in the visible cells.
    const bool pilcrowVisible = showSpecial_ && lastRowOfLine && lineCells_ >= vis0 && lineCells_ < vis1;
    int drawnTo = lo;
    TCustomHighlighter* hl = e.Highlighter();
    if (hl) {
        const bool activeLine = caretLine_ && ed_.ActiveLineColor() != ClNone;
        const bool specialDefaultFg = e.HasOption(eoSpecialLineDefaultFg);
        Run pending;
        bool hasPending = false;
        // Adjoining tokens merge into one pending run when style and colours agree. A blank token
        // may join despite a different foreground or style, unless either side is underlined.
        // Anything that does not merge flushes the pending run.
        auto add = [&](int c0, int c1, const THighlighterAttributes* attribute, bool blank) {
            TColorRef fg = lineFg_, bg = lineBg_;
            TFontStyles style = ed_.baseStyle_;
            if (attribute) {
                fg = attribute->Foreground() != ClNone ? attribute->Foreground() : ed_.FontColor();
                // The active line colour overrides an attribute's own background.
                bg = attribute->Background() != ClNone && !activeLine ? attribute->Background() : lineBg_;
                style = attribute->Style();
            }
            // On a special line, the background is always the line's. The foreground is the line's
            // too, unless eoSpecialLineDefaultFg keeps the token's.
            if (special_) {
                bg = lineBg_;
                if (!specialDefaultFg) fg = lineFg_;
            }
            if (hasPending) {
                const bool underline = (pending.style & fsUnderline) || (style & fsUnderline);
                const bool styleOk = pending.style == style || (!underline && blank);
                const bool colorOk = (special_ && !specialDefaultFg) || wholeRowSelected
                                     || (pending.bg == bg && (pending.fg == fg || blank));
                if (styleOk && colorOk && pending.c1 == c0) {
                    pending.c1 = c1;
                    return;
                }
                drawRun(pending, y);
            }
            pending = {c0, c1, fg, bg, style};
            hasPending = true;
        };
        // The tokens are in order: start at the first that reaches into the row.
        const std::vector<TEditorLineLayout::Token>& tokens = layout_->tokens();
        // This finds the first token ending after lo.
        auto t = std::lower_bound(tokens.begin(), tokens.end(), lo,
                                  [](const TEditorLineLayout::Token& token, int cell) { return token.c1 <= cell; });
        for (; t != tokens.end() && t->c0 < hi; ++t) {
            // Each token is cut to this row's visible cells [lo, hi).
            const int c0 = qMax(t->c0, lo), c1 = qMin(t->c1, hi);
            if (c0 < c1)
                add(c0, c1, t->attribute, t->blank);
        }
        if (pilcrowVisible) {
            // The pilcrow takes the comment colours when the line ends in a comment, and the
            // whitespace colours otherwise.
            THighlighterAttributes* comment = hl->DefaultAttribute(darComment);
            THighlighterAttributes* last = layout_->lastAttribute();
            add(lineCells_, lineCells_ + 1, last && last == comment ? comment : hl->DefaultAttribute(darWhitespace),
                false);
        }
        if (hasPending) {
            drawRun(pending, y);
            drawnTo = qMax(drawnTo, pending.c1);
        }
    } else {
        // Without a highlighter, the visible part of the row is one run in the line's colours.
        Run run{lo, hi, lineFg_, lineBg_, ed_.baseStyle_};
        // The run reaches the pilcrow cell only when it already ends at the line's last cell.
        if (pilcrowVisible && run.c1 == lineCells_) run.c1 = lineCells_ + 1;
        if (run.c1 > run.c0) {
            drawRun(run, y);
            drawnTo = run.c1;
        }
    }

    // The rest of the row: selected where the selection goes on past the text.
    const int from = qMax(drawnTo, vis0);
    // A span reaching a visible edge is widened to that edge of the clip. fill then clamps it to
    // the text area.
    auto fillCells = [&](int a, int b, TColorRef c) {
        const int x0 = a < vis0 ? 0 : cellX(a);
        const int x1 = b >= vis1 ? clipRightX_ : cellX(b);
        fill(x0, x1, y, c);
    };
    // Cells past the text stay selected where the selection goes on; in line mode, that is up to
    // the right of the clip.
    if (selA_ < selB_ && selB_ > from) {
        if (selA_ > from) fillCells(from, selA_, lineBg_);
        fillCells(qMax(from, selA_), selB_, selBg_);
        if (selB_ < vis1) fillCells(selB_, vis1, lineBg_);
    } else {
        fillCells(from, vis1, lineBg_);
    }
}

void TEditorPainter::fill(int x0, int x1, int y, TColorRef c)
{
    // Fills never enter the gutter or go past the clip.
    x0 = qMax(x0, textLeft_);
    x1 = qMin(x1, clipRightX_);
    if (x1 > x0)
        p_.fillRect(QRect(x0, y, x1 - x0, lh_), color(c));
}

void TEditorPainter::drawRun(const Run& run, int y)
{
    auto part = [&](int a, int b, bool selected) {
        if (a >= b)
            return;
        fill(cellX(a), cellX(b), y, selected ? selBg_ : run.bg);
        drawGlyphs(a, b, selected ? selFg_ : run.fg, run.style, y);
    };
    // A run is split at the selection bounds into up to three parts. Each part has its own
    // background and foreground.
    if (selA_ >= selB_) {
        part(run.c0, run.c1, false);
        return;
    }
    part(run.c0, qMin(run.c1, selA_), false);
    part(qMax(run.c0, selA_), qMin(run.c1, selB_), true);
    part(qMax(run.c0, selB_), run.c1, false);
}

void TEditorPainter::drawGlyphs(int c0, int c1, TColorRef fg, TFontStyles style, int y)
{
    const CharacterSet& cs = ed_.engine().Charset();
    const QColor qc = color(fg);
    const qreal baseline = y + baseline_;
    const int tabWidth = ed_.engine().TabWidth();
    // byteOf can give a negative value for a cell without a byte, and such cells are skipped.
    auto byteOf = [&](int cell) { return layout_->byteOf(cell); };
    auto isTab = [&](int cell) {
        if (cell < 0 || cell >= lineCells_) return false;
        const int b = byteOf(cell);
        return b >= 0 && text_[b] == '\t';
    };
    for (int c = c0; c < c1; ++c) {
        // Past the text, only the pilcrow cell draws anything. It is reached only when the run was
        // widened to include it.
        if (c >= lineCells_) {
            if (c == lineCells_) addGlyph(style, qc, Pilcrow, cellX(c), baseline);
            continue;
        }
        int b = byteOf(c);
        int x = cellX(c);
        // A wide character is drawn from its first cell. A tail cell draws it only when the part
        // begins there, and then from the cells to its left. flush clips whatever falls outside.
        if (isTail(c)) {
            if (c != c0)
                continue;
            // The character began left of the visible cells: drawn from its own cell.
            int first = c;
            while (first > 0 && isTail(first)) --first;
            x = cellX(first);
            b = byteOf(first);
        }
        if (b < 0)
            continue;
        const auto ch = static_cast<unsigned char>(text_[b]);
        if (ch == '\t') {
            if (!showSpecial_)
                continue;
            // One guillemet centred over each tab's span; spans end at tab stops.
            const int stopBase = c / tabWidth * tabWidth;
            int start = c;
            while (start > stopBase && isTab(start - 1)) --start;
            int end = c + 1;
            while (end < stopBase + tabWidth && isTab(end)) ++end;
            const int length = end - start;
            if (c == start + (length - 1) / 2)
                addGlyph(style, qc, Guillemet, cellX(start) + (length - 1) * cw_ / 2.0, baseline);
            continue;
        }
        if (ch == ' ') {
            if (showSpecial_) addGlyph(style, qc, MiddleDot, x, baseline);
            continue;
        }
        // This is the fast path for a single byte. In UTF-8, an ASCII byte followed by a non-ASCII
        // byte goes through the cluster path, since it may start a longer cluster.
        if (ch < 0x80 && (!cs.isUtf8() || b + 1 >= text_.size() || static_cast<unsigned char>(text_[b + 1]) < 0x80)) {
            addGlyph(style, qc, cs.isUtf8() ? char32_t(ch) : cs.decode(text_, b), x, baseline);
            continue;
        }
        // A cluster longer than its first code point is drawn as one unit. Otherwise the code
        // point is drawn alone.
        const GraphemeClusters::Cluster cluster = GraphemeClusters::startingAt(cs, text_, b);
        int n = 1;
        char32_t cp = cs.decode(text_, b, &n);
        if (cluster.length > n) {
            addCluster(style, qc, QString::fromUtf8(text_.sliced(b, cluster.length)), x, baseline, cluster.cells);
            continue;
        }
        if (CharacterSet::isEscapedByte(cp)) cp = Replacement;
        addGlyph(style, qc, cp, x, baseline);
    }
    const TEditorFonts::Metrics& m = ed_.Fonts().metrics(style);
    // Underline and strike-out are filled rectangles across the part's cells, at the face's own
    // offsets.
    if (style & fsUnderline)
        decorations_.push_back({QRectF(cellX(c0), baseline + m.underlinePos, (c1 - c0) * cw_, m.lineWidth), qc});
    if (style & fsStrikeOut)
        decorations_.push_back({QRectF(cellX(c0), baseline - m.strikeOutPos, (c1 - c0) * cw_, m.lineWidth), qc});
}

void TEditorPainter::addCluster(TFontStyles style, const QColor& qc, const QString& text, qreal x, qreal baseline,
                                int cells)
{
    // Composed where Unicode has a composed form ("e" and an acute as one "é"), which
    // every font with the letter draws well; what no font here draws shows as a box.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    // A cluster the fonts cannot draw, even composed, becomes a box the width of its cells.
    if (ed_.Fonts().drawable(style, composed))
        fallbacks_.push_back({QPointF(x, baseline), composed, style, qc});
    else
        addBox(qc, x, baseline, cells);
}

void TEditorPainter::addBox(const QColor& qc, qreal x, qreal baseline, int cells)
{
    // The box is inset one pixel and runs from two pixels below the ascent down to the baseline.
    // For example, 2 cells with cw_ 8 give a width of 14.
    const qreal width = cells * cw_ - 2, top = baseline - ed_.ascent_ + 2, height = ed_.ascent_ - 2;
    decorations_.push_back({QRectF(x + 1, top, width, 1), qc});
    decorations_.push_back({QRectF(x + 1, baseline - 1, width, 1), qc});
    decorations_.push_back({QRectF(x + 1, top, 1, height), qc});
    decorations_.push_back({QRectF(x + width, top, 1, height), qc});
}

void TEditorPainter::addGlyph(TFontStyles style, const QColor& qc, char32_t cp, qreal x, qreal baseline)
{
    const TEditorFonts& fonts = ed_.Fonts();
    const quint32 glyph = fonts.glyph(style, cp);
    // A glyph index of 0 means the face lacks the character. The replacement character then
    // becomes a one-cell box, and other printable code points go to the fallback path. Controls
    // below 32 draw nothing.
    if (glyph == 0) {
        if (cp == Replacement)
            addBox(qc, x, baseline, 1);   // no replacement glyph in the face: the invalid byte
        else if (cp >= 32)
            addCluster(style, qc, QString::fromUcs4(&cp, 1), x, baseline, CharacterSet::cellWidth(cp));
        return;
    }
    // Batches are keyed by bold and italic bits and colour. Other style bits draw as decorations,
    // so they do not split batches.
    const int face = style & (fsBold | fsItalic);
    const QRgb rgb = qc.rgba();
    GlyphBatch* batch = nullptr;
    for (GlyphBatch& b : batches_)
        if (b.face == face && b.color == rgb) { batch = &b; break; }
    if (!batch) {
        batches_.push_back({face, rgb, {}, {}});
        batch = &batches_.back();
    }
    batch->glyphs.append(glyph);
    batch->positions.append(QPointF(x, baseline));
}

void TEditorPainter::flush()
{
    p_.save();
    // The clip covers the text area only, so glyphs drawn from a cell left of the visible ones, or
    // overhanging, stay out of the gutter. IntersectClip keeps the paint's own clip.
    p_.setClipRect(QRect(textLeft_, 0, qMax(0, clipRightX_ - textLeft_), ed_.viewport()->height()), Qt::IntersectClip);
    const TEditorFonts& fonts = ed_.Fonts();
    for (const GlyphBatch& b : batches_) {
        QGlyphRun run;
        run.setRawFont(fonts.rawFont(TFontStyles(b.face)));
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        p_.setPen(QColor::fromRgba(b.color));
        // The positions are already absolute, so the run is drawn at the origin.
        p_.drawGlyphRun(QPointF(0, 0), run);
    }
    // Fallback text comes after the batches, and the decorations come last, so underlines and
    // boxes lie over the glyphs.
    for (const Fallback& f : fallbacks_) {
        p_.setFont(fonts.font(f.style & (fsBold | fsItalic)));
        p_.setPen(f.color);
        p_.drawText(f.position, f.text);
    }
    for (const Decoration& d : decorations_)
        p_.fillRect(d.rect, d.color);
    p_.restore();
    // The collections are emptied so the painter starts the next flush with nothing pending.
    batches_.clear();
    fallbacks_.clear();
    decorations_.clear();
}
