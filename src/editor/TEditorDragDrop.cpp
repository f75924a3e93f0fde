// Dropping text dragged from an editor's selection into the same or another editor.
#include "editor/TEditorDragDrop.h"

#include "editor/EditorCommands.h"
#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"
#include "editor/TEditorEditing.h"

namespace {

// Stores the lines first..last without their trailing blanks and records each removal,
// as a recorded command does when it ends.
void trimRecorded(TCustomEditor& editor, int first, int last)
{
    if (!editor.HasOption(eoTrimTrailingSpaces))
        return;
    TEditorStringList& lines = editor.Lines();
    for (int n = qMax(first, 1); n <= qMin(last, lines.Count()); ++n) {
        const QByteArray text = lines.Get(n - 1);
        const QByteArray kept = editor.TrimmedLine(text);
        if (kept.size() == text.size())
            continue;
        lines.Put(n - 1, kept);
        editor.UndoList().AddChange(urSilentDeleteAfterCaret, {int(kept.size()) + 1, n},
                                    {int(text.size()) + 1, n}, text.mid(kept.size()), smNormal);
    }
}

} // namespace

bool TEditorDragDrop::isInsideSelection(const TCustomEditor& editor, TBufferCoord p, bool move)
{
    if (!editor.SelAvail())
        return false;
    const TBufferCoord s = editor.SelectionStart(), f = editor.SelectionFinish();
    return move ? (s <= p && p <= f) : (s < p && p < f);
}

bool TEditorDragDrop::dropText(TCustomEditor& target, TCustomEditor& source, TBufferCoord drop, bool move)
{
    if (target.ReadOnly() || !source.SelAvail())
        return false;
    const bool same = &target == &source;
    if (same && isInsideSelection(target, drop, move))
        return false;
    if (source.ReadOnly())
        move = false;

    PaintLockGuard lock(target);
    const QByteArray text = source.SelectedBytes();
    const TBufferCoord start = source.SelectionStart(), finish = source.SelectionFinish();
    const TEditorOptions options = target.Options();
    // The drop point may lie beyond the line end while the text goes in.
    if (!(options & eoScrollPastEol))
        target.SetOptions(options | eoScrollPastEol);

    target.BeginUndoBlock();
    int firstTouched = drop.LineNumber;
    if (same && move) {
        target.UndoList().AddChange(urDelete, target.SelectionAnchor(), target.SelectionEnd(), text, smNormal);
        TEditorEditing(target, TEditorEditing::Replay).deleteSelection(false);
        if (drop > finish) {
            if (drop.LineNumber == finish.LineNumber)
                drop.CharIndex = drop.CharIndex - finish.CharIndex + start.CharIndex;
            drop.LineNumber -= finish.LineNumber - start.LineNumber;
        }
        firstTouched = qMin(drop.LineNumber, start.LineNumber);
    } else if (move) {
        source.ClearSelection();
    }

    target.SetCaretXY(drop);
    const int linesBefore = target.LineCount();
    const TBufferCoord from =
        TEditorEditing(target, TEditorEditing::Replay).replaceSelection(text, smNormal, false);
    const TBufferCoord end = target.CaretXY();
    target.UndoList().AddChange(same ? urDragDropInsert : urInsert, from, end, {}, smNormal);
    // The joined line of a move may have moved down with the inserted lines.
    trimRecorded(target, firstTouched, qMax(end.LineNumber, start.LineNumber + target.LineCount() - linesBefore));
    target.EndUndoBlock();

    if (!(options & eoScrollPastEol))
        target.SetOptions(options);
    target.RunCommand(ecSelGotoXY, 0, &drop);
    return true;
}
