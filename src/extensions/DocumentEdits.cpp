/*
 * Makes scripted edits by selecting a range in the editor and replacing it through
 * SetSelectedText, so each edit enters the editor's own undo list. replace clamps and orders the
 * two positions and switches to normal selection mode around the edit, then gives the user's mode
 * back, while recorded puts group breaks around the change. The line operations turn a line index
 * into a position range with or without a line break, and keepingCaret restores the caret and
 * selection afterwards, clamped to the changed text.
 */
#include "extensions/DocumentEdits.h"

#include "editor/TCustomEditor.h"

int DocumentEdits::lineLength(int index) const
{
    return int(e_.Lines().LineView(index).size());
}

TBufferCoord DocumentEdits::clamp(TBufferCoord p) const
{
    // Within the text: a position in virtual space would make the insertion pad blanks.
    const int lines = qMax(e_.LineCount(), 1);
    // Lines clamp to 1..count (1 for an empty document) and columns to 1..length+1, e.g. {50, 2}
    // on a 10-character line becomes {11, 2}.
    p.LineNumber = qBound(1, p.LineNumber, lines);
    p.CharIndex = qBound(1, p.CharIndex, lineLength(p.LineNumber - 1) + 1);
    return p;
}

void DocumentEdits::replace(TBufferCoord from, TBufferCoord to, QByteArrayView text)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    const TSelectionMode mode = e_.SelectionMode();
    e_.SetSelectionMode(smNormal);
    // The selection covers exactly from..to with the caret at its end, so the text set next
    // replaces that range.
    e_.PlaceCaretAndSelection(to, from, to);
    recorded(text);
    e_.SetSelectionMode(mode);
}

void DocumentEdits::recorded(QByteArrayView text)
{
    // Breaks on both sides keep the change a step of its own; an empty list needs none
    // in front (a lone break would count as a change to undo).
    if (e_.UndoList().CanUndo())
        e_.UndoList().AddGroupBreak();
    e_.SetSelectedText(text);
    if (e_.UndoList().CanUndo())
        e_.UndoList().AddGroupBreak();
}

void DocumentEdits::replaceSelection(QByteArrayView text)
{
    recorded(text);
}

void DocumentEdits::replaceAll(QByteArrayView text)
{
    const int last = qMax(e_.LineCount(), 1);
    replace({1, 1}, {lineLength(last - 1) + 1, last}, text);
}

void DocumentEdits::keepingCaret(TBufferCoord from, TBufferCoord to, QByteArrayView text)
{
    const TBufferCoord caret = e_.CaretXY(), anchor = e_.SelectionAnchor(), end = e_.SelectionEnd();
    replace(from, to, text);
    // The saved positions may now lie past the text, so each is clamped again.
    e_.PlaceCaretAndSelection(clamp(caret), clamp(anchor), clamp(end));
}

void DocumentEdits::putLine(int index, QByteArrayView text)
{
    Q_ASSERT(index >= 0 && index < e_.LineCount());
    keepingCaret({1, index + 1}, {lineLength(index) + 1, index + 1}, text);
}

void DocumentEdits::insertLine(int index, QByteArrayView text)
{
    const int count = e_.LineCount();
    Q_ASSERT(index >= 0 && index <= count);
    if (count == 0)
        keepingCaret({1, 1}, {1, 1}, text);
    else if (index < count)
        keepingCaret({1, index + 1}, {1, index + 1}, text.toByteArray() + "\r\n");
    else
        keepingCaret({lineLength(count - 1) + 1, count}, {lineLength(count - 1) + 1, count}, "\r\n" + text.toByteArray());
}

void DocumentEdits::deleteLine(int index)
{
    const int count = e_.LineCount();
    Q_ASSERT(index >= 0 && index < count);
    if (count == 1)
        keepingCaret({1, 1}, {lineLength(0) + 1, 1}, {});
    else if (index < count - 1)
        keepingCaret({1, index + 1}, {1, index + 2}, {});
    else
        keepingCaret({lineLength(index - 1) + 1, index}, {lineLength(index) + 1, index + 1}, {});
}
