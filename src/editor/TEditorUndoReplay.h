// Replays an editor's undo and redo records.
#pragma once

#include "editor/TEditorUndoList.h"

class TCustomEditor;

// Undo moves records from the undo list to the redo list, reversing each change; redo
// moves them back. One call replays one step: every record of the top change id, a
// marker pair with what lies between, or (with eoGroupUndo) a run of like changes.
class TEditorUndoReplay {
public:
    explicit TEditorUndoReplay(TCustomEditor& editor) : e_(editor) {}

    void undo();
    void redo();

private:
    // Replays one step from the undo list (or the redo list) onto the other.
    void replayStep(bool undoing);
    void undoOne();
    void redoOne();
    void selectRange(const TEditorUndoItem& item);
    static bool isEndMarker(UndoReason r);
    static bool isBeginMarker(UndoReason r);
    static UndoReason partner(UndoReason r);
    bool groups(UndoReason undone, const TEditorUndoItem* next, quint32 id) const;

    TCustomEditor& e_;
};
