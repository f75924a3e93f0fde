/*
 * Keeps the editing state of one text buffer and keeps the attached view in step with it. The
 * buffer, the undo and redo lists and the marks report their changes through callbacks set in the
 * constructor. Those callbacks update the highlighter's scan edge (scannedTo_), the word-wrap
 * mapping and the repaint ranges. The caret, the selection anchor and end, the top row and the
 * left column are kept in 1-based buffer and display coordinates, and pass through the wrap plugin
 * when one is set. Notices to the view and status reports are held back while a paint lock is
 * taken and are sent all at once by the outermost DecPaintLock. Typing and undo go through
 * TEditorEditing and TEditorUndoReplay, which call back into the caret and selection methods here.
 */
#include "editor/TCustomEditor.h"
#include "editor/PaintLockGuard.h"

#include "editor/DisplayColumns.h"
#include "editor/EditorCommands.h"
#include "editor/GraphemeClusters.h"
#include "editor/MemoryAdvice.h"
#include "editor/TEditorEditing.h"
#include "editor/TEditorUndoReplay.h"
#include "highlight/HighlighterScan.h"
#include "highlight/TCustomHighlighter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Without a highlighter: digits, ASCII letters, the underscore and the Latin-1 letters.
constexpr TByteSet DefaultIdentChars =
    ByteSet::asciiIdentifier() | ByteSet::range(192, 214) | ByteSet::range(216, 246) | ByteSet::range(248, 255);
// wordChars subtracts this set from DefaultIdentChars, in the same way that it subtracts a
// highlighter's break set from the highlighter's identifier set.
constexpr TByteSet DefaultWordBreakChars = ByteSet::of("!\"'()*+,-./:;=?[\\]^{|}");

// This is the largest range given to the view's scroll bars. Above it, ScrollBar and
// ScrollBarMessage scale positions by ScrollBarLimit / range. Example: with 100000 rows and the
// top row at 50000, the bar shows 50000 * 32767 / 100000 = 16383.
constexpr int ScrollBarLimit = 32767;

} // namespace

// The buffer, undo-list and mark callbacks all capture this. The destructor clears the buffer's
// callbacks again, so that the buffer stops reaching this editor through them.
TCustomEditor::TCustomEditor() : charset_(&CharacterSet::utf8())
{
    // The buffer keeps its own copy of the character set and tab width. SetCharacterSet and
    // SetTabWidth pass every later change on to it.
    lines_.SetCharacterSet(charset_);
    lines_.SetTabWidth(tabWidth_);
    lines_.OnLinesChanging = [this](TEditorStringList*) { linesChanging(); };
    // OnLinesChanging and OnLinesChanged bracket a batch of buffer changes. Between them,
    // invalidateLines only gathers a line range, and linesChanged then repaints that range once.
    lines_.OnLinesChanged = [this](TEditorStringList*) { linesChanged(); };
    lines_.OnLinesCleared = [this](TEditorStringList*) { linesCleared(); };
    lines_.OnLinesInserted = [this](TEditorStringList*, int i, int n) { linesInserted(i, n); };
    lines_.OnLinesDeleted = [this](TEditorStringList*, int i, int n) { linesDeleted(i, n); };
    lines_.OnLinesPut = [this](TEditorStringList*, int i, int n) { linesPut(i, n); };
    undoList_.OnAdded = [this](TEditorUndoList* list) { undoListAdded(list); };
    redoList_.OnAdded = [this](TEditorUndoList* list) { undoListAdded(list); };
    // A line of 0 or below stands for all marks at once, so the whole gutter is repainted.
    marks_.OnChange = [this](int line) {
        if (line > 0) invalidateGutterLines(line, line);
        else invalidateGutterLines(1, INT_MAX);
    };
    keystrokes_.resetDefaults();
    // Deleting characters and pasting change what lies under the caret.
    RegisterCommandHandler(
        [](TCustomEditor* editor, bool after, bool&, TEditorCommand& command, char32_t&, void*, void*) {
            // The after flag picks ttAfter or ttBefore, so the transient paint event brackets each
            // of these three commands.
            if (command == ecDeleteLastChar || command == ecDeleteChar || command == ecPaste)
                editor->DoOnPaintTransient(after ? ttAfter : ttBefore);
        },
        nullptr, this);
}

TCustomEditor::~TCustomEditor()
{
    // Members are destroyed after this body runs, so any buffer activity from here on must not
    // call lambdas that point at this editor.
    lines_.OnLinesChanging = nullptr;
    lines_.OnLinesChanged = nullptr;
    lines_.OnLinesCleared = nullptr;
    lines_.OnLinesInserted = nullptr;
    lines_.OnLinesDeleted = nullptr;
    lines_.OnLinesPut = nullptr;
}

void TCustomEditor::SetCharacterSet(const CharacterSet& charset)
{
    // The sets are compared by address because the editor holds only a pointer. A new set changes
    // the byte widths of characters, so the wrap mapping is rebuilt and everything is repainted.
    if (&charset == charset_)
        return;
    charset_ = &charset;
    lines_.SetCharacterSet(charset_);
    if (wrap_) wrap_->Reset();
    invalidateAll();
    updateScrollBars();
}

// ---- buffer notifications ------------------------------------------------------------

void TCustomEditor::linesChanging()
{
    // While this flag is set, invalidateLines widens invalidFirstLine_ and invalidLastLine_
    // instead of telling the view.
    linesChanging_ = true;
}

void TCustomEditor::linesChanged()
{
    linesChanging_ = false;
    // The guard holds back the scroll-bar, caret and status notices until this method returns.
    PaintLockGuard lock(*this);
    updateScrollBars();
    // Any change made through the buffer collapses the selection to the caret.
    anchor_ = end_ = caret_;
    // linesChanging_ is already false, so the calls below reach the view. The stored range is
    // reset first so that a later batch starts empty.
    if (invalidFirstLine_ > 0) {
        const int first = invalidFirstLine_, last = invalidLastLine_;
        invalidFirstLine_ = invalidLastLine_ = 0;
        invalidateLines(first, last);
        invalidateGutterLines(first, last);
    }
    // Deleted lines can leave the top row past the last full page. Unless scrolling past the end
    // is allowed, the view is pulled back.
    if (!HasOption(eoScrollPastEof) && topRow_ > maxTopRow())
        SetTopRow(maxTopRow());
}

// The buffer was emptied. The scan edge, the wrap mapping and both undo lists are dropped, and the
// caret and scroll position go back to the start. modified_ is recomputed from the emptied undo
// list, and scModified is reported only if the value flipped.
void TCustomEditor::linesCleared()
{
    scannedTo_ = 0;
    if (wrap_) wrap_->Reset();
    undoList_.Clear();
    redoList_.Clear();
    invalidateAll();
    caret_ = anchor_ = end_ = TBufferCoord{1, 1};
    lastCaretColumn_ = 1;
    topRow_ = leftColumn_ = 1;
    const bool wasModified = modified_;
    modified_ = !undoList_.IsAtSavedPoint();
    statusChanged(scAll | (wasModified != modified_ ? scModified : 0));
}

void TCustomEditor::linesInserted(int index, int count)
{
    // The buffer's index is 0-based, so index + 1 gives the owner a 1-based line.
    if (OnLinesInserted) OnLinesInserted(this, index + 1, count);
    // Lines of a file still arriving are scanned ahead of the view like the rest of it,
    // so that a slice of the load never waits for the highlighter.
    const bool arriving = lines_.Loading() && index + count == lines_.Count();
    if (highlighter_ && index <= scannedTo_ && !arriving) {
        scannedTo_ += count;
        rescanAfterChange(index, index + count);
    }
    if (wrap_) {
        wrap_->LinesInserted(index, count);
        reportPendingWork();
    }
    // Every line from the insertion down moves to a new row, so everything below it is repainted.
    invalidateLines(index + 1, INT_MAX);
    invalidateGutterLines(index + 1, INT_MAX);
    // The horizontal range grows to the width of the line at index. It never shrinks here.
    if (HasOption(eoAutoSizeMaxScrollWidth)) {
        const int length = lines_.ExpandedLineLength(index);
        if (length > maxScrollWidth_) SetMaxScrollWidth(length);
    }
}

void TCustomEditor::linesDeleted(int index, int count)
{
    if (highlighter_ && index <= scannedTo_) {
        // If the deleted lines lie wholly inside the scanned part, the edge moves up by count. If
        // they reach past the edge, the edge drops to index. Example: with scannedTo_ at 100,
        // deleting 5 lines at 98 reaches 103, which is past 100, so the edge becomes 98.
        scannedTo_ = index + count <= scannedTo_ ? scannedTo_ - count : index;
        // Here mustScan equals index, so no line has to be rescanned. The scan starts at the line
        // now at index and stops as soon as a state comes out as it was.
        rescanAfterChange(index, index);
    }
    if (wrap_) wrap_->LinesDeleted(index, count);
    invalidateLines(index + 1, INT_MAX);
    invalidateGutterLines(index + 1, INT_MAX);
    // The owner hears of a deletion only after repaint, scan and wrap have been updated. An
    // insertion is reported to the owner first.
    if (OnLinesDeleted) OnLinesDeleted(this, index + 1, count);
}

