// Undoable rewrites of an editor's text: the whole document, or the selection, as one step.
#pragma once

#include "editor/EditorTypes.h"

#include <QByteArrayView>

#include <functional>

class TCustomEditor;

// Runs edit as one undo step: its records sit between a marker pair, so a single Undo
// takes all of them back and no neighbouring change (typing, a cut) is grouped with it.
// The pair is recorded even when edit records nothing, which makes a change of what the
// owner keeps beside the text (encoding, line-break style) an undoable step of its own.
// Inside an undo block that is already open, edit's records simply join that block.
// Returns the step's change id, or 0 when the undo list is locked.
quint32 RunAsOneUndoStep(TCustomEditor& editor, const std::function<void()>& edit);

// Makes the text equal to text, read as Text() is written (lines joined by line breaks,
// a final break meaning an empty last line), recorded for undo. Only the lines from the
// first to the last that differ are replaced, so unchanged lines keep their place and
// undo gives back every byte. Trailing blanks are kept whatever eoTrimTrailingSpaces
// says. The caret stays on its line (at most at the line's end). Returns false, changing
// and recording nothing, when the text is already equal.
bool ReplaceAllText(TCustomEditor& editor, QByteArrayView text);

// Replaces the text from..to (as a normal selection covers it) with text as one undo
// step, keeping trailing blanks; the caret ends after the new text and nothing is
// selected. The selection mode stays as it was. Replacing nothing by nothing records
// nothing.
void ReplaceRange(TCustomEditor& editor, TBufferCoord from, TBufferCoord to, QByteArrayView text);

// Replaces the selection (or inserts at the caret) with text, recorded for undo, keeping
// trailing blanks. With selectResult the new text ends up selected in the selection's
// direction: the selection is recomputed from where the text went in, since the
// replacement may be longer or shorter than what it replaced (in column mode the block
// keeps its display columns).
void ReplaceSelection(TCustomEditor& editor, QByteArrayView text, bool selectResult);
