// What the mouse does in one editor: caret, selection, auto-scroll, gutter clicks, drag and drop.
#pragma once

#include "editor/EditorTypes.h"

#include <QPoint>
#include <QTimer>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class TEditor;

// A press inside the selection (normal mode, eoDragDropEditing) waits for the mouse to
// move the system drag distance before it drags the text; released without moving it
// places the caret there. A press elsewhere places the caret and starts a selection
// that follows the mouse; outside the text area the 100 ms timer scrolls by the
// distance beyond the edge (one cell per whole cell beyond it, plus one).
class TEditorMouse {
public:
    explicit TEditorMouse(TEditor& editor);

    void press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);
    void doubleClick(QMouseEvent* event);
    void dragEnter(QDragEnterEvent* event);
    void dragMove(QDragMoveEvent* event);
    void dragLeave(QDragLeaveEvent* event);
    void drop(QDropEvent* event);

    // Columns and rows the timer scrolls per tick; 0 while the mouse is inside.
    int scrollDeltaX() const { return deltaX_; }
    int scrollDeltaY() const { return deltaY_; }
    bool scrollTimerActive() const { return timer_.isActive(); }
    // One tick of the auto-scroll timer (the timer calls it every 100 ms).
    void scrollTimerTick();
    bool waitingForDrag() const { return waitForDrag_; }

    // The drag object of a text drag out of this editor (the widget starts it).
    QMimeData* createDragData() const;

private:
    void computeScrollDeltas(QPoint pos);
    void updateCursor(QPoint pos);
    void gutterClick(Qt::MouseButton button, QPoint pos);
    void startDrag();
    // Where text dragged over this editor would go: truncated to a cell, clamped to the
    // existing rows, and over the editor the drag came from, to the visible text.
    DisplayCoord dropCell(QPoint pos, bool fromHere) const;
    TEditor* dragSource(const QMimeData* data) const;

    TEditor& ed_;
    QTimer timer_;
    QPoint mouseDownPoint_;
    QPoint lastPos_;
    Qt::KeyboardModifiers lastModifiers_;
    int pressLine_ = 0;
    int deltaX_ = 0;
    int deltaY_ = 0;
    bool captured_ = false;
    bool waitForDrag_ = false;
    bool doubleClicked_ = false;
    bool gutterClick_ = false;
    bool gutterDragging_ = false;
    bool draggingOverSelf_ = false;
};