void TCustomEditor::linesPut(int index, int count)
{
    // The replaced lines are always repainted. If rewrapping changed their row count (a nonzero
    // return), every line below them moves and is repainted too.
    invalidateLines(index + 1, index + count);
    if (wrap_ && wrap_->LinesPut(index, count) != 0) {
        invalidateLines(index + 1, INT_MAX);
        invalidateGutterLines(index + 1, INT_MAX);
    }
    // The test is strict: a line at or past the edge gets scanned later anyway, so only lines
    // already counted as current need a rescan.
    if (highlighter_ && index < scannedTo_)
        rescanAfterChange(index, index + count - 1);
    if (HasOption(eoAutoSizeMaxScrollWidth)) {
        const int length = lines_.ExpandedLineLength(index);
        if (length > maxScrollWidth_) SetMaxScrollWidth(length);
    }
}

// ---- highlighting ahead of the view ---------------------------------------------------------

// After a change at line index, whose start state is current: lines before mustScan are
// scanned in any case, the scan stops early where a state comes out as it was, and it
// spends at most a slice, leaving the rest to ScanAhead.
void TCustomEditor::rescanAfterChange(int index, int mustScan)
{
    // r.next is the first line the bounded scan did not reach. The lines up to r.next are
    // repainted because their colours may have changed.
    const TBoundedRescan r = RescanBounded(lines_, *highlighter_, index, mustScan, scannedTo_, ScanSliceLines);
    invalidateLines(index + 1, r.next);
    // When the result is not settled, lines from r.next on are no longer known to be current. The
    // edge is pulled back to r.next so that ScanAhead carries on from there.
    if (!r.settled && r.next < scannedTo_)
        scannedTo_ = r.next;
    reportPendingWork();
}

void TCustomEditor::reportPendingWork()
{
    // The owner is asked for idle time while any of three kinds of work is left: unscanned lines,
    // wrap mapping (MapAhead(0) only asks and maps nothing), or moving the buffer's gap.
    if (OnScanPending &&
        ((highlighter_ && scannedTo_ < lines_.Count()) || (wrap_ && wrap_->MapAhead(0)) || gapAway(0)))
        OnScanPending(this);
}

// Scans up to budget lines from the first one not current; returns how many it scanned.
int TCustomEditor::scanOn(int budget, bool invalidate)
{
    // Without a highlighter, or with every line scanned, this returns 0, which ScanAhead reads as
    // nothing left to scan.
    if (!highlighter_ || scannedTo_ >= lines_.Count())
        return 0;
    const int from = scannedTo_;
    // mustScan is INT_MAX, so no early stop applies. The scan runs to the end of the buffer or
    // until the budget is spent, and the line it stops at becomes the new edge.
    scannedTo_ = RescanBounded(lines_, *highlighter_, from, INT_MAX, lines_.Count(), budget).next;
    if (invalidate)
        invalidateLines(from + 1, scannedTo_);
    return scannedTo_ - from;
}

bool TCustomEditor::gapAway(int records)
{
    // In a document of millions of lines the first line break far from the last edit
    // would move most line records at once; moved ahead while idle, it moves few.
    return lines_.Count() >= GapAheadLines && lines_.MoveGapToward(caret_.LineNumber - 1, records);
}

// Runs the three kinds of idle work in rounds: 2000 lines of scanning, 2000 lines of wrapping and
// 131072 records of gap moving. The clock is checked only between rounds, so the last round can
// run past the given milliseconds. The return value tells the caller whether another call is
// needed.
bool TCustomEditor::ScanAhead(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    bool wrapping = wrap_ && wrap_->MapAhead(0);
    // The value is kept because wrapping turns false once mapping ends, and the scroll bars still
    // need one update afterwards.
    const bool wrapped = wrapping;
    bool moving = gapAway(0);
    while (!clock.hasExpired(milliseconds)) {
        const int scanned = scanOn(2000, true);
        if (wrapping) wrapping = wrap_->MapAhead(2000);
        if (moving) moving = gapAway(1 << 17);
        // A round in which all three jobs have nothing left ends the loop early, before the time
        // is spent.
        if (scanned == 0 && !wrapping && !moving) break;
    }
    if (wrapped) updateScrollBars();   // rows were counted one a line until wrapped
    return (highlighter_ && scannedTo_ < lines_.Count()) || wrapping || moving;
}

// Scans at once only when the line is at most one slice past the edge. A line farther away is left
// to ScanAhead.
void TCustomEditor::EnsureScannedTo(int line)
{
    // The repaint about to come shows these lines; nothing to invalidate.
    if (highlighter_ && line > scannedTo_ && line - scannedTo_ <= ScanSliceLines)
        scanOn(line - scannedTo_, false);
}

// ---- status and the paint lock ----------------------------------------------------------

void TCustomEditor::statusChanged(TStatusChanges changes)
{
    // Under a paint lock the change bits build up in statusChanges_. DecPaintLock sends them as
    // one report by calling statusChanged(0). The bits are cleared before OnStatusChange runs, so
    // a change raised inside the callback is reported on its own.
    if (paintLock_ == 0)
        repaintChangedSelection();
    statusChanges_ |= changes;
    if (paintLock_ == 0 && statusChanges_ != 0 && OnStatusChange) {
        const TStatusChanges report = statusChanges_;
        statusChanges_ = 0;
        OnStatusChange(this, report);
    }
}

// Compares the selection as it was last repainted with the current one and invalidates only the
// lines that differ. Both ends are kept in order, as SelectionStart and SelectionFinish return
// them.
void TCustomEditor::repaintChangedSelection()
{
    const bool any = SelAvail();
    const ShownSelection now{any, any ? SelectionStart() : TBufferCoord{}, any ? SelectionFinish() : TBufferCoord{},
                             selectionMode_};
    const ShownSelection was = shownSelection_;
    if (now == was)
        return;
    shownSelection_ = now;
    if (was.any && now.any && was.mode == now.mode && now.mode != smColumn
        && (was.start == now.start || was.finish == now.finish)) {
        // One end moved: only the lines between its old and new place change.
        const TBufferCoord a = was.start == now.start ? was.finish : was.start;
        const TBufferCoord b = was.start == now.start ? now.finish : now.start;
        invalidateLines(qMin(a.LineNumber, b.LineNumber), qMax(a.LineNumber, b.LineNumber));
        return;
    }
    // Otherwise the old span and the new span are both repainted.
    if (was.any) invalidateLines(was.start.LineNumber, was.finish.LineNumber);
    if (now.any) invalidateLines(now.start.LineNumber, now.finish.LineNumber);
}

void TCustomEditor::IncPaintLock()
{
    // Calls nest. Only the call that brings the count back to zero flushes anything.
    ++paintLock_;
}

void TCustomEditor::DecPaintLock()
{
    // The count is set back to 0 after the last unlock, so it never stays negative.
    if (--paintLock_ > 0)
        return;
    paintLock_ = 0;
    // The flush runs in this order: the scroll-bar notice, the wrap correction of the caret (which
    // can set caretPending_), the caret notice, and last the queued status bits.
    if (scrollBarsPending_) {
        scrollBarsPending_ = false;
        if (view_) view_->scrollBarsChanged();
    }
    // With word wrap, a caret whose column lies past the visible width plus one is moved to that
    // edge on its row. Example: with 80 visible columns and the caret at column 85, it moves to
    // column 81. A caret placed at a row end on purpose is left alone once, and its flag is
    // cleared.
    if (wrap_ && visibleColumns_ > 0) {
        const DisplayCoord d = BufferToDisplayPos(caret_);
        if (d.Column > visibleColumns_ + 1) {
            if (caretAtRowEnd_) caretAtRowEnd_ = false;
            else internalSetCaret(DisplayToBufferPos({visibleColumns_ + 1, d.Row}));
        }
    }
    if (caretPending_) {
        caretPending_ = false;
        if (view_) view_->caretChanged();
    }
    statusChanged(0);
}

// ---- invalidation -------------------------------------------------------------------------

void TCustomEditor::invalidateLines(int first, int last)
{
    // Takes 1-based buffer lines. A last line at or past the final line stands for the rest of the
    // view (INT_MAX). During a buffer change it only widens the pending range.
    if (!view_ || first > last)
        return;
    if (linesChanging_) {
        invalidFirstLine_ = invalidFirstLine_ == 0 ? first : qMin(invalidFirstLine_, first);
        invalidLastLine_ = qMax(invalidLastLine_, last);
        return;
    }
    if (belowWindow(first))
        return;
    const int firstRow = LineToRow(qMax(first, 1));
    const int lastRow = last >= lines_.Count() ? INT_MAX : LineToRow(last + 1) - 1;
    view_->invalidateRows(firstRow, qMax(firstRow, lastRow));
}

void TCustomEditor::invalidateGutterLines(int first, int last)
{
    // Nothing is gathered during a buffer change. linesChanged repaints the gutter for the range
    // gathered by invalidateLines.
    if (!view_ || first > last || linesChanging_ || belowWindow(first))
        return;
    const int firstRow = LineToRow(qMax(first, 1));
    const int lastRow = last >= lines_.Count() ? INT_MAX : LineToRow(last + 1) - 1;
    view_->invalidateGutterRows(firstRow, qMax(firstRow, lastRow));
}

