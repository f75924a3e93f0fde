#include "encoding/TextReplacement.h"

#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"

#include <vector>

namespace {

// A program's replacement keeps the text it is given: trailing blanks are not trimmed as
// they are after typing. Restores the options when it goes.
class KeepBlanks {
public:
    explicit KeepBlanks(TCustomEditor& editor) : editor_(editor), saved_(editor.Options())
    {
        editor_.SetOptions(saved_ & ~TEditorOptions(eoTrimTrailingSpaces));
    }
    ~KeepBlanks() { editor_.SetOptions(saved_); }

private:
    TCustomEditor& editor_;
    TEditorOptions saved_;
};

struct Piece {
    qsizetype start;
    qsizetype length;
};

// The lines of text split at CR LF, CR and LF; a final break gives an empty last line.
std::vector<Piece> splitLines(QByteArrayView text)
{
    std::vector<Piece> pieces;
    const char* p = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        pieces.push_back({start, i - start});
        if (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    pieces.push_back({start, size - start});
    return pieces;
}

} // namespace

quint32 RunAsOneUndoStep(TCustomEditor& editor, const std::function<void()>& edit)
{
    TEditorUndoList& undo = editor.UndoList();
    if (undo.IsLocked()) {
        edit();
        return 0;
    }
    // Inside a block that is already open the records join it; a second marker pair
    // inside the first would be undone as a step of its own.
    if (undo.BlockCount() > 0) {
        edit();
        return undo.BlockChangeId();
    }
    PaintLockGuard lock(editor);
    editor.BeginUndoBlock();
    const TBufferCoord before = editor.CaretXY();
    undo.AddChange(urSpecial1Begin, before, before, {}, smNormal);
    try {
        edit();
    } catch (...) {
        const TBufferCoord after = editor.CaretXY();
        undo.AddChange(urSpecial1End, after, after, {}, smNormal);
        editor.EndUndoBlock();
        throw;
    }
    const TBufferCoord after = editor.CaretXY();
    undo.AddChange(urSpecial1End, after, after, {}, smNormal);
    const quint32 id = undo.PeekItem()->ChangeId;
    editor.EndUndoBlock();
    return id;
}

bool ReplaceAllText(TCustomEditor& editor, QByteArrayView text)
{
    const TEditorStringList& lines = editor.Lines();
    const int count = lines.Count();
    const std::vector<Piece> pieces = splitLines(text);
    const int newCount = int(pieces.size());
    auto piece = [&](int i) { return text.sliced(pieces[size_t(i)].start, pieces[size_t(i)].length); };

    PaintLockGuard lock(editor);
    const TBufferCoord caret = editor.CaretXY();
    if (count == 0) {
        if (text.isEmpty())
            return false;
        ReplaceRange(editor, {1, 1}, {1, 1}, text);
        editor.SetCaretXY({1, 1});
        return true;
    }
    int first = 0;
    while (first < count && first < newCount && lines.LineView(first) == piece(first)) ++first;
    if (first == count && first == newCount)
        return false;
    int lastOld = count - 1, lastNew = newCount - 1;
    while (lastOld >= first && lastNew >= first && lines.LineView(lastOld) == piece(lastNew)) {
        --lastOld;
        --lastNew;
    }
    // Lines only inserted or only removed: one equal neighbour joins both ranges, so that
    // the change is always "these lines become those".
    if (lastOld < first || lastNew < first) {
        if (first > 0) {
            --first;
        } else {
            ++lastOld;
            ++lastNew;
        }
    }
    const qsizetype from = pieces[size_t(first)].start;
    const qsizetype to = pieces[size_t(lastNew)].start + pieces[size_t(lastNew)].length;
    ReplaceRange(editor, {1, first + 1}, {int(lines.LineView(lastOld).size()) + 1, lastOld + 1},
                 text.sliced(from, to - from));
    const int line = qMin(caret.LineNumber, editor.LineCount());
    editor.SetCaretXY({qMin(caret.CharIndex, int(editor.Lines().LineView(line - 1).size()) + 1), line});
    return true;
}

void ReplaceRange(TCustomEditor& editor, TBufferCoord from, TBufferCoord to, QByteArrayView text)
{
    if (from == to && text.isEmpty())
        return;
    PaintLockGuard lock(editor);
    KeepBlanks keep(editor);
    const TSelectionMode mode = editor.SelectionMode();
    editor.SetSelectionMode(smNormal);
    editor.PlaceCaretAndSelection(to, from, to);
    RunAsOneUndoStep(editor, [&] { editor.SetSelectedText(text); });
    editor.SetSelectionMode(mode);
    editor.SetCaretXY(editor.CaretXY());
}

void ReplaceSelection(TCustomEditor& editor, QByteArrayView text, bool selectResult)
{
    PaintLockGuard lock(editor);
    KeepBlanks keep(editor);
    const TSelectionMode mode = editor.SelectionMode();
    const TBufferCoord anchor = editor.SelectionAnchor(), end = editor.SelectionEnd();
    const bool backwards = anchor > end;
    if (mode == smColumn) {
        // The block keeps its screen columns: its text may now take other byte counts.
        const DisplayCoord a = editor.BufferToDisplayPos(anchor), e = editor.BufferToDisplayPos(end);
        RunAsOneUndoStep(editor, [&] { editor.SetSelectedText(text); });
        if (selectResult) {
            const TBufferCoord newAnchor = editor.DisplayToBufferPos(a), newEnd = editor.DisplayToBufferPos(e);
            editor.PlaceCaretAndSelection(newEnd, newAnchor, newEnd);
        }
        return;
    }
    TBufferCoord start = editor.SelAvail() ? editor.SelectionStart() : editor.CaretXY();
    if (mode == smLine)
        start.CharIndex = 1;
    RunAsOneUndoStep(editor, [&] { editor.SetSelectedText(text); });
    if (!selectResult)
        return;
    const TBufferCoord after = editor.CaretXY();
    if (backwards) editor.PlaceCaretAndSelection(start, after, start);
    else editor.PlaceCaretAndSelection(after, start, after);
}
