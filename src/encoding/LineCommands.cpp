/*
 * Implements the whole-line commands through ReplaceRange, so each change is one undo step drawn
 * under a paint lock. Coordinates are 1-based character and line numbers, while the editor's line
 * list is read 0-based.
 */
#include "encoding/LineCommands.h"

#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"
#include "encoding/TextReplacement.h"

namespace {

// Byte length of the 1-based line, read through the 0-based LineView.
int lineLength(const TCustomEditor& editor, int line)
{
    return int(editor.Lines().LineView(line - 1).size());
}

} // namespace

void SelectLine(TCustomEditor& editor)
{
    const int y = editor.SelAvail() ? editor.SelectionStart().LineNumber : editor.CaretY();
    const TBufferCoord start{1, y};
    const TBufferCoord end = y < editor.LineCount() && editor.SelectionMode() != smColumn
                                 ? TBufferCoord{1, y + 1}
                                 : TBufferCoord{lineLength(editor, y) + 1, y};
    editor.PlaceCaretAndSelection(end, start, end);
}

void DuplicateLine(TCustomEditor& editor)
{
    if (editor.ReadOnly())
        return;
    PaintLockGuard lock(editor);
    const int count = editor.LineCount();
    const int y = qMin(editor.CaretY(), qMax(count, 1));
    const QByteArray line = editor.LineText(y);
    if (y < count) {
        // The copy goes in with its break at the start of the next line, which leaves the caret
        // after it.
        ReplaceRange(editor, {1, y + 1}, {1, y + 1}, line + "\r\n");
    } else {
        const TBufferCoord end{lineLength(editor, y) + 1, y};
        ReplaceRange(editor, end, end, "\r\n" + line + "\r\n");
    }
}

void DeleteLine(TCustomEditor& editor)
{
    if (editor.ReadOnly() || editor.LineCount() == 0)
        return;
    PaintLockGuard lock(editor);
    const int count = editor.LineCount();
    const bool selection = editor.SelAvail();
    const int first = qMin(selection ? editor.SelectionStart().LineNumber : editor.CaretY(), count);
    const int last = qMin(selection ? editor.SelectionFinish().LineNumber : editor.CaretY(), count);
    if (last < count) {
        ReplaceRange(editor, {1, first}, {1, last + 1}, {});
    } else if (first > 1) {
        // The last line has no break after it: the break before the first line goes.
        ReplaceRange(editor, {lineLength(editor, first - 1) + 1, first - 1}, {lineLength(editor, last) + 1, last}, {});
        editor.SetCaretXY({1, first - 1});
    } else {
        ReplaceRange(editor, {1, 1}, {lineLength(editor, last) + 1, last}, {});
    }
}