void TCustomEditor::invalidateSelection()
{
    if (!SelAvail())
        return;
    invalidateLines(SelectionStart().LineNumber, SelectionFinish().LineNumber);
}

void TCustomEditor::invalidateAll()
{
    if (view_) view_->invalidateAll();
}

// ---- geometry and scrolling ---------------------------------------------------------------

int TCustomEditor::RowCount() const
{
    // Without word wrap each line is one row.
    return wrap_ ? wrap_->RowCount() : lines_.Count();
}

bool TCustomEditor::belowWindow(int line) const
{
    // Lines below the window need no repaint, and with word wrap mapping them to rows
    // would wrap every line above them first (all of a large file as it arrives).
    return wrap_ && line > RowToLine(topRow_ + visibleRows_);
}

int TCustomEditor::RowToLine(int row) const
{
    // Column 1 picks the first row of a line, so RowToLine and LineToRow both work at line starts.
    return wrap_ ? wrap_->DisplayToBufferPos(1, row).Line : row;
}

int TCustomEditor::LineToRow(int line) const
{
    return wrap_ ? wrap_->BufferToDisplayPos(1, line).Row : line;
}

void TCustomEditor::SetVisibleArea(int columns, int rows)
{
    columns = qMax(columns, 0);
    rows = qMax(rows, 0);
    if (columns == visibleColumns_ && rows == visibleRows_)
        return;
    PaintLockGuard lock(*this);
    // Rewrapping renumbers the rows: the view keeps its top line, and the caret's line
    // when it was in view.
    const int topLine = RowToLine(topRow_);
    // qMax(visibleRows_, 1) treats an area not yet sized as one row high, so a caret on the top
    // row still counts as shown.
    const int caretRow = DisplayXY().Row;
    const bool caretShown = caretRow >= topRow_ && caretRow < topRow_ + qMax(visibleRows_, 1);
    visibleColumns_ = columns;
    visibleRows_ = rows;
    // A new width rewraps every line. The top line and, when it was visible, the caret's line are
    // looked up again by line and not by their old row numbers.
    if (wrap_) {
        wrap_->DisplayChanged();
        invalidateAll();
        if (topLine <= lines_.Count())
            SetTopRow(LineToRow(topLine));
        if (caretShown)
            ensureCaretVisible(false);
    }
    // Shrinking or growing the area can push the top row or the left column past its new maximum,
    // so both are clamped again before the scroll bars are updated.
    if (!HasOption(eoScrollPastEof) && topRow_ > maxTopRow()) SetTopRow(maxTopRow());
    if (leftColumn_ > maxLeftColumn()) SetLeftColumn(maxLeftColumn());
    updateScrollBars();
}

int TCustomEditor::maxTopRow() const
{
    const int rows = RowCount();
    // Example: with 100 rows and 30 visible, the maximum top row is 71, so row 100 ends the last
    // page. With eoScrollPastEof it is 100, which lets the last row stand at the top.
    if (HasOption(eoScrollPastEof))
        return qMax(1, rows);
    return qMax(1, rows - visibleRows_ + 1);
}

int TCustomEditor::maxLeftColumn() const
{
    // With word wrap there is no horizontal scrolling.
    if (wrap_)
        return 1;
    if (HasOption(eoScrollPastEol)) {
        // With auto-sizing there is no practical limit. Subtracting visibleColumns_ + 1 keeps
        // column + visibleColumns_ from overflowing int.
        if (HasOption(eoAutoSizeMaxScrollWidth))
            return INT_MAX - visibleColumns_ - 1;
        return qMax(1, maxScrollWidth_ - visibleColumns_ + 1);
    }
    // Without scrolling past line ends, the widest line decides how far the view can scroll.
    const int longest = lines_.LongestLineLength();
    return longest > visibleColumns_ ? longest - visibleColumns_ + 1 : 1;
}

void TCustomEditor::SetTopRow(int row)
{
    row = qBound(1, row, maxTopRow());
    if (row == topRow_)
        return;
    const int delta = row - topRow_;
    topRow_ = row;
    if (view_) {
        // A move of less than a page lets the view shift the pixels it keeps. A larger move
        // repaints everything.
        if (qAbs(delta) < visibleRows_) view_->scrolled(delta, 0);
        else view_->invalidateAll();
    }
    updateScrollBars();
    statusChanged(scTopLine);
}

void TCustomEditor::SetLeftColumn(int column)
{
    if (wrap_)
        column = 1;
    // With auto-sizing, scrolling right widens maxScrollWidth_ so that the scroll bar's range
    // covers the new page. Example: with a width of 200 and 80 visible columns, scrolling to
    // column 150 makes the width 230.
    if (HasOption(eoScrollPastEol) && HasOption(eoAutoSizeMaxScrollWidth) && column > 0
        && column + visibleColumns_ > maxScrollWidth_ && column < INT_MAX - visibleColumns_)
        SetMaxScrollWidth(column + visibleColumns_);
    column = qBound(1, column, maxLeftColumn());
    if (column == leftColumn_)
        return;
    const int delta = column - leftColumn_;
    leftColumn_ = column;
    if (view_) {
        // A horizontal jump of a page or more repaints every row, as the vertical case does.
        if (qAbs(delta) < visibleColumns_) view_->scrolled(0, delta);
        else view_->invalidateRows(1, INT_MAX);
    }
    updateScrollBars();
    statusChanged(scLeftChar);
}

void TCustomEditor::SetMaxScrollWidth(int width)
{
    // The upper bound is INT_MAX - 1, so maxScrollWidth_ + 1, used as a caret limit by placeCaret
    // and clampSelectionPoint, stays within int.
    width = qBound(1, width, 2147483646);
    if (width == maxScrollWidth_)
        return;
    maxScrollWidth_ = width;
    if (HasOption(eoScrollPastEol))
        updateScrollBars();
}

void TCustomEditor::updateScrollBars()
{
    // The pending flag is always set. It is cleared at once when there is no lock, and otherwise
    // DecPaintLock clears it when it sends the notice.
    scrollBarsPending_ = true;
    if (paintLock_ == 0 && view_) {
        scrollBarsPending_ = false;
        view_->scrollBarsChanged();
    }
}

void TCustomEditor::SetScrollBars(TScrollStyle style)
{
    if (style == scrollBars_)
        return;
    scrollBars_ = style;
    updateScrollBars();
}

int TCustomEditor::scrollRange(TScrollBarKind kind) const
{
    if (kind == sbHorizontal)
        return HasOption(eoScrollPastEol) ? maxScrollWidth_ : qMax(1, lines_.LongestLineLength());
    // With eoScrollPastEof the range gains a page less one row so the last row can reach the top.
    // Example: 100 rows and 30 visible give 129.
    return qMax(1, RowCount() + (HasOption(eoScrollPastEof) ? visibleRows_ - 1 : 0));
}

TCustomEditor::ScrollBarState TCustomEditor::ScrollBar(TScrollBarKind kind) const
{
    ScrollBarState bar;
    int range, page, position;
    if (kind == sbHorizontal) {
        bar.visible = (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) && !wrap_;
        range = scrollRange(kind);
        page = visibleColumns_;
        position = leftColumn_;
    } else {
        bar.visible = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
        range = scrollRange(kind);
        page = visibleRows_;
        position = topRow_;
    }
    const bool fits = range <= page;
    // Past the limit the bar works in scaled units. Page and position are scaled by the same
    // factor and go through qint64 so the products cannot overflow.
    if (range > ScrollBarLimit) {
        bar.minimum = 0;
        bar.maximum = ScrollBarLimit;
        bar.page = int(qint64(page) * ScrollBarLimit / range);
        bar.position = int(qint64(position) * ScrollBarLimit / range);
    } else {
        bar.minimum = 1;
        bar.maximum = range;
        bar.page = page;
        bar.position = position;
    }
    bar.enabled = !fits;
    // A bar whose content fits is hidden only when eoHideShowScrollbars is set. Otherwise it stays
    // visible but disabled.
    if (fits && HasOption(eoHideShowScrollbars))
        bar.visible = false;
    // The arrow flags are computed only in these cases. Otherwise they keep the values
    // ScrollBarState starts with.
    if (fits || HasOption(eoDisableScrollArrows)) {
        bar.startArrowEnabled = bar.position > bar.minimum;
        bar.endArrowEnabled = bar.position + bar.page <= bar.maximum;
    }
    return bar;
}

