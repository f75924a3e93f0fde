/*
 * Replays undo and redo records between the editor's two undo lists. undo and redo wrap
 * replayStep, which moves one compound change. It sets the receiving list's block change id to the
 * top record's id, so every record added there shares that id. It then calls undoOne or redoOne
 * until the grouping rule or a marker pair ends the change. Each of those pops one record, edits
 * the text inside a ReplayFrame and pushes the inverse record onto the other list; group breaks
 * are moved by undo and redo themselves so that list order survives a round trip.
 */
#include "editor/TEditorUndoReplay.h"

#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "editor/TEditorEditing.h"

namespace {

// Runs one record's replay with the record's selection mode and virtual space allowed,
// restoring the editor's mode and options afterwards.
class ReplayFrame {
public:
    // The current selection mode and options are captured before being overridden, and the paint
    // lock taken here is released by the destructor, so nested frames stay balanced.
    ReplayFrame(TCustomEditor& editor, TSelectionMode mode, TSelectionMode& modeField, TEditorOptions& options)
        : editor_(editor), modeField_(modeField), options_(options), savedMode_(modeField), savedOptions_(options)
    {
        editor_.IncPaintLock();
        modeField_ = mode;
        options_ |= eoScrollPastEol;
    }
    // Mode and options are put back before the paint lock is released, so the repaint sees the
    // editor's own settings.
    ~ReplayFrame()
    {
        modeField_ = savedMode_;
        options_ = savedOptions_;
        editor_.DecPaintLock();
    }

private:
    TCustomEditor& editor_;
    TSelectionMode& modeField_;
    TEditorOptions& options_;
    TSelectionMode savedMode_;
    TEditorOptions savedOptions_;
};

} // namespace

bool TEditorUndoReplay::isEndMarker(UndoReason r)
{
    return r == urAutoCompleteEnd || r == urPasteEnd || r == urSpecial1End || r == urSpecial2End;
}

bool TEditorUndoReplay::isBeginMarker(UndoReason r)
{
    return r == urAutoCompleteBegin || r == urPasteBegin || r == urSpecial1Begin || r == urSpecial2Begin;
}

// Relies on each begin marker being numbered one below its end marker: urPasteEnd (13) pairs with
// urPasteBegin (12), and urPasteBegin with 13. Any reason that is not an end marker is treated as
// a begin marker.
UndoReason TEditorUndoReplay::partner(UndoReason r)
{
    return isEndMarker(r) ? UndoReason(r - 1) : UndoReason(r + 1);
}

// A shared id always continues the change. Otherwise, with eoGroupUndo, a record with the same
// reason as the one just replayed joins it too, except indents and unindents, which stay separate
// steps.
bool TEditorUndoReplay::groups(UndoReason undone, const TEditorUndoItem* next, quint32 id) const
{
    if (!next)
        return false;
    if (next->ChangeId == id)
        return true;
    return e_.HasOption(eoGroupUndo) && next->Reason == undone && undone != urIndent && undone != urUnindent;
}

// Selects StartPos..EndPos with the caret at the end, so that SelectedBytes and replaceSelection
// act on the record's range.
void TEditorUndoReplay::selectRange(const TEditorUndoItem& item)
{
    e_.internalSetCaret(item.EndPos);
    e_.anchor_ = item.StartPos;
    e_.end_ = item.EndPos;
}

void TEditorUndoReplay::replayStep(bool undoing)
{
    TEditorUndoList& from = undoing ? e_.undoList_ : e_.redoList_;
    TEditorUndoList& to = undoing ? e_.redoList_ : e_.undoList_;
    const TEditorUndoItem* top = from.PeekItem();
    if (!top)
        return;
    // A marker pair is read from its closing end: the end marker when undoing, the
    // begin marker when redoing.
    const auto opensBlock = undoing ? isEndMarker : isBeginMarker;
    const auto step = [&] { undoing ? undoOne() : redoOne(); };
    const UndoReason first = top->Reason;
    const quint32 id = top->ChangeId;
    // The receiving list's block change id is replaced by id, so every record added to it in this
    // step carries that id and replays back as one change. This includes records from blocks the
    // replay opens. The saved id is restored at the end.
    const quint32 savedBlock = to.BlockChangeId();
    to.SetBlockChangeId(id);
    bool& busy = undoing ? e_.undoing_ : e_.redoing_;
    busy = true;
    // Each pass replays the top record. last is read before the pop because the grouping test
    // compares the following record with the one just moved.
    while (true) {
        const UndoReason last = from.PeekItem()->Reason;
        step();
        const TEditorUndoItem* next = from.PeekItem();
        if (!next)
            break;
        // Inside a marker pair every record is replayed whatever its id or reason, and the loop
        // stops only when the partner marker is on top.
        if (opensBlock(first)) {
            if (next->Reason == partner(first))
                break;
            continue;
        }
        if (!groups(last, next, id))
            break;
    }
    // The partner marker is moved too, so the pair crosses to the other list whole; if the list
    // ran out first, nothing more is moved.
    if (opensBlock(first) && from.PeekItem() && from.PeekItem()->Reason == partner(first))
        step();
    busy = false;
    to.SetBlockChangeId(savedBlock);
}

