// What the mouse does in one editor: caret, selection, auto-scroll, gutter clicks, drag and drop.
#include "editor/view/TEditorMouse.h"

#include "editor/PaintLockGuard.h"
#include "editor/TEditorDragDrop.h"
#include "editor/TEditorWordSelect.h"
#include "editor/view/TEditor.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Every button other than right and middle, including none, counts as left.
TMouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// Combines the modifier keys with the buttons still held into the one set the keyboard handler's
// mouse hooks take.
TShiftState shiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

} // namespace

TEditorMouse::TEditorMouse(TEditor& editor) : ed_(editor)
{
    // The timer drives auto-scroll while a selecting press or a drag over this editor has the
    // pointer outside the text area.
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, &ed_, [this] { scrollTimerTick(); });
}

void TEditorMouse::press(QMouseEvent* event)
{
    TCustomEditor& e = ed_.engine();
    const QPoint pos = event->position().toPoint();
    lastPos_ = pos;
    lastModifiers_ = event->modifiers();
    // The keyboard handler sees the press before the caret or selection changes.
    e.KbdHandler().executeMouseDown(&e, buttonOf(event->button()), shiftOf(event->modifiers(), event->buttons()),
                                    pos.x(), pos.y());
    const int gutter = ed_.GutterWidth();
    const DisplayCoord cell = ed_.PixelsToRowColumn(pos);

    // A right click only focuses the editor unless eoRightMouseMovesCursor is set. Even then, a
    // click inside the selection keeps both the caret and the selection.
    if (event->button() == Qt::RightButton) {
        ed_.setFocus(Qt::MouseFocusReason);
        if (!e.HasOption(eoRightMouseMovesCursor))
            return;
        if (e.SelAvail() && e.IsPointInSelection(e.DisplayToBufferPos(cell)))
            return;
        {
            PaintLockGuard lock(e);
            e.SetCaretFromDisplay(cell);
            e.SetSelectionAnchor(e.CaretXY());
        }
        if (pos.x() < gutter)
            gutterClick(Qt::RightButton, pos);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    // A left click inside a normal-mode selection, in the text area with drag-and-drop editing on,
    // leaves the caret alone because it may start a drag. release places the caret later if no
    // drag began.
    waitForDrag_ = e.SelAvail() && e.HasOption(eoDragDropEditing) && pos.x() >= gutter
                   && e.SelectionMode() == smNormal && e.IsPointInSelection(e.DisplayToBufferPos(cell));
    doubleClicked_ = false;
    if (!waitForDrag_) {
        PaintLockGuard lock(e);
        // A click ends a run of typing as a caret move does.
        if (e.HasOption(eoGroupUndo) && e.UndoList().CanUndo())
            e.UndoList().AddGroupBreak();
        e.SetCaretFromDisplay(cell);
        // With eoAltSetsColumnMode, Alt picks column mode and its absence picks normal mode. Line
        // mode is left as it is.
        if (e.HasOption(eoAltSetsColumnMode) && e.SelectionMode() != smLine)
            e.SetSelectionMode((event->modifiers() & Qt::AltModifier) ? smColumn : smNormal);
        // With Shift the selection extends from the existing anchor. Otherwise the anchor moves to
        // the caret and the selection becomes empty.
        if (event->modifiers() & Qt::ShiftModifier)
            e.SetSelectionEnd(e.CaretXY());
        else
            e.SetSelectionAnchor(e.CaretXY());
    }
    mouseDownPoint_ = pos;
    captured_ = true;
    ed_.setFocus(Qt::MouseFocusReason);
    gutterClick_ = pos.x() < gutter;
    gutterDragging_ = false;
    // move compares the current line with this one to tell a gutter drag across lines from a
    // click.
    pressLine_ = e.RowToLine(cell.Row);
}

void TEditorMouse::move(QMouseEvent* event)
{
    TCustomEditor& e = ed_.engine();
    const QPoint pos = event->position().toPoint();
    lastPos_ = pos;
    lastModifiers_ = event->modifiers();
    // With no capture or no left button held, only the cursor shape is updated.
    if (!captured_ || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(pos);
        return;
    }
    if (waitForDrag_) {
        const int distance = QApplication::startDragDistance();
        // Either axis can pass the threshold. With a distance of 10, moving 4 px right and 12 px
        // down starts the drag.
        if (qAbs(pos.x() - mouseDownPoint_.x()) >= distance || qAbs(pos.y() - mouseDownPoint_.y()) >= distance)
            startDrag();
        return;
    }
    computeScrollDeltas(pos);
    DisplayCoord cell = ed_.PixelsToRowColumn(pos);
    // Clamps the row to the last row, with 1 as the least, so pointing below the text selects to
    // the end.
    cell.Row = qMin(cell.Row, qMax(e.RowCount(), 1));
    const DisplayCoord caret = e.DisplayXY();
    // On an axis that is auto-scrolling, the caret keeps its coordinate and the timer moves it
    // instead.
    if (deltaX_ != 0) cell.Column = caret.Column;
    if (deltaY_ != 0) cell.Row = caret.Row;
    {
        PaintLockGuard lock(e);
        e.SetCaretFromDisplay(cell);
        e.SetSelectionEnd(e.CaretXY());
    }
    if (gutterClick_ && e.RowToLine(cell.Row) != pressLine_)
        gutterDragging_ = true;
}

void TEditorMouse::release(QMouseEvent* event)
{
    TCustomEditor& e = ed_.engine();
    const QPoint pos = event->position().toPoint();
    lastPos_ = pos;
    timer_.stop();
    deltaX_ = deltaY_ = 0;
    captured_ = false;
    // A press and release on different lines of the gutter is a drag, not a click.
    if (gutterClick_ && !gutterDragging_ && pos.x() < ed_.GutterWidth() && event->button() != Qt::RightButton)
        gutterClick(event->button(), pos);
    // A drag that never started acts as a plain click here. After a double click, the word
    // selection it made is kept.
    if (waitForDrag_ && !doubleClicked_ && event->button() == Qt::LeftButton) {
        PaintLockGuard lock(e);
        e.SetCaretFromDisplay(ed_.PixelsToRowColumn(pos));
        if (event->modifiers() & Qt::ShiftModifier)
            e.SetSelectionEnd(e.CaretXY());
        else
            e.SetSelectionAnchor(e.CaretXY());
    }
    waitForDrag_ = doubleClicked_ = gutterClick_ = gutterDragging_ = false;
    e.KbdHandler().executeMouseUp(&e, buttonOf(event->button()), shiftOf(event->modifiers(), event->buttons()),
                                  pos.x(), pos.y());
    updateCursor(pos);
}

void TEditorMouse::doubleClick(QMouseEvent* event)
{
    TCustomEditor& e = ed_.engine();
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || pos.x() < ed_.GutterWidth() || e.HasOption(eoNoSelection))
        return;
    // Clears the pending drag and the capture, so the release and any moves that follow do not
    // change the word selection.
    TEditorWordSelect::selectWordAtCaret(e);
    doubleClicked_ = true;
    waitForDrag_ = false;
    captured_ = false;
}