void TCustomEditor::ScrollBarMessage(TScrollBarKind kind, TScrollCode code, int position)
{
    const bool vertical = kind == sbVertical;
    const auto scrollTo = [&](int value) { vertical ? SetTopRow(value) : SetLeftColumn(value); };
    const int current = vertical ? topRow_ : leftColumn_;
    // With eoScrollByOneLess a page keeps one row or column of the previous page in view.
    const int page = (vertical ? visibleRows_ : visibleColumns_) - (HasOption(eoScrollByOneLess) ? 1 : 0);
    switch (code) {
    case scLineUp: scrollTo(current - 1); break;
    case scLineDown: scrollTo(current + 1); break;
    case scPageUp: scrollTo(current - page); break;
    case scPageDown: scrollTo(current + page); break;
    case scTop: scrollTo(1); break;
    // Scrolling to the bottom asks for the last row. SetTopRow clamps it to maxTopRow.
    case scBottom: scrollTo(vertical ? RowCount() : maxLeftColumn()); break;
    case scThumbTrack:
    case scThumbPosition: {
        // Past ScrollBarLimit the bar works in scaled units (see ScrollBar).
        const int range = scrollRange(kind);
        // Scaled thumb positions are mapped back to rows. Example: with 100000 rows, position
        // 16383 gives 100000 * 16383 / 32767 = 49998, so the round trip can be a few rows off.
        scrollTo(range > ScrollBarLimit ? int(qint64(range) * position / ScrollBarLimit) : position);
        break;
    }
    case scEndScroll: break;
    }
    // scEndScroll only ends a drag, so it alone does not notify the owner.
    if (code != scEndScroll && OnScroll)
        OnScroll(this, kind);
}

void TCustomEditor::MouseWheel(int delta, bool ctrl, int rowsPerNotch)
{
    // A negative per-notch count, or one larger than the page, scrolls a whole page. With Ctrl
    // held, a notch scrolls a page, or half a page with eoHalfPageScroll.
    int rows = rowsPerNotch;
    if (ctrl)
        rows = HasOption(eoHalfPageScroll) ? visibleRows_ / 2 : visibleRows_;
    else if (rowsPerNotch < 0 || rowsPerNotch > visibleRows_)
        rows = visibleRows_;
    // The wheel reports 120 units per notch. Remainders carry over, so small steps add up.
    // Example: two deltas of 60 with 3 rows per notch do nothing on the first call and move the
    // top row up 3 on the second. A positive delta scrolls up, and % keeps the sign for downward
    // deltas.
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    if (notches == 0)
        return;
    SetTopRow(topRow_ - notches * qMax(rows, 1));
    if (OnScroll)
        OnScroll(this, sbVertical);
}

void TCustomEditor::ensureCaretVisible(bool centre)
{
    // The guard makes both scrolls report to the view and status as one change.
    PaintLockGuard lock(*this);
    const DisplayCoord d = DisplayXY();
    // Horizontally the view scrolls only as far as needed, and only once its width is known.
    if (visibleColumns_ > 0) {
        if (d.Column < leftColumn_)
            SetLeftColumn(d.Column);
        else if (d.Column >= leftColumn_ + visibleColumns_)
            SetLeftColumn(d.Column - visibleColumns_ + 1);
    }
    if (visibleRows_ <= 0)
        return;
    if (centre) {
        // Centring puts the caret about half a page below the top. Example: with 40 rows visible
        // and the caret at row 100 below the view, the top becomes 100 - 40 + 20 + 1 = 81, which
        // makes the caret the 20th row shown. A caret on the top row or the row above the last one
        // also counts as needing a centre.
        if (d.Row <= topRow_)
            SetTopRow(qMax(1, d.Row - visibleRows_ / 2 + 1));
        else if (d.Row > topRow_ + visibleRows_ - 2)
            SetTopRow(d.Row - visibleRows_ + visibleRows_ / 2 + 1);
    } else {
        // Without centring the view scrolls the fewest rows that bring the caret into view.
        if (d.Row < topRow_)
            SetTopRow(d.Row);
        else if (d.Row > topRow_ + visibleRows_ - 1)
            SetTopRow(d.Row - visibleRows_ + 1);
    }
}

// ---- coordinates ----------------------------------------------------------------------------

int TCustomEditor::CharIndexToColumn(int line, int charIndex) const
{
    // Turns a 1-based byte position into a 1-based display column. When every byte of the line is
    // one cell, the column equals the position.
    const qsizetype target = qMax(charIndex, 1) - 1;
    if (lines_.OneCellPerByte(line - 1))
        return int(qMin<qint64>(qint64(target) + 1, INT_MAX));
    const QByteArrayView text = lines_.LineView(line - 1);
    // A position inside a cluster counts as after it, as the caret never stands there.
    const DisplayColumnsStop stop = ColumnsUpTo(text, tabWidth_, utf8Set(), target, -1, columnWalkStart(line, target, -1));
    rememberColumnWalk(line, stop);
    qint64 column = stop.column;
    // Positions past the end add one column per byte. Example: a 3-byte line whose walk ends at
    // column 5, asked for char index 7 (target 6), gives 5 + 3 = 8, returned as column 9.
    if (stop.byte >= text.size() && target > text.size())
        column += target - text.size();   // virtual space
    return int(qMin<qint64>(column + 1, INT_MAX));
}

DisplayColumnsStop TCustomEditor::columnWalkStart(int line, qsizetype byte, qint64 column) const
{
    const ColumnWalk& w = columnWalk_;
    // One walk is cached. It is reused only for the same line, an unchanged buffer (ChangeStamp),
    // the same tab width and character set, and only when it stopped at or before the target,
    // because walks only go forward. A bound of -1 means that side is not the target.
    if (w.line == line && w.stamp == lines_.ChangeStamp() && w.tabWidth == tabWidth_ && w.charset == charset_
        && (byte < 0 || w.stop.byte <= byte) && (column < 0 || w.stop.column <= column))
        return w.stop;
    return {};
}

void TCustomEditor::rememberColumnWalk(int line, DisplayColumnsStop stop) const
{
    // columnWalk_ is written from const methods, so callers that only read still update the cache.
    columnWalk_ = {line, lines_.ChangeStamp(), tabWidth_, charset_, stop};
}

int TCustomEditor::ColumnToCharIndex(int line, int column) const
{
    // The inverse of CharIndexToColumn. On lines with one cell per byte, a column is its own char
    // index.
    if (lines_.OneCellPerByte(line - 1))
        return qMax(column, 1);
    const QByteArrayView text = lines_.LineView(line - 1);
    const qint64 target = qMax(column, 1) - 1;
    // A column inside a tab or a wide character gives the position before it.
    const DisplayColumnsStop stop = ColumnsUpTo(text, tabWidth_, utf8Set(), -1, target, columnWalkStart(line, -1, target));
    rememberColumnWalk(line, stop);
    // A stop inside the text is the byte that begins the cell, so the char index is the byte after
    // it.
    if (stop.byte < text.size())
        return int(stop.byte + 1);
    // Past the end, each column is one byte of virtual space. Example: a 3-byte line of 5 columns,
    // asked for column 9 (target 8), gives 3 + 3 + 1 = 7. This matches CharIndexToColumn above.
    return int(qMin<qint64>(text.size() + (target - stop.column) + 1, INT_MAX));
}

DisplayCoord TCustomEditor::BufferToDisplayPos(TBufferCoord p) const
{
    const int column = CharIndexToColumn(p.LineNumber, p.CharIndex);
    if (!wrap_)
        return {column, p.LineNumber};
    // With word wrap the expanded column is split into a row and a column within that row.
    const auto r = wrap_->BufferToDisplayPos(column, p.LineNumber);
    return {r.Column, r.Row};
}

TBufferCoord TCustomEditor::DisplayToBufferPos(DisplayCoord p) const
{
    int column = p.Column, line = p.Row;
    if (wrap_) {
        const auto l = wrap_->DisplayToBufferPos(p.Column, p.Row);
        column = l.Column;
        line = l.Line;
    }
    // Rows that map outside the buffer keep the column unchanged as the char index.
    if (line >= 1 && line <= lines_.Count())
        return {ColumnToCharIndex(line, column), line};
    return {column, line};
}

DisplayCoord TCustomEditor::DisplayXY() const
{
    DisplayCoord d = BufferToDisplayPos(caret_);
    // A caret flagged as standing at a row end is drawn after the last cell of the previous row,
    // not at the start of the row its position maps to.
    if (caretAtRowEnd_ && wrap_ && d.Row > 1)
        d = {wrap_->RowLength(d.Row - 1) + 1, d.Row - 1};
    return d;
}

TBufferCoord TCustomEditor::CharIndexToPos(qint64 index) const
{
    // Counts every line break as two characters (CR LF), as PosToCharIndex and the copied text do.
    // Example: for lines "ab" and "cd", index 2 gives {3,1}, index 3 falls inside the break and
    // also gives {3,1}, and index 4 gives {1,2}.
    if (index < 0)
        index = 0;
    for (int i = 0; i < lines_.Count(); ++i) {
        const qint64 length = lines_.LineView(i).size();
        if (index <= length)
            return {int(index + 1), i + 1};
        index -= length + 2;
        if (index < 0)
            return {int(length + 1), i + 1};
    }
    // An index past all the text lands at the end of the last line, and at {1,1} in an empty
    // buffer.
    const int last = qMax(lines_.Count(), 1);
    return {int(lines_.LineView(last - 1).size() + 1), last};
}

qint64 TCustomEditor::PosToCharIndex(TBufferCoord p) const
{
    qint64 index = 0;
    // A line number past the end counts every line and its break.
    const int line = qMin(p.LineNumber, lines_.Count() + 1);
    for (int i = 0; i < line - 1; ++i)
        index += lines_.LineView(i).size() + 2;
    return index + qMax(p.CharIndex, 1) - 1;
}

