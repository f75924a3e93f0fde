// Dropping text dragged from an editor's selection into the same or another editor.
#pragma once

#include "editor/EditorTypes.h"

class TCustomEditor;

// The text operation of drag and drop, free of any widget: the view decides the drop
// point and whether the drop moves or copies.
class TEditorDragDrop {
public:
    // Whether a drop at p would land inside the editor's own selection and so do
    // nothing. For a move the selection's start and finish count as inside, for a copy
    // they do not.
    static bool isInsideSelection(const TCustomEditor& editor, TBufferCoord p, bool move);

    // Drops the source's selected text at dropPoint of target under one paint lock;
    // returns false when nothing changed (read-only target, no selection in the source,
    // a drop inside the selection of the same editor).
    //
    // Within one editor a move deletes the selection first and corrects a drop point that
    // lies after it; the deletion, the insertion and the trimming of trailing blanks the
    // two leave behind are one undo block: a delete record and a drag-drop insert record.
    // Between editors the insertion is a plain insert record of the target, and a move
    // deletes the source's selection through the source's own undo list (a read-only
    // source is copied from instead). The drop point may lie beyond the line end; the
    // spaces that reach it belong to the recorded insertion. Afterwards the dropped text
    // is selected with the anchor at its end and the caret at the drop point.
    static bool dropText(TCustomEditor& target, TCustomEditor& source, TBufferCoord dropPoint, bool move);
};