void TEditorMouse::computeScrollDeltas(QPoint pos)
{
    const QRect r = ed_.TextRect();
    const int cw = ed_.CharWidth(), lh = ed_.LineHeight();
    deltaX_ = deltaY_ = 0;
    // The delta grows by one per character width past the edge. With a character width of 8, a
    // pointer 20 px left of the text gives -(20/8 + 1) = -3, and the first pixel past the right
    // edge gives 1.
    if (pos.x() < r.left()) deltaX_ = -((r.left() - pos.x()) / cw + 1);
    else if (pos.x() >= r.left() + r.width()) deltaX_ = (pos.x() - r.left() - r.width()) / cw + 1;
    if (pos.y() < r.top()) deltaY_ = -((r.top() - pos.y()) / lh + 1);
    else if (pos.y() >= r.top() + r.height()) deltaY_ = (pos.y() - r.top() - r.height()) / lh + 1;
    // The timer runs only while the pointer is outside the text rectangle. A running timer is not
    // restarted, so its 100 ms rhythm is kept.
    if (deltaX_ != 0 || deltaY_ != 0) {
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
}

void TEditorMouse::scrollTimerTick()
{
    TCustomEditor& e = ed_.engine();
    const DisplayCoord before = e.DisplayXY();
    DisplayCoord cell = before;
    {
        PaintLockGuard lock(e);
        if (deltaX_ != 0) {
            e.SetLeftColumn(e.LeftColumn() + deltaX_);
            // After scrolling, the target column sits at the visible edge in the direction of the
            // scroll.
            cell.Column = e.LeftColumn() + (deltaX_ > 0 ? e.VisibleColumns() : 0);
        }
        if (deltaY_ != 0) {
            // Shift, from the last event or held now, scrolls a page per tick instead of a row.
            const bool shift = (lastModifiers_ | QGuiApplication::queryKeyboardModifiers()) & Qt::ShiftModifier;
            e.SetTopRow(e.TopRow() + (shift ? deltaY_ * e.VisibleRows() : deltaY_));
            cell.Row = e.TopRow() + (deltaY_ > 0 ? e.VisibleRows() - 1 : 0);
        }
        cell.Row = qBound(1, cell.Row, qMax(e.RowCount(), 1));
        // The caret moves only when the target cell changed. The selection is extended only during
        // a press, not during a drag over this editor, where the caret shows the drop point.
        if (cell != before) {
            e.SetCaretFromDisplay(cell);
            if (captured_) e.SetSelectionEnd(e.CaretXY());
        }
    }
    // Recomputed from the last pointer position, which move or dragMove may have changed since the
    // previous tick.
    computeScrollDeltas(lastPos_);
}

void TEditorMouse::gutterClick(Qt::MouseButton button, QPoint pos)
{
    TCustomEditor& e = ed_.engine();
    // Rows are 1-based from the top visible row. With a line height of 16, y = 40 and top row 10,
    // the row is 40/16 + 10 = 12.
    const int row = pos.y() / ed_.LineHeight() + e.TopRow();
    if (row < 1 || row > e.RowCount())
        return;
    const int line = e.RowToLine(row);
    TEditorMark* mark = nullptr;
    const int slotWidth = ed_.BookMarkOptions().Xoffset();
    // The x offset picks a mark slot on the line. With a slot width of 12, x = 30 gives slot 2,
    // the third mark if the line has one.
    if (slotWidth > 0 && pos.x() >= 0) {
        const QList<TEditorMark*> marks = e.Marks().MarksOnLine(line);
        const int slot = pos.x() / slotWidth;
        if (slot < marks.size()) mark = marks[slot];
    }
    // The handler is called even without a mark, and the mark is null in that case.
    if (ed_.OnGutterClick) ed_.OnGutterClick(&ed_, button, pos.x(), pos.y(), line, mark);
}

void TEditorMouse::updateCursor(QPoint pos)
{
    TCustomEditor& e = ed_.engine();
    const TBufferCoord p = e.DisplayToBufferPos(ed_.PixelsToRowColumn(pos));
    Qt::CursorShape cursor;
    if (pos.x() < ed_.GutterWidth())
        cursor = ed_.Gutter().Cursor();
    else if (e.HasOption(eoDragDropEditing) && !captured_ && e.IsPointInSelection(p))
        cursor = Qt::ArrowCursor;
    else
        cursor = ed_.TextCursor();
    // The editor's handler and then the keyboard handler may each change the shape before it is
    // applied.
    if (ed_.OnMouseCursor) ed_.OnMouseCursor(&ed_, p, cursor);
    e.KbdHandler().executeMouseCursor(&e, p, cursor);
    ed_.viewport()->setCursor(cursor);
}

// ---- drag and drop ---------------------------------------------------------------------------------

QMimeData* TEditorMouse::createDragData() const
{
    auto* data = new QMimeData;
    // The drag carries only the editor's drag token. The dropping editor resolves it back to the
    // source editor and works from that editor's selection.
    data->setData(TEditor::DragMimeType(), ed_.DragToken());
    return data;
}

void TEditorMouse::startDrag()
{
    waitForDrag_ = false;
    captured_ = false;
    auto* drag = new QDrag(ed_.viewport());
    drag->setMimeData(createDragData());
    // QDrag::exec blocks until the drag ends, with move as the default action. The auto-scroll
    // state is reset once it returns.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    timer_.stop();
    deltaX_ = deltaY_ = 0;
    draggingOverSelf_ = false;
}

TEditor* TEditorMouse::dragSource(const QMimeData* data) const
{
    // Only data carrying the editor drag format counts as an editor drag. FromDragToken decides
    // which editor, if any, the token names.
    if (!data || !data->hasFormat(TEditor::DragMimeType()))
        return nullptr;
    return TEditor::FromDragToken(data->data(TEditor::DragMimeType()));
}

DisplayCoord TEditorMouse::dropCell(QPoint pos, bool fromHere) const
{
    const TCustomEditor& e = ed_.engine();
    DisplayCoord cell = ed_.PixelsToRowColumn(pos, false);
    if (fromHere) {
        // When dragging within this editor, the drop cell is held to the visible area. A pointer
        // outside it scrolls through the timer while the caret stays at the edge.
        cell.Column = qBound(e.LeftColumn(), cell.Column, e.LeftColumn() + e.VisibleColumns());
        cell.Row = qBound(e.TopRow(), cell.Row, e.TopRow() + qMax(e.VisibleRows(), 1) - 1);
    }
    cell.Row = qBound(1, cell.Row, qMax(e.RowCount(), 1));
    return cell;
}

void TEditorMouse::dragEnter(QDragEnterEvent* event)
{
    dragMove(event);
}

void TEditorMouse::dragMove(QDragMoveEvent* event)
{
    TCustomEditor& e = ed_.engine();
    const QMimeData* data = event->mimeData();
    const QPoint pos = event->position().toPoint();
    if (TEditor* source = dragSource(data)) {
        // Refuses the drop when this editor is read-only or the source has no selection left to
        // drop.
        if (e.ReadOnly() || !source->engine().SelAvail()) {
            event->ignore();
            return;
        }
        const bool self = source == &ed_;
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Within one editor a drop moves by default and Ctrl makes it a copy. From another editor
        // it copies by default and Shift makes it a move.
        const bool move = self ? !(modifiers & Qt::ControlModifier) : bool(modifiers & Qt::ShiftModifier);
        event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
        if (self) {
            draggingOverSelf_ = true;
            lastPos_ = pos;
            lastModifiers_ = modifiers;
            computeScrollDeltas(pos);
        }
        // The caret follows the pointer to show where the text would land.
        e.SetCaretFromDisplay(dropCell(pos, self));
        return;
    }
    // URL drops are accepted, always as copies, only when eoDropFiles is set.
    if (data && data->hasUrls() && e.HasOption(eoDropFiles)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void TEditorMouse::dragLeave(QDragLeaveEvent*)
{
    timer_.stop();
    deltaX_ = deltaY_ = 0;
    // Leaving after a drag over this editor puts the caret back at the press point.
    if (draggingOverSelf_)
        ed_.engine().SetCaretFromDisplay(ed_.PixelsToRowColumn(mouseDownPoint_));
    draggingOverSelf_ = false;
}

void TEditorMouse::drop(QDropEvent* event)
{
    TCustomEditor& e = ed_.engine();
    timer_.stop();
    deltaX_ = deltaY_ = 0;
    draggingOverSelf_ = false;
    const QMimeData* data = event->mimeData();
    const QPoint pos = event->position().toPoint();
    if (TEditor* source = dragSource(data)) {
        const bool self = source == &ed_;
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const bool move = self ? !(modifiers & Qt::ControlModifier) : bool(modifiers & Qt::ShiftModifier);
        const TBufferCoord point = e.DisplayToBufferPos(dropCell(pos, self));
        // Hands this engine, the source engine, the buffer point and the move flag to dropText.
        TEditorDragDrop::dropText(e, source->engine(), point, move);
        event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
        ed_.setFocus(Qt::OtherFocusReason);
        return;
    }
    if (data && data->hasUrls() && e.HasOption(eoDropFiles)) {
        QStringList files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        event->setDropAction(Qt::CopyAction);
        event->accept();
        if (!files.isEmpty() && ed_.OnDropFiles) ed_.OnDropFiles(&ed_, pos.x(), pos.y(), files);
        return;
    }
    event->ignore();
}