// ---- caret and selection ---------------------------------------------------------------------

void TCustomEditor::internalSetCaret(TBufferCoord p, bool fromDisplay)
{
    Q_UNUSED(fromDisplay);
    // With lock set, nested caret moves raise the transient event only at the outermost before and
    // after.
    DoOnPaintTransient(ttBefore, true);
    placeCaret(p);
    DoOnPaintTransient(ttAfter, true);
}

void TCustomEditor::placeCaret(TBufferCoord p)
{
    caretAtRowEnd_ = false;
    const int count = lines_.Count();
    p.LineNumber = qBound(1, p.LineNumber, qMax(count, 1));
    // Without word wrap the caret cannot pass one column beyond the scroll width, and without
    // eoScrollPastEol it cannot pass the end of the line. In an empty buffer, without
    // eoScrollPastEol, it stays at column 1.
    int limit = wrap_ ? INT_MAX : (maxScrollWidth_ < INT_MAX ? maxScrollWidth_ + 1 : INT_MAX);
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    if (count == 0) {
        if (!HasOption(eoScrollPastEol)) limit = 1;
    } else if (!HasOption(eoScrollPastEol)) {
        limit = int(text.size()) + 1;
    }
    // With both eoScrollPastEol and eoAutoSizeMaxScrollWidth the caret has no upper limit. The
    // width grows with it through SetLeftColumn.
    if (!(HasOption(eoScrollPastEol) && HasOption(eoAutoSizeMaxScrollWidth)))
        p.CharIndex = qMin(p.CharIndex, limit);
    p.CharIndex = qMax(p.CharIndex, 1);
    // A caret never stands inside a character, nor between a letter and its marks.
    if (p.CharIndex - 1 < text.size())
        p.CharIndex = int(GraphemeClusters::start(*charset_, text, p.CharIndex - 1)) + 1;

    // At the same position only the remembered column is reset to the caret's own. Nothing is
    // repainted or reported.
    if (p == caret_) {
        lastCaretColumn_ = BufferToDisplayPos(caret_).Column;
        return;
    }
    PaintLockGuard lock(*this);
    TStatusChanges changes = 0;
    if (p.CharIndex != caret_.CharIndex) changes |= scCaretX;
    if (p.LineNumber != caret_.LineNumber) {
        changes |= scCaretY;
        // Both the old and the new caret line are repainted.
        invalidateLines(caret_.LineNumber, caret_.LineNumber);
        invalidateLines(p.LineNumber, p.LineNumber);
    }
    caret_ = p;
    lastCaretColumn_ = BufferToDisplayPos(caret_).Column;
    stepAside_ = false;
    // Scrolling the caret into view happens under the guard, so the scroll, caret, scroll-bar and
    // status notices all go out together when the guard is released.
    ensureCaretVisible(false);
    caretPending_ = true;
    scrollBarsPending_ = true;
    statusChanged(changes);
    // gapAway follows the caret's line, so moving to another line may create idle work.
    if (changes & scCaretY) reportPendingWork();
}

void TCustomEditor::SetCaretInternal(TBufferCoord p)
{
    internalSetCaret(p);
}

void TCustomEditor::SetCaretXY(TBufferCoord p)
{
    // Moves the caret and collapses the selection onto it. scSelection is always reported, even
    // when there was no selection.
    PaintLockGuard lock(*this);
    internalSetCaret(p);
    SetSelectionAnchor(caret_);
    statusChanged(scSelection);
}

TBufferCoord TCustomEditor::clampSelectionPoint(TBufferCoord p) const
{
    p.LineNumber = qBound(1, p.LineNumber, qMax(lines_.Count(), 1));
    p.CharIndex = qMax(p.CharIndex, 1);
    // Without word wrap, scrolling past line ends still stops one column beyond the scroll width.
    if (HasOption(eoScrollPastEol) && !wrap_ && maxScrollWidth_ < INT_MAX)
        p.CharIndex = qMin(p.CharIndex, maxScrollWidth_ + 1);
    // Only normal selections are held to the line's text. Line and column selections may reach
    // into virtual space.
    if (selectionMode_ == smNormal)
        p.CharIndex = qMin(p.CharIndex, int(lines_.LineView(p.LineNumber - 1).size()) + 1);
    return p;
}

bool TCustomEditor::SelAvail() const
{
    // A column block with no width is empty however many lines it spans. In the other modes, ends
    // on different lines also make a selection.
    return anchor_.CharIndex != end_.CharIndex
           || (anchor_.LineNumber != end_.LineNumber && selectionMode_ != smColumn);
}

void TCustomEditor::SetSelectionAnchor(TBufferCoord p)
{
    // Collapses both ends onto p. scSelection is reported only when a selection disappeared.
    p = clampSelectionPoint(p);
    const bool had = SelAvail();
    if (had)
        invalidateSelection();
    anchor_ = end_ = p;
    if (had)
        statusChanged(scSelection);
}

void TCustomEditor::SetSelectionEnd(TBufferCoord p)
{
    if (HasOption(eoNoSelection))
        return;
    p = clampSelectionPoint(p);
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    // An end that falls inside a cluster snaps to the cluster's start, as the caret does.
    if (p.CharIndex - 1 < text.size())
        p.CharIndex = int(GraphemeClusters::start(*charset_, text, p.CharIndex - 1)) + 1;
    if (p == end_)
        return;
    // In column mode the block's width changes on every line, so the whole span from the anchor to
    // both the old and the new end is repainted.
    if (selectionMode_ == smColumn) {
        invalidateLines(std::min({anchor_.LineNumber, end_.LineNumber, p.LineNumber}),
                        std::max({anchor_.LineNumber, end_.LineNumber, p.LineNumber}));
    } else {
        invalidateLines(qMin(end_.LineNumber, p.LineNumber), qMax(end_.LineNumber, p.LineNumber));
    }
    end_ = p;
    statusChanged(scSelection);
}

void TCustomEditor::SetSelectionMode(TSelectionMode mode)
{
    if (mode == selectionMode_)
        return;
    // The old shape and the new shape are both repainted, since each mode covers different cells.
    invalidateSelection();
    selectionMode_ = mode;
    invalidateSelection();
    statusChanged(scSelection);
}

void TCustomEditor::PlaceCaretAndSelection(TBufferCoord caret, TBufferCoord anchor, TBufferCoord end)
{
    PaintLockGuard lock(*this);
    // The order matters. The caret moves first, SetSelectionAnchor then collapses both ends onto
    // the anchor, and only then is the end set, so caret, anchor and end can be three different
    // points.
    internalSetCaret(caret);
    SetSelectionAnchor(anchor);
    SetSelectionEnd(end);
}

void TCustomEditor::setCaretAndSelection(TBufferCoord caret, TBufferCoord anchor, TBufferCoord end)
{
    PlaceCaretAndSelection(caret, anchor, end);
}

void TCustomEditor::MoveCaretExtending(TBufferCoord before, TBufferCoord after, bool extend)
{
    PaintLockGuard lock(*this);
    // Each caret move ends the current undo group, so edits made before and after the move undo
    // separately.
    if (HasOption(eoGroupUndo) && undoList_.CanUndo())
        undoList_.AddGroupBreak();
    // Extending from no selection anchors it at the position before the move.
    if (extend) {
        if (!SelAvail())
            SetSelectionAnchor(before);
        // A vertical extension of a column block that would have no width selects one
        // column; a block that has a width keeps it.
        TBufferCoord end = after;
        // Example: with the anchor at column 5, moving down with the caret at column 5 sets the
        // end to column 6, so one column stays selected.
        if (selectionMode_ == smColumn && anchor_.CharIndex == after.CharIndex)
            end.CharIndex = after.CharIndex + 1;
        SetSelectionEnd(end);
    } else {
        SetSelectionAnchor(after);
    }
    internalSetCaret(after);
}

void TCustomEditor::SelectAll()
{
    PaintLockGuard lock(*this);
    const int last = qMax(lines_.Count(), 1);
    const TBufferCoord end{int(lines_.LineView(last - 1).size()) + 1, last};
    internalSetCaret(end);
    SetSelectionAnchor({1, 1});
    SetSelectionEnd(end);
}

bool TCustomEditor::IsPointInSelection(TBufferCoord p) const
{
    if (!SelAvail())
        return false;
    const TBufferCoord s = SelectionStart(), f = SelectionFinish();
    if (p.LineNumber < s.LineNumber || p.LineNumber > f.LineNumber)
        return false;
    switch (selectionMode_) {
    case smLine:
        return true;
    // A column block is half-open: it runs from the left edge up to, but not including, the right
    // edge, on every line of its span.
    case smColumn: {
        const int left = qMin(anchor_.CharIndex, end_.CharIndex);
        const int right = qMax(anchor_.CharIndex, end_.CharIndex);
        return p.CharIndex >= left && p.CharIndex < right;
    }
    case smNormal:
        break;
    }
    // In normal mode the first line counts from the start, and the last line up to but not
    // including the finish.
    if (p.LineNumber == s.LineNumber && p.CharIndex < s.CharIndex)
        return false;
    if (p.LineNumber == f.LineNumber && p.CharIndex >= f.CharIndex)
        return false;
    return true;
}