void TEditorUndoReplay::undo()
{
    if (e_.readOnly_)
        return;
    e_.IncPaintLock();
    // A group break on top is moved first, so the step starts at the real change beneath it. redo
    // moves it back after its step: undo list [A, break] becomes redo [break, A], and redo
    // restores [A, break].
    if (e_.undoList_.LastChangeReason() == urGroupBreak)
        e_.redoList_.PushItem(*e_.undoList_.PopItem());
    replayStep(true);
    e_.updateModified();
    e_.DecPaintLock();
}

void TEditorUndoReplay::redo()
{
    if (e_.readOnly_ || !e_.redoList_.PeekItem())
        return;
    e_.IncPaintLock();
    replayStep(false);
    if (e_.redoList_.LastChangeReason() == urGroupBreak)
        e_.undoList_.PushItem(*e_.redoList_.PopItem());
    e_.updateModified();
    e_.DecPaintLock();
}

void TEditorUndoReplay::undoOne()
{
    // Callers step only while the undo list has a top record, so this pop is never empty.
    TEditorUndoItem item = *e_.undoList_.PopItem();
    TEditorUndoList& redo = e_.redoList_;
    TEditorEditing edit(e_, TEditorEditing::Replay);
    ReplayFrame frame(e_, item.SelectionMode, e_.selectionMode_, e_.options_);
    switch (item.Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert: {
        selectRange(item);
        // The redo record is made before the replacement, while the selection still covers the
        // inserted bytes, and it keeps them as its text.
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, e_.SelectedBytes(), item.SelectionMode);
        edit.replaceSelection(item.Text, item.SelectionMode, false);
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    }
    case urDelete:
    case urSilentDelete:
    case urDeleteAfterCaret:
    case urSilentDeleteAfterCaret:
    case urDeleteAll: {
        // Column blocks restore from their top-left corner, built from separate minima: start
        // (10,3) and end (4,5) give (4,3).
        TBufferCoord point = qMin(item.StartPos, item.EndPos);
        if (item.SelectionMode == smColumn)
            point = {qMin(item.StartPos.CharIndex, item.EndPos.CharIndex),
                     qMin(item.StartPos.LineNumber, item.EndPos.LineNumber)};
        const bool afterCaret = item.Reason == urDeleteAfterCaret || item.Reason == urSilentDeleteAfterCaret;
        // When the restore point lies below the last line, an empty line is appended so that the
        // point exists.
        if (afterCaret && point.LineNumber > e_.lines_.Count()) {
            e_.internalSetCaret({1, e_.lines_.Count()});
            e_.lines_.Add(QByteArray());
        }
        e_.internalSetCaret(point);
        e_.anchor_ = e_.end_ = e_.caret_;
        if (item.SelectionMode == smColumn) {
            e_.lines_.BeginUpdate();
            edit.insertText(item.Text, smColumn, false, &point);
            e_.lines_.EndUpdate();
        } else {
            edit.replaceSelection(item.Text, item.SelectionMode, false);
        }
        // A backspace-type delete leaves the caret after the restored text and an after-caret
        // delete leaves it at the start. Non-silent deletes reselect the restored text.
        e_.internalSetCaret(afterCaret ? item.StartPos : item.EndPos);
        if (item.Reason == urDelete || item.Reason == urDeleteAfterCaret || item.Reason == urDeleteAll) {
            e_.anchor_ = item.StartPos;
            e_.end_ = item.EndPos;
        } else {
            e_.anchor_ = e_.end_ = e_.caret_;
        }
        // Undoing a delete-all puts the caret and the selection end at the first position, while
        // the anchor stays at StartPos.
        if (item.Reason == urDeleteAll) {
            e_.internalSetCaret({1, 1});
            e_.end_ = {1, 1};
        }
        // The redo record carries no text, because redoOne reads the bytes to delete from the
        // selection.
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, {}, item.SelectionMode);
        e_.ensureCaretVisible(false);
        break;
    }
    case urLineBreak: {
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        TEditorStringList& lines = e_.lines_;
        // The redo record keeps the removed line as it was, indentation included.
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, lines.Get(item.EndPos.LineNumber - 1),
                       item.SelectionMode);
        lines.BeginUpdate();
        // Lines are 1-based in records and 0-based in the string list, hence the minus one.
        QByteArray text = lines.Get(item.StartPos.LineNumber - 1);
        // The blanks trimmed from the first half come back before the rejoined text.
        if (!item.Text.isEmpty() && item.StartPos.CharIndex - 1 > text.size())
            text += QByteArray(item.StartPos.CharIndex - 1 - text.size(), ' ');
        // Example: StartPos.CharIndex 9 with a 4-byte first half gives 4 padding blanks before
        // item.Text is appended.
        lines.Put(item.StartPos.LineNumber - 1, text + item.Text);
        // The second half is removed only if that line exists, and the marks are shifted to match
        // the removed line.
        if (item.EndPos.LineNumber <= lines.Count()) {
            lines.Delete(item.EndPos.LineNumber - 1);
            e_.marks_.ShiftLines(item.EndPos.LineNumber, -1, item.StartPos.LineNumber);
        }
        lines.EndUpdate();
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    }
    // Undoing an indent changes no text here; the record moves to redo and its range is
    // reselected.
    case urIndent:
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        selectRange(item);
        break;
    case urUnindent: {
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        // The removed blanks go back as a column block, one piece per line, at the block's left
        // column in column mode or at column 1 otherwise.
        const int column = item.SelectionMode == smColumn
                               ? qMin(item.StartPos.CharIndex, item.EndPos.CharIndex) : 1;
        const TBufferCoord at{column, item.StartPos.LineNumber};
        e_.lines_.BeginUpdate();
        edit.insertText(item.Text, smColumn, false, &at);
        e_.lines_.EndUpdate();
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = item.StartPos;
        e_.end_ = item.EndPos;
        break;
    }
    // The redo record takes the current caret, so redoing returns the caret there.
    case urCaret:
        redo.AddChange(item.Reason, e_.caret_, e_.caret_, {}, item.SelectionMode);
        e_.internalSetCaret(item.StartPos);
        break;
    case urSelection:
        redo.AddChange(item.Reason, e_.anchor_, e_.end_, {}, item.SelectionMode);
        e_.anchor_ = item.StartPos;
        e_.end_ = item.EndPos;
        break;
    case urWhiteSpaceAdd:
        selectRange(item);
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, e_.SelectedBytes(), item.SelectionMode);
        edit.replaceSelection(item.Text, item.SelectionMode, false);
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    default:
        // Markers and group breaks only move to the other list.
        redo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        break;
    }
}

void TEditorUndoReplay::redoOne()
{
    // Mirrors undoOne: each case pushes onto the undo list the record that undoOne would take
    // back.
    TEditorUndoItem item = *e_.redoList_.PopItem();
    TEditorUndoList& undo = e_.undoList_;
    TEditorEditing edit(e_, TEditorEditing::Replay);
    ReplayFrame frame(e_, item.SelectionMode, e_.selectionMode_, e_.options_);
    switch (item.Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert:
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        {
            // Insert mode is forced so the replay inserts rather than overwrites, and the user's
            // mode is restored right after.
            const bool insertMode = e_.insertMode_;
            e_.insertMode_ = true;
            edit.replaceSelection(item.Text, item.SelectionMode, false);
            e_.insertMode_ = insertMode;
        }
        e_.internalSetCaret(item.EndPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        // The undo record has no text, because with insert mode forced nothing was replaced.
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, {}, item.SelectionMode);
        // Only a drag-and-drop insert reselects what it inserted.
        if (item.Reason == urDragDropInsert) {
            e_.anchor_ = item.StartPos;
            e_.end_ = item.EndPos;
        }
        break;
    case urDelete:
    case urSilentDelete:
    case urDeleteAfterCaret:
    case urSilentDeleteAfterCaret: {
        selectRange(item);
        // The bytes are read before the deletion so that the undo record can restore them.
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, e_.SelectedBytes(), item.SelectionMode);
        edit.replaceSelection({}, item.SelectionMode, false);
        e_.internalSetCaret(item.SelectionMode == smColumn
                                ? TBufferCoord{qMin(item.StartPos.CharIndex, item.EndPos.CharIndex),
                                               qMin(item.StartPos.LineNumber, item.EndPos.LineNumber)}
                                : qMin(item.StartPos, item.EndPos));
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    }
    case urLineBreak: {
        // The line is split again exactly as it was: the part after StartPos leaves the
        // line and the recorded line (with its indentation) follows it.
        TEditorStringList& lines = e_.lines_;
        const int lineNo = item.StartPos.LineNumber;
        const QByteArray text = lines.Get(lineNo - 1);
        // at clamps a split point past the line end, such as one in virtual space, to the line
        // length.
        const qsizetype at = qMin<qsizetype>(item.StartPos.CharIndex - 1, text.size());
        lines.BeginUpdate();
        if (at < text.size())
            lines.Put(lineNo - 1, text.left(at));
        lines.Insert(lineNo, item.Text);
        e_.marks_.ShiftLines(lineNo + 1, 1, 1);
        lines.EndUpdate();
        // The undo record keeps the part moved off the line, which undoOne appends back when
        // joining.
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, text.mid(at), item.SelectionMode);
        // indent is the recorded line's length minus the moved part. Example: "foo(bar)" split at
        // CharIndex 5 moves "bar)"; a recorded line "    bar)" gives indent 4, so the caret lands
        // at column 5 of the new line.
        const int indent = int(item.Text.size() - (text.size() - at));
        e_.internalSetCaret({qMax(1, indent + 1), lineNo + 1});
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    }
    case urIndent:
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        selectRange(item);
        break;
    case urUnindent: {
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        // Piece k belongs to line StartPos.LineNumber + k. Empty pieces and lines past the end are
        // skipped, and each removal takes the piece's length at column.
        const QList<QByteArray> pieces = TEditorEditing::splitPieces(item.Text);
        const int column = item.SelectionMode == smColumn
                               ? qMin(item.StartPos.CharIndex, item.EndPos.CharIndex) : 1;
        e_.lines_.BeginUpdate();
        for (int k = 0; k < pieces.size(); ++k) {
            const int lineNo = item.StartPos.LineNumber + k;
            if (pieces[k].isEmpty() || lineNo > e_.lines_.Count())
                continue;
            QByteArray text = e_.lines_.Get(lineNo - 1);
            text.remove(column - 1, pieces[k].size());
            e_.lines_.Put(lineNo - 1, text);
        }
        e_.lines_.EndUpdate();
        if (item.SelectionMode == smColumn) {
            e_.anchor_ = item.StartPos;
            e_.end_ = item.EndPos;
        } else {
            // In normal mode the anchor moves back by the tab width and the end by the last
            // piece's length, neither below column 1: EndPos.CharIndex 12 with a 4-byte piece
            // gives 8.
            const TBufferCoord anchor{qMax(1, item.StartPos.CharIndex - e_.tabWidth_), item.StartPos.LineNumber};
            const TBufferCoord end{qMax(1, item.EndPos.CharIndex - int(pieces.back().size())), item.EndPos.LineNumber};
            e_.internalSetCaret(end);
            e_.anchor_ = anchor;
            e_.end_ = end;
        }
        break;
    }
    case urCaret:
        undo.AddChange(item.Reason, e_.caret_, e_.caret_, {}, item.SelectionMode);
        e_.internalSetCaret(item.StartPos);
        break;
    case urSelection:
        undo.AddChange(item.Reason, e_.anchor_, e_.end_, {}, item.SelectionMode);
        e_.anchor_ = item.StartPos;
        e_.end_ = item.EndPos;
        break;
    case urDeleteAll:
        break;
    case urWhiteSpaceAdd:
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, {}, item.SelectionMode);
        // The blanks go back where they were added: at the old line end.
        e_.internalSetCaret(item.StartPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        // The blanks are inserted as plain text whatever the record's selection mode.
        edit.replaceSelection(item.Text, smNormal, false);
        e_.internalSetCaret(item.EndPos);
        e_.anchor_ = e_.end_ = e_.caret_;
        break;
    default:
        undo.AddChange(item.Reason, item.StartPos, item.EndPos, item.Text, item.SelectionMode);
        break;
    }
}