void TCustomEditor::SetSelStart(qint64 index)
{
    SetCaretXY(CharIndexToPos(index));
}

qint64 TCustomEditor::SelLength() const
{
    // Both indexes count line breaks as two characters, so the length includes a CR LF for each
    // break selected.
    return SelAvail() ? PosToCharIndex(SelectionFinish()) - PosToCharIndex(SelectionStart()) : 0;
}

QByteArray TCustomEditor::selectedText(bool padColumns) const
{
    QByteArray out;
    appendSelectedText(out, padColumns);
    return out;
}

void TCustomEditor::appendSelectedText(QByteArray& out, bool padColumns) const
{
    if (!SelAvail())
        return;
    const TBufferCoord s = SelectionStart(), f = SelectionFinish();
    // A normal selection of more than 64 lines is measured in one pass and copied in a second, so
    // the output grows once. AdviseHugePages acts only from 8 MB up.
    if (selectionMode_ == smNormal && f.LineNumber - s.LineNumber > 64) {
        // A large selection is sized once and its lines copied straight into place.
        const qsizetype start = out.size();
        qint64 size = 0;
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) {
            const qsizetype length = lines_.LineView(line - 1).size();
            const qsizetype from = line == s.LineNumber ? qMin<qsizetype>(s.CharIndex - 1, length) : 0;
            const qsizetype to = line == f.LineNumber ? qMin<qsizetype>(f.CharIndex - 1, length) : length;
            size += qMax<qsizetype>(to - from, 0) + (line < f.LineNumber ? 2 : 0);
        }
        // One byte is reserved beyond the text. The huge-page advice is given before resize writes
        // into the buffer.
        out.reserve(start + size + 1);
        AdviseHugePages(out.data(), size_t(start + size + 1));
        out.resize(start + size);
        char* d = out.data() + start;
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) {
            const QByteArrayView text = lines_.LineView(line - 1);
            const qsizetype from = line == s.LineNumber ? qMin<qsizetype>(s.CharIndex - 1, text.size()) : 0;
            const qsizetype to = line == f.LineNumber ? qMin<qsizetype>(f.CharIndex - 1, text.size()) : text.size();
            if (to > from) {
                std::memcpy(d, text.data() + from, size_t(to - from));
                d += to - from;
            }
            // CR LF goes between lines and never after the last one.
            if (line < f.LineNumber) { *d++ = '\r'; *d++ = '\n'; }
        }
        return;
    }
    // A large line selection is only sized here. The copy itself is done by the loop below.
    if (selectionMode_ == smLine && f.LineNumber - s.LineNumber > 64) {
        qint64 size = out.size();
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) size += lines_.LineView(line - 1).size() + 2;
        out.reserve(size + 1);
    }
    switch (selectionMode_) {
    case smNormal:
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) {
            const QByteArrayView text = lines_.LineView(line - 1);
            const qsizetype from = line == s.LineNumber ? qMin<qsizetype>(s.CharIndex - 1, text.size()) : 0;
            const qsizetype to = line == f.LineNumber ? qMin<qsizetype>(f.CharIndex - 1, text.size()) : text.size();
            if (to > from) out.append(text.sliced(from, to - from).data(), to - from);
            if (line < f.LineNumber) out += "\r\n";
        }
        break;
    case smLine:
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) {
            // Every line ends in CR LF except the buffer's last line, so a selection that reaches
            // the end of the buffer has no trailing break.
            out += lines_.LineView(line - 1);
            if (line < lines_.Count()) out += "\r\n";
        }
        break;
    case smColumn: {
        const int left = qMin(anchor_.CharIndex, end_.CharIndex);
        const int right = qMax(anchor_.CharIndex, end_.CharIndex);
        for (int line = s.LineNumber; line <= f.LineNumber; ++line) {
            const QByteArrayView text = lines_.LineView(line - 1);
            // An edge that falls inside a cluster moves past the cluster, so a wide or combined
            // character is copied whole or not at all.
            auto bound = [&](int ci) {
                qsizetype b = ci - 1;
                if (b < text.size()) {
                    const GraphemeClusters::Cluster c = GraphemeClusters::at(*charset_, text, b);
                    if (c.start != b) b = c.start + c.length;   // a cut inside a cluster moves past it
                }
                return b;
            };
            const qsizetype from = bound(left), to = bound(right);
            const qsizetype a = qMin(from, text.size()), b = qMin(to, text.size());
            if (b > a) out.append(text.sliced(a, b - a).data(), b - a);
            // With padColumns, short lines are filled with spaces up to the right edge. Example:
            // line "ab" with left 2 and right 6 copies "b" plus 5 - 2 = 3 spaces, four cells in
            // all.
            if (padColumns && to > text.size())
                out.append(int(to - qMax(from, text.size())), ' ');
            if (line < f.LineNumber) out += "\r\n";
        }
        break;
    }
    }
    
}

// ---- words --------------------------------------------------------------------------------

TByteSet TCustomEditor::identChars() const
{
    // The highlighter's identifier set applies when one is set. Otherwise DefaultIdentChars is
    // used.
    return highlighter_ ? highlighter_->IdentifierCharSet() : DefaultIdentChars;
}

TByteSet TCustomEditor::wordChars() const
{
    if (highlighter_)
        return highlighter_->IdentifierCharSet() - highlighter_->WordBreakCharSet();
    return DefaultIdentChars - DefaultWordBreakChars;
}

TByteSet TCustomEditor::BreakChars() const
{
    if (highlighter_)
        return ByteSet::range(0, 255) - highlighter_->IdentifierCharSet();
    // Without a highlighter, only bytes 0 to 32 (control characters and the space) break words.
    return ByteSet::range(0, 32);
}

namespace {

// A combining mark, joiner or modifier is of its cluster's class: a word is never cut
// between a letter and its marks.
bool classify(const CharacterSet& cs, const TByteSet& set, QByteArrayView line, qsizetype i)
{
    if (i < 0 || i >= line.size())
        return false;
    // ASCII bytes, and every byte of a character set other than UTF-8, are judged by the set
    // alone.
    auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x80 || !cs.isUtf8())
        return set.contains(b);
    // Any other byte is judged by its cluster's first character. Example: an 'e' followed by a
    // combining acute mark counts as a word character at both of its bytes. A non-ASCII first
    // character counts when the character set calls it a letter or digit.
    i = GraphemeClusters::start(cs, line, i);
    b = static_cast<unsigned char>(line[i]);
    if (b < 0x80)
        return set.contains(b);
    return cs.isLetterOrDigit(cs.decode(line, i));
}

} // namespace

bool TCustomEditor::IsWordChar(QByteArrayView line, qsizetype i) const
{
    return classify(*charset_, wordChars(), line, i);
}

bool TCustomEditor::IsIdentChar(QByteArrayView line, qsizetype i) const
{
    return classify(*charset_, identChars(), line, i);
}

TBufferCoord TCustomEditor::NextWordPos(TBufferCoord p) const
{
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    const qsizetype length = text.size();
    // When CharIndex is at least the line's length, the move goes to the first word character of
    // the next line, or to its start. On the last line the position is returned unchanged.
    if (p.CharIndex >= length) {
        if (p.LineNumber >= lines_.Count())
            return p;
        const QByteArrayView next = lines_.LineView(p.LineNumber);
        for (qsizetype i = 0; i < next.size(); i = charset_->nextChar(next, i))
            if (IsWordChar(next, i))
                return {int(i) + 1, p.LineNumber + 1};
        return {1, p.LineNumber + 1};
    }
    qsizetype i = charset_->charStart(text, p.CharIndex - 1);
    // Otherwise the rest of the current word is skipped, then the non-word characters after it, so
    // the result is the start of the next word or the line end.
    if (IsWordChar(text, i))
        while (i < length && IsWordChar(text, i)) i = charset_->nextChar(text, i);
    while (i < length && !IsWordChar(text, i)) i = charset_->nextChar(text, i);
    return {int(i) + 1, p.LineNumber};
}

TBufferCoord TCustomEditor::PrevWordPos(TBufferCoord p) const
{
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    const qsizetype length = text.size();
    qsizetype i = qMin<qsizetype>(p.CharIndex, length + 1) - 1;
    auto endOfPreviousLine = [&]() -> TBufferCoord {
        if (p.LineNumber <= 1)
            return {1, 1};
        return {int(lines_.LineView(p.LineNumber - 2).size()) + 1, p.LineNumber - 1};
    };
    if (i <= 0)
        return endOfPreviousLine();
    while (i > 0 && !IsWordChar(text, charset_->prevChar(text, i))) i = charset_->prevChar(text, i);
    if (i == 0)
        return endOfPreviousLine();
    while (i > 0 && IsWordChar(text, charset_->prevChar(text, i))) i = charset_->prevChar(text, i);
    return {int(i) + 1, p.LineNumber};
}

TBufferCoord TCustomEditor::WordStart(TBufferCoord p) const
{
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    // A position past the line end is treated as the line end, so the scan starts from the last
    // character.
    qsizetype i = qMin<qsizetype>(qMax(p.CharIndex, 1) - 1, text.size());
    while (i > 0 && IsWordChar(text, charset_->prevChar(text, i))) i = charset_->prevChar(text, i);
    return {int(i) + 1, p.LineNumber};
}

TBufferCoord TCustomEditor::WordEnd(TBufferCoord p) const
{
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    qsizetype i = qMax(p.CharIndex, 1) - 1;
    // A position at or past the end of the text returns the end of the line.
    if (i >= text.size())
        return {int(text.size()) + 1, p.LineNumber};
    i = charset_->charStart(text, i);
    while (i < text.size() && IsWordChar(text, i)) i = charset_->nextChar(text, i);
    return {int(i) + 1, p.LineNumber};
}

QByteArray TCustomEditor::WordAtPosition(TBufferCoord p) const
{
    // Positions outside the buffer, or more than one past the line end, give an empty result.
    if (p.LineNumber < 1 || p.LineNumber > lines_.Count() || p.CharIndex < 1)
        return {};
    const QByteArrayView text = lines_.LineView(p.LineNumber - 1);
    if (p.CharIndex - 1 > text.size())
        return {};
    qsizetype start = charset_->charStart(text, p.CharIndex - 1);
    qsizetype end = start;
    while (end < text.size() && IsIdentChar(text, end)) end = charset_->nextChar(text, end);
    while (start > 0 && IsIdentChar(text, charset_->prevChar(text, start))) start = charset_->prevChar(text, start);
    return text.sliced(start, end - start).toByteArray();
}

// ---- options and modes -----------------------------------------------------------------------

void TCustomEditor::SetOptions(TEditorOptions options)
{
    if (options == options_)
        return;
    PaintLockGuard lock(*this);
    // The top row and the left column are re-clamped before options_ changes.
    SetTopRow(topRow_);
    SetLeftColumn(leftColumn_);
    const TEditorOptions changed = options ^ options_;
    options_ = options;
    // The caret is placed again under the new options, since line-end and scroll-width limits
    // depend on them.
    internalSetCaret(caret_);
    // With eoScrollPastEol set, both selection ends are clamped again under the new limits.
    if (HasOption(eoScrollPastEol)) {
        const TBufferCoord anchor = anchor_, end = end_;
        SetSelectionAnchor(anchor);
        SetSelectionEnd(end);
    }
    if (changed & eoShowSpecialChars)
        invalidateAll();
    if (changed & (eoDisableScrollArrows | eoHideShowScrollbars | eoScrollPastEof | eoScrollPastEol))
        updateScrollBars();
}

void TCustomEditor::SetTabWidth(int width)
{
    // The width is held to 1 through 256. A new width changes every expanded column, so the wrap
    // mapping is rebuilt.
    width = qBound(1, width, 256);
    if (width == tabWidth_)
        return;
    tabWidth_ = width;
    lines_.SetTabWidth(width);
    if (wrap_) wrap_->Reset();
    invalidateAll();
    updateScrollBars();
}

void TCustomEditor::SetInsertMode(bool insert)
{
    if (insert == insertMode_)
        return;
    insertMode_ = insert;
    // The caret shape depends on the insert mode, so the view redraws the caret at once, or at the
    // next unlock.
    caretPending_ = true;
    if (paintLock_ == 0 && view_) {
        caretPending_ = false;
        view_->caretChanged();
    }
    statusChanged(scInsertMode);
}

void TCustomEditor::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    statusChanged(scReadOnly);
}

void TCustomEditor::SetInsertCaret(TEditorCaretType type)
{
    insertCaret_ = type;
    if (view_) view_->caretChanged();
}

void TCustomEditor::SetOverwriteCaret(TEditorCaretType type)
{
    overwriteCaret_ = type;
    if (view_) view_->caretChanged();
}

TCustomEditor::CaretGeometry TCustomEditor::CaretRect(TEditorCaretType type, int w, int h)
{
    switch (type) {
    // The rectangles are relative to a cell of width w and height h, and all but the default leave
    // the bottom 2 units free. Example: with h = 16, the half block starts at 7 and is 7 high. The
    // vertical line is 2 wide and starts one unit to the left of the cell.
    case ctVerticalLine: return {-1, 0, 2, h - 2};
    case ctHorizontalLine: return {0, h - 2, w, 2};
    case ctHalfBlock: return {0, (h - 2) / 2, w, (h - 2) / 2};
    case ctBlock: return {0, 0, w, h - 2};
    }
    return {0, 0, w, h};
}

// ---- bookmarks --------------------------------------------------------------------------------

void TCustomEditor::SetBookMark(int number, int charIndex, int line)
{
    if (number < 0 || number > 9 || line < 1 || line > qMax(1, lines_.Count()))
        return;
    auto mark = std::make_unique<TEditorMark>();
    mark->Line = line;
    mark->Char = charIndex;
    mark->ImageIndex = number;
    mark->BookmarkNumber = number;
    mark->Visible = true;
    mark->InternalImage = !bookmarkImages_;
    TEditorMark* candidate = mark.get();
    // The mark is built before OnPlaceBookmark runs. If candidate is null afterwards, nothing
    // changes. The old mark with this number is cleared only after the callback, so a refused
    // placement leaves the old mark in place.
    if (OnPlaceBookmark)
        OnPlaceBookmark(this, candidate);
    if (!candidate)
        return;
    ClearBookMark(number);
    marks_.Add(std::move(mark));
}

void TCustomEditor::ClearBookMark(int number)
{
    TEditorMark* mark = marks_.Bookmark(number);
    if (!mark)
        return;
    // The callback runs before the mark is removed, so it still sees the mark.
    if (OnClearBookmark)
        OnClearBookmark(this, mark);
    marks_.Remove(mark);
}

void TCustomEditor::GotoBookMark(int number)
{
    TEditorMark* mark = marks_.Bookmark(number);
    // A mark on a line past the current end of the buffer is ignored.
    if (!mark || mark->Line > lines_.Count())
        return;
    PaintLockGuard lock(*this);
    SetCaretXY({mark->Char, mark->Line});
    // Jumping to a bookmark centres its line in the view.
    ensureCaretVisible(true);
}

bool TCustomEditor::GetBookMark(int number, int* charIndex, int* line) const
{
    const TEditorMark* mark = marks_.Bookmark(number);
    if (!mark)
        return false;
    if (charIndex) *charIndex = mark->Char;
    if (line) *line = mark->Line;
    return true;
}

// ---- brackets -----------------------------------------------------------------------------------

TBufferCoord TCustomEditor::GetMatchingBracket(TBufferCoord p) const
{
    static constexpr char Pairs[] = "()[]{}<>";
    const QByteArrayView start = lines_.LineView(p.LineNumber - 1);
    const qsizetype at = p.CharIndex - 1;
    if (p.LineNumber < 1 || at < 0 || at >= start.size())
        return {0, 0};
    const char bracket = start[at];
    const char* found = std::strchr(Pairs, bracket);
    if (!found || bracket == 0)
        return {0, 0};
    // Even indexes in Pairs are openers and odd ones closers, so the partner is the next or the
    // previous character. An opener searches forward and a closer searches backward.
    const qsizetype k = found - Pairs;
    const bool opening = k % 2 == 0;
    const char partner = Pairs[opening ? k + 1 : k - 1];
    // Brackets in strings and comments do not count. Each line's tokens are looked at
    // once, when the first bracket on it turns up, however many brackets it holds.
    int maskedLine = 0;
    std::vector<std::pair<int, int>> notCode;   // [start, end) byte ranges, in order
    // Ranges are computed once per line, when the first candidate bracket on that line turns up.
    auto isCode = [&](int line, qsizetype byte) {
        if (!highlighter_)
            return true;
        if (line != maskedLine) {
            maskedLine = line;
            notCode = nonCodeRanges(line);
        }
        auto it = std::upper_bound(notCode.begin(), notCode.end(), byte,
                                   [](qsizetype b, const std::pair<int, int>& r) { return b < r.first; });
        // upper_bound finds the first range that starts after byte. The range before it holds byte
        // only if byte lies before its end.
        return it == notCode.begin() || byte >= std::prev(it)->second;
    };
    // level counts unmatched brackets. Example: from the first '(' of "(a(b)c)", the inner '('
    // raises it to 2, its ')' lowers it to 1, and the last ')' lowers it to 0, so {7,1} is
    // returned.
    int level = 1;
    int line = p.LineNumber;
    qsizetype i = at;
    while (true) {
        const QByteArrayView text = lines_.LineView(line - 1);
        if (opening) {
            i = charset_->nextChar(text, i);
            // Empty lines are skipped forwards. Backwards, an empty line yields -1 and the loop
            // goes on to the line above.
            while (i >= text.size()) {
                if (++line > lines_.Count()) return {0, 0};
                i = 0;
                if (!lines_.LineView(line - 1).isEmpty()) break;
            }
        } else {
            i = charset_->prevChar(text, i);
            while (i < 0) {
                if (--line < 1) return {0, 0};
                i = lines_.LineView(line - 1).size() - 1;
                if (i >= 0) i = charset_->charStart(lines_.LineView(line - 1), i);
            }
        }
        const QByteArrayView current = lines_.LineView(line - 1);
        const char c = current[i];
        // Only the bracket itself and its partner change the level. Other bracket kinds are passed
        // over.
        if (c != bracket && c != partner)
            continue;
        if (!isCode(line, i))
            continue;
        if (c == bracket) {
            ++level;
        } else if (--level == 0) {
            return {int(i) + 1, line};
        }
    }
}

std::vector<std::pair<int, int>> TCustomEditor::nonCodeRanges(int line) const
{
    std::vector<std::pair<int, int>> ranges;
    if (!highlighter_ || line < 1 || line > lines_.Count())
        return ranges;
    const THighlighterAttributes* strings = highlighter_->DefaultAttribute(darString);
    const THighlighterAttributes* comments = highlighter_->DefaultAttribute(darComment);
    // The scan starts from the state saved for the end of the previous line while that state is
    // current, and otherwise from a cleared state.
    if (line == 1 || line - 2 >= scannedTo_) highlighter_->ClearScanState();
    else highlighter_->RestoreScanState(lines_.LineRange(line - 2));
    const QByteArrayView text = ScannedPart(lines_.LineView(line - 1));
    highlighter_->BeginLine(text, line - 1);
    while (!highlighter_->AtLineEnd()) {
        const int start = highlighter_->TokenStart();
        const THighlighterAttributes* attribute = highlighter_->TokenAttribute();
        highlighter_->Advance();
        // The last token runs to the end of the text handed to the highlighter.
        const int end = highlighter_->AtLineEnd() ? int(text.size()) : highlighter_->TokenStart();
        if (attribute && (attribute == strings || attribute == comments)) {
            // Touching string and comment tokens merge into one range, which keeps the list sorted
            // and disjoint for the binary search.
            if (!ranges.empty() && ranges.back().second == start) ranges.back().second = end;
            else ranges.emplace_back(start, end);
        }
    }
    return ranges;
}

// ---- word wrap ------------------------------------------------------------------------------------

void TCustomEditor::SetWordWrap(bool wrap)
{
    if (wrap == WordWrap())
        return;
    PaintLockGuard lock(*this);
    invalidateAll();
    if (wrap) {
        // Turning wrap on drops horizontal scrolling, and the new mapping may be built lazily
        // while idle.
        wrap_ = CreateWordWrapPlugin(*this);
        leftColumn_ = 1;
        reportPendingWork();
    } else {
        wrap_.reset();
    }
    updateScrollBars();
    // placeCaret and clampSelectionPoint limit positions differently with and without word wrap,
    // so caret and selection are placed again.
    if (HasOption(eoScrollPastEol)) {
        const TBufferCoord caret = caret_, anchor = anchor_, end = end_;
        internalSetCaret(caret);
        SetSelectionAnchor(anchor);
        SetSelectionEnd(end);
    }
    ensureCaretVisible(false);
}

// ---- editing entry points -----------------------------------------------------------------

int TCustomEditor::DisplayWidth(QByteArrayView text) const
{
    // Text that is all ASCII without tabs is one column per byte. Other text is walked and the
    // result capped at INT_MAX.
    if (IsAsciiWithoutTabs(text))
        return int(text.size());
    return int(qMin<qint64>(ColumnsUpTo(text, tabWidth_, utf8Set()).column, INT_MAX));
}

QByteArray TCustomEditor::TrimmedLine(QByteArrayView line) const
{
    if (!HasOption(eoTrimTrailingSpaces))
        return line.toByteArray();
    // Only spaces and tabs at the end are removed, and only when eoTrimTrailingSpaces is set.
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.first(end).toByteArray();
}

void TCustomEditor::SetLineTrimmed(int line, QByteArrayView text)
{
    // line is 1-based, and the buffer's Put takes a 0-based index.
    lines_.Put(line - 1, TrimmedLine(text));
}

void TCustomEditor::InsertText(QByteArrayView text, TSelectionMode mode)
{
    TEditorEditing(*this).replaceSelection(text, mode, false);
}

void TCustomEditor::SetSelectedText(QByteArrayView text)
{
    TEditorEditing(*this, TEditorEditing::Recording).setSelectedText(text);
}

void TCustomEditor::CopyToClipboard()
{
    TEditorEditing(*this).copyToClipboard();
}

void TCustomEditor::CutToClipboard()
{
    // Cutting and pasting do nothing on a read-only editor. Copying is always allowed.
    if (!readOnly_)
        TEditorEditing(*this, TEditorEditing::Recording).cutToClipboard();
}

void TCustomEditor::PasteFromClipboard()
{
    if (!readOnly_)
        TEditorEditing(*this, TEditorEditing::Recording).pasteFromClipboard();
}

bool TCustomEditor::CanPaste() const
{
    // Either plain text or the editor's own block format on the clipboard allows a paste.
    return !readOnly_ && (clipboard_->hasText() || clipboard_->hasBlock());
}

// ---- undo ------------------------------------------------------------------------------------

void TCustomEditor::Undo()
{
    TEditorUndoReplay(*this).undo();
    // The flag tells OnUndoRedo which direction ran: false after undo, true after redo.
    if (OnUndoRedo) OnUndoRedo(this, false);
}

void TCustomEditor::Redo()
{
    TEditorUndoReplay(*this).redo();
    if (OnUndoRedo) OnUndoRedo(this, true);
}

void TCustomEditor::ClearUndo()
{
    undoList_.Clear();
    redoList_.Clear();
    // Emptying the lists can change whether the text counts as modified, so modified_ is
    // recomputed from the undo list's saved point.
    updateModified();
}

void TCustomEditor::LockUndo()
{
    undoList_.Lock();
    redoList_.Lock();
}

void TCustomEditor::UnlockUndo()
{
    undoList_.Unlock();
    redoList_.Unlock();
}

void TCustomEditor::SetMaxUndo(int maximum)
{
    // Negative limits are ignored. Both lists get the same limit.
    if (maximum < 0)
        return;
    undoList_.SetMaxUndoActions(maximum);
    redoList_.SetMaxUndoActions(maximum);
}

void TCustomEditor::updateModified()
{
    // The modified flag is derived from the undo list alone: it is clear exactly when the list
    // stands at its saved point.
    const bool modified = !undoList_.IsAtSavedPoint();
    if (modified != modified_) {
        modified_ = modified;
        statusChanged(scModified);
    }
}

void TCustomEditor::SetModified(bool modified)
{
    if (modified == modified_)
        return;
    // A group break is added before the saved point is marked, so the first edit after a save
    // starts a new group.
    if (!modified) {
        if (HasOption(eoGroupUndo) && undoList_.CanUndo())
            undoList_.AddGroupBreak();
        undoList_.MarkSavedPoint();
    } else {
        // Setting the flag drops the saved point, so no undo returns the text to unmodified.
        undoList_.DropSavedPoint();
    }
    modified_ = modified;
    statusChanged(scModified);
}

void TCustomEditor::undoListAdded(TEditorUndoList* list)
{
    updateModified();
    // A new action on the undo list empties the redo list. This does not happen while redo is
    // adding entries back, or for a group break.
    if (list == &undoList_ && !redoing_ && undoList_.LastChangeReason() != urGroupBreak)
        redoList_.Clear();
    // OnChange fires only when the list's BlockCount() is zero.
    if (list->BlockCount() == 0 && OnChange)
        OnChange(this);
}

// ---- highlighter ---------------------------------------------------------------------------------

void TCustomEditor::SetHighlighter(TCustomHighlighter* highlighter)
{
    if (highlighter == highlighter_)
        return;
    highlighter_ = highlighter;
    // Every scan state of the old highlighter is void. The first slice is scanned at once and the
    // rest is handed to ScanAhead.
    scannedTo_ = 0;
    if (highlighter_ && lines_.Count() > 0) {
        scanOn(ScanSliceLines, false);
        reportPendingWork();
    }
    if (wrap_) wrap_->Reset();
    invalidateAll();
}


// ---- view support ---------------------------------------------------------------------------------

void TCustomEditor::SetCaretFromDisplay(DisplayCoord cell)
{
    PaintLockGuard lock(*this);
    internalSetCaret(DisplayToBufferPos(cell));
    // A click past the end of a wrapped row maps to the start of the next row. The flag keeps the
    // caret shown at the end of the clicked row instead. Example: clicking column 90 on a row 80
    // cells long puts the caret after cell 80 of that row.
    if (wrap_ && cell.Row >= 1 && cell.Row <= wrap_->RowCount() && cell.Column > wrap_->RowLength(cell.Row)
        && BufferToDisplayPos(caret_).Row != cell.Row) {
        caretAtRowEnd_ = true;
        caretPending_ = true;
    }
}

void TCustomEditor::DoOnPaintTransient(TTransientType type, bool lock)
{
    // An unlocked call raises the event only while no locked pair is open. A locked ttBefore tests
    // the count before raising it, and a locked ttAfter after lowering it, so only the outermost
    // pair raises.
    bool raise = transientLock_ == 0;
    if (lock) {
        if (type == ttBefore) {
            ++transientLock_;
        } else {
            transientLock_ = qMax(transientLock_ - 1, 0);
            raise = transientLock_ == 0;
        }
    }
    if (raise && OnPaintTransient)
        OnPaintTransient(this, type);
}
