// The command processor of TCustomEditor and the execution of its view commands.
#include "editor/TCustomEditor.h"

#include "editor/GraphemeClusters.h"
#include "editor/PaintLockGuard.h"

#include "editor/EditorCommands.h"
#include "editor/TEditorEditing.h"

#include <climits>

// Adds a hook unless the handler is empty or the same pair of id and data is already registered,
// so one id may be registered several times with different data. Handlers are appended, so they
// run in the order they were registered.
void TCustomEditor::RegisterCommandHandler(THookedCommandEvent handler, void* handlerData, const void* handlerId)
{
    if (!handler)
        return;
    for (const HookedHandler& h : std::as_const(hookedHandlers_))
        if (h.id == handlerId && h.data == handlerData)
            return;
    hookedHandlers_.append({std::move(handler), handlerData, handlerId});
}

// Removes the entry whose id and data both match and stops there; registration refuses duplicate
// pairs, so at most one entry can match.
void TCustomEditor::UnregisterCommandHandler(const void* handlerId, void* handlerData)
{
    for (qsizetype i = 0; i < hookedHandlers_.size(); ++i)
        if (hookedHandlers_[i].id == handlerId && hookedHandlers_[i].data == handlerData) {
            hookedHandlers_.removeAt(i);
            return;
        }
}

namespace {
// Commands that reach for the end of the text or may need all of it.
bool NeedsWholeText(TEditorCommand c)
{
    // Any command at or above ecUserFirst counts as needing the whole text, since its handler may
    // touch any line.
    return c == ecEditorBottom || c == ecSelEditorBottom || c == ecSelectAll || c == ecMatchBracket ||
           c == ecClearAll || c == ecAutoCompletion || c >= ecUserFirst;
}
} // namespace

// The steps run in this order: finish a pending load if the command needs it, notify the process
// event, run the hooks with after false, execute a built-in command, run the hooks with after
// true, and notify OnCommandProcessed. A hook that sets handled turns the command into ecNone,
// which skips execution and the second hook pass and reaches OnCommandProcessed as ecNone.
void TCustomEditor::RunCommand(TEditorCommand command, char32_t ch, void* data)
{
    // While a file still loads, moves and edits act on the lines in; what reaches for the
    // end or may need all of the text reads the rest first.
    if (lines_.Loading() && NeedsWholeText(command))
        lines_.FinishLoad();
    if (command <= 1000) {
        if (OnProcessCommand) OnProcessCommand(this, command, ch, data);
    } else if (OnProcessUserCommand) {
        OnProcessUserCommand(this, command, ch, data);
    }
    // Captures command by reference, so a command marked handled in one pass changes what every
    // later step sees.
    auto runHooks = [&](bool after) {
        if (command == ecNone || hookedHandlers_.isEmpty())
            return;
        bool handled = false;
        const QList<HookedHandler> handlers = hookedHandlers_;   // a handler may unregister
        // Every handler in the copy runs even after one has set handled; they share the one flag,
        // so later handlers can see it. A handler registered during the loop first runs for the
        // next command.
        for (const HookedHandler& h : handlers)
            h.event(this, after, handled, command, ch, data, h.data);
        if (handled)
            command = ecNone;
    };
    runHooks(false);
    // Commands from ecUserFirst up have no built-in action and reach only the events and hooks.
    if (command != ecNone && command < ecUserFirst) {
        PaintLockGuard lock(*this);
        executeCommand(command, ch, data);
    }
    runHooks(true);
    if (OnCommandProcessed)
        OnCommandProcessed(this, command, ch, data);
}

void TCustomEditor::executeCommand(TEditorCommand command, char32_t ch, void* data)
{
    // Selecting commands lie in the range ecSelLeft..ecSelGotoXY, each ecSelection above its plain
    // counterpart; taking ecSelection off gives the plain movement, which then runs with extend
    // set, so ecSelLeft becomes ecLeft extending the selection.
    const bool extend = (command >= ecSelLeft && command <= ecSelGotoXY);
    const TEditorCommand base = extend ? TEditorCommand(command - ecSelection) : command;
    switch (base) {
    case ecLeft: moveHorizontally(-1, extend); return;
    case ecRight: moveHorizontally(1, extend); return;
    // A page sideways is the number of visible columns; moveHorizontally snaps the landing point
    // to a grapheme cluster boundary.
    case ecPageLeft: moveHorizontally(-visibleColumns_, extend); return;
    case ecPageRight: moveHorizontally(visibleColumns_, extend); return;
    case ecUp: moveVertically(-1, extend); return;
    case ecDown: moveVertically(1, extend); return;
    case ecPageUp: pageVertically(-1, extend); return;
    case ecPageDown: pageVertically(1, extend); return;
    case ecPageTop:
    case ecPageBottom: {
        // ecPageTop targets the top visible row, ecPageBottom the last visible row capped at the
        // last row: with topRow_ 10, 20 visible rows and 15 rows in all, qMin(29, 15) = 15. The
        // move is a row delta, so moveVertically keeps the column and extends the selection.
        int row = topRow_;
        if (base == ecPageBottom)
            row = qMin(topRow_ + qMax(visibleRows_, 1) - 1, qMax(RowCount(), 1));
        moveVertically(row - DisplayXY().Row, extend);
        return;
    }
    case ecEditorTop:
        MoveCaretExtending(caret_, {1, 1}, extend);
        return;
    case ecEditorBottom: {
        const int last = qMax(lines_.Count(), 1);
        MoveCaretExtending(caret_, {int(lines_.LineView(last - 1).size()) + 1, last}, extend);
        return;
    }
    case ecWordLeft:
        MoveCaretExtending(caret_, PrevWordPos(caret_), extend);
        return;
    case ecWordRight:
        MoveCaretExtending(caret_, NextWordPos(caret_), extend);
        return;
    case ecLineStart: moveLineStart(extend); return;
    case ecLineEnd: moveLineEnd(extend); return;
    case ecGotoXY:
        // Needs data to point to a TBufferCoord; without it the command does nothing.
        if (data)
            MoveCaretExtending(caret_, *static_cast<const TBufferCoord*>(data), extend);
        return;
    default:
        break;
    }

    switch (command) {
    case ecSelectAll: SelectAll(); return;
    case ecCopy: CopyToClipboard(); return;
    case ecScrollUp: scrollLine(-1); return;
    case ecScrollDown: scrollLine(1); return;
    case ecScrollLeft: SetLeftColumn(leftColumn_ - 1); return;
    case ecScrollRight: SetLeftColumn(leftColumn_ + 1); return;
    case ecInsertMode: SetInsertMode(true); return;
    case ecOverwriteMode: SetInsertMode(false); return;
    case ecToggleMode: SetInsertMode(!insertMode_); return;
    case ecNormalSelect: SetSelectionMode(smNormal); return;
    case ecColumnSelect: SetSelectionMode(smColumn); return;
    case ecLineSelect: SetSelectionMode(smLine); return;
    case ecMatchBracket: {
        const TBufferCoord match = GetMatchingBracket(caret_);
        // A line number of 0 or less means no matching bracket was found, and the caret stays.
        if (match.LineNumber > 0)
            internalSetCaret(match);
        return;
    }
    case ecContextHelp:
        if (OnContextHelp) OnContextHelp(this, WordAtCursor());
        return;
    case ecUndo:
        Undo();
        return;
    case ecRedo:
        Redo();
        return;
    default:
        break;
    }

    // Ten consecutive commands per kind; the offset from the first is the bookmark number 0 to 9.
    // Neither kind acts unless bookmarkKeys_ is set.
    if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        if (bookmarkKeys_) GotoBookMark(command - ecGotoMarker0);
        return;
    }
    if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        if (!bookmarkKeys_)
            return;
        const int number = command - ecSetMarker0;
        // The position comes from data when given, else from the caret.
        const TBufferCoord at = data ? *static_cast<const TBufferCoord*>(data) : caret_;
        int oldChar, oldLine;
        if (GetBookMark(number, &oldChar, &oldLine) && oldLine == at.LineNumber)
            ClearBookMark(number);
        else
            SetBookMark(number, at.CharIndex, at.LineNumber);
        return;
    }
    // Editing commands are the range ecDeleteLastChar..ecAutoCompletion and are ignored in a
    // read-only editor; Recording mode puts each into one undo block and trims its lines when it
    // ends.
    if (command >= ecDeleteLastChar && command <= ecAutoCompletion && !readOnly_)
        TEditorEditing(*this, TEditorEditing::Recording).execute(command, ch, data);
}

// Moves by a grapheme cluster or a page of columns, across line ends when scrolling past the end
// of line is off, and in word wrap between the two places a position at a row boundary can be
// shown.
void TCustomEditor::moveHorizontally(int delta, bool extend)
{
    const TBufferCoord before = caret_;
    const QByteArrayView text = lines_.LineView(caret_.LineNumber - 1);
    const int length = int(text.size());
    const bool pastEol = HasOption(eoScrollPastEol);

    // In word wrap a position at column 1 of a continuation row can be shown at the end of the
    // previous row instead; caretAtRowEnd_ picks that place. Left from such a position only
    // switches to it, without moving in the buffer, and sets caretPending_.
    if (wrap_ && delta == -1 && !caretAtRowEnd_ && before.CharIndex > 1 && BufferToDisplayPos(before).Column == 1) {
        caretAtRowEnd_ = true;   // show the caret at the end of the previous row
        caretPending_ = true;
        return;
    }
    // Right from the row-end display switches back to the start of the next row, at the same
    // buffer position.
    if (wrap_ && delta == 1 && caretAtRowEnd_) {
        caretAtRowEnd_ = false;
        caretPending_ = true;
        return;
    }

    TBufferCoord target = before;
    // Left at column 1 goes to one past the end of the previous line, right past the end goes to
    // column 1 of the next; on the first or last line the caret stays.
    if (!pastEol && delta == -1 && before.CharIndex == 1) {
        if (before.LineNumber > 1)
            target = {int(lines_.LineView(before.LineNumber - 2).size()) + 1, before.LineNumber - 1};
    } else if (!pastEol && delta == 1 && before.CharIndex > length) {
        if (before.LineNumber < lines_.Count())
            target = {1, before.LineNumber + 1};
    } else if (delta == 1 || delta == -1) {
        // One grapheme cluster at a time: a letter with its marks, a whole emoji sequence.
        const qsizetype at = before.CharIndex - 1;
        // Past the line end a step right adds one char index into virtual space and a step left
        // subtracts one; within the text the cluster functions return byte offsets, and adding 1
        // turns them into char indexes.
        if (delta == 1)
            target.CharIndex = at < length ? int(GraphemeClusters::next(*charset_, text, at)) + 1 : before.CharIndex + 1;
        else if (at > length)
            target.CharIndex = before.CharIndex - 1;
        else
            target.CharIndex = qMax(1, int(GraphemeClusters::previous(*charset_, text, at)) + 1);
    } else {
        // Larger steps move delta bytes and then leave any cluster they land inside: to its end
        // going right, to its start going left. With a cluster at bytes 4 to 7 and target index 7
        // (byte 6), right gives 4 + 4 + 1 = 9 and left gives 5.
        target.CharIndex = qMax(1, before.CharIndex + delta);
        if (target.CharIndex - 1 < length) {
            const GraphemeClusters::Cluster c = GraphemeClusters::at(*charset_, text, target.CharIndex - 1);
            if (c.start != target.CharIndex - 1)
                target.CharIndex = int(delta > 0 ? c.start + c.length : c.start) + 1;
        }
    }
    // Without scrolling past the end of line a move right stops one past the last byte: a page
    // right of 80 from index 3 on a 10-byte line gives 83, clamped to 11.
    if (delta > 0 && !pastEol && target.LineNumber == before.LineNumber)
        target.CharIndex = qMin(target.CharIndex, length + 1);
    MoveCaretExtending(before, target, extend);

    // A move right in word wrap that lands at column 1 of a continuation row of the caret's own
    // line is shown at the end of the previous row, so stepping right reaches each row end before
    // wrapping.
    if (wrap_ && delta > 0) {
        const DisplayCoord d = BufferToDisplayPos(caret_);
        if (d.Column == 1 && caret_.CharIndex > 1 && RowToLine(d.Row) == caret_.LineNumber
            && LineToRow(caret_.LineNumber) != d.Row) {
            caretAtRowEnd_ = true;
            caretPending_ = true;
        }
    }
}

// Moves by display rows, clamped to the first and last row; in word wrap a row can be part of a
// line.
void TCustomEditor::moveVertically(int delta, bool extend)
{
    const TBufferCoord before = caret_;
    const DisplayCoord d = DisplayXY();
    const int rows = qMax(RowCount(), 1);
    const int row = qBound(1, d.Row + delta, rows);
    int column = d.Column;
    // With eoKeepCaretX the remembered column is used, so passing short lines does not lose the
    // column the caret came from.
    if (row != d.Row && HasOption(eoKeepCaretX))
        column = lastCaretColumn_;
    const TBufferCoord target = DisplayToBufferPos({column, row});
    // The remembered column is saved and put back after the move, so a vertical move leaves it as
    // it was whatever MoveCaretExtending does to it.
    const int savedColumn = lastCaretColumn_;
    MoveCaretExtending(before, target, extend);
    if (wrap_ && row != d.Row) {
        const DisplayCoord landed = BufferToDisplayPos(caret_);
        // The caret lands on another row at column 1 when the target was the end of a wrapped row;
        // it is then shown at that row end.
        if (landed.Row != row && landed.Column == 1) {
            caretAtRowEnd_ = true;
            caretPending_ = true;
        }
    }
    lastCaretColumn_ = savedColumn;
}

void TCustomEditor::pageVertically(int direction, bool extend)
{
    // Rows per page: the visible rows, halved with eoHalfPageScroll, one fewer with
    // eoScrollByOneLess, at least 1. With 25 visible rows and both options, 25 / 2 - 1 = 11.
    int rows = visibleRows_;
    if (HasOption(eoHalfPageScroll)) rows /= 2;
    if (HasOption(eoScrollByOneLess)) rows -= 1;
    rows = qMax(rows, 1);
    // Scrolls the view first and moves the caret by the same rows, so the caret keeps its place on
    // screen where neither is clamped.
    SetTopRow(topRow_ + direction * rows);
    moveVertically(direction * rows, extend);
}

void TCustomEditor::moveLineStart(bool extend)
{
    const TBufferCoord before = caret_;
    TBufferCoord target{1, before.LineNumber};
    // In word wrap Home goes to the start of the caret's display row.
    if (wrap_) {
        target = DisplayToBufferPos({1, DisplayXY().Row});
    } else if (HasOption(eoEnhanceHomeKey)) {
        const QByteArrayView text = lines_.LineView(before.LineNumber - 1);
        qsizetype first = 0;
        while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
        const int firstChar = int(first) + 1;
        target.CharIndex = (before.CharIndex <= firstChar && before.CharIndex != 1) ? 1 : firstChar;
    }
    MoveCaretExtending(before, target, extend);
}

void TCustomEditor::moveLineEnd(bool extend)
{
    const TBufferCoord before = caret_;
    if (wrap_) {
        const int row = DisplayXY().Row;
        // In word wrap End goes after the last character of the caret's row, the length capped at
        // the visible columns; a row past the last counts as length 0.
        const int length = row <= RowCount() ? wrap_->RowLength(row) : 0;
        const int column = qMin(visibleColumns_, length) + 1;
        const TBufferCoord target = DisplayToBufferPos({column, row});
        MoveCaretExtending(before, target, extend);
        // When the end of a row maps to column 1 of the next row, the caret is shown at the row
        // end instead.
        if (BufferToDisplayPos(caret_).Row != row) {
            caretAtRowEnd_ = true;
            caretPending_ = true;
        }
        return;
    }
    MoveCaretExtending(before, {int(lines_.LineView(before.LineNumber - 1).size()) + 1, before.LineNumber}, extend);
}

void TCustomEditor::scrollLine(int delta)
{
    const int caretRow = DisplayXY().Row;
    // With the caret off screen the view is only brought back to the caret and does not scroll.
    if (caretRow < topRow_ || caretRow >= topRow_ + visibleRows_) {
        ensureCaretVisible(false);
        return;
    }
    // Otherwise the view scrolls one row and a caret that fell off moves back by the fewest rows:
    // with topRow_ 10, 20 rows and the caret on row 10, scrolling down makes the top 11 and moves
    // the caret down 1.
    SetTopRow(topRow_ + delta);
    const int lastVisible = topRow_ + qMax(visibleRows_, 1) - 1;
    int move = 0;
    if (caretRow < topRow_) move = topRow_ - caretRow;
    else if (caretRow > lastVisible) move = lastVisible - caretRow;
    if (move != 0)
        moveVertically(move, false);
    ensureCaretVisible(false);
}

// ---- keyboard input ----------------------------------------------------------------------

bool TCustomEditor::KeyDown(quint16 key, TShiftState shift)
{
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // A key set to zero by OnKeyDown or the keyboard handlers counts as consumed: it is reported
    // as swallowed and runs no command.
    if (key == 0)
        return true;
    kbdHandler_.executeKeyDown(this, key, shift);
    if (key == 0)
        return true;
    // keyInput_ maps the key and shift state to a command; Swallow tells the caller whether the
    // key was taken.
    const TKeyInputResult result = keyInput_.keyDown(key, shift);
    if (result.Command != ecNone)
        RunCommand(result.Command, result.Char, nullptr);
    return result.Swallow;
}

void TCustomEditor::KeyUp(quint16 key, TShiftState shift)
{
    kbdHandler_.executeKeyUp(this, key, shift);
}

bool TCustomEditor::KeyPress(char32_t ch)
{
    // The character's byte length in the editor's character set goes along; results other than
    // ecChar end here with their Swallow flag.
    const TKeyInputResult result = keyInput_.keyPress(ch, int(charset_->encode(ch).size()));
    if (result.Command != ecChar)
        return result.Swallow;
    char32_t c = result.Char;
    if (OnKeyPress) OnKeyPress(this, c);
    // As in KeyDown, a character set to zero by a handler is consumed.
    if (c == 0)
        return true;
    kbdHandler_.executeKeyPress(this, c);
    if (c == 0)
        return true;
    RunCommand(ecChar, c, nullptr);
    return true;
}

bool TCustomEditor::SystemKeyPress(char32_t ch)
{
    return keyInput_.systemKeyPress(ch).Swallow;
}

void TCustomEditor::ImeResult(const QString& composed)
{
    // Qt does not send the composed characters again, so nothing is counted off.
    const TKeyInputResult result = keyInput_.imeResult(charset_->fromUnicode(composed), false);
    // Only an ecImeStr result runs; the composed text goes as a pointer to a QString that lives
    // for the call.
    if (result.Command == ecImeStr) {
        QString text = composed;
        RunCommand(ecImeStr, 0, &text);
    }
}

void TCustomEditor::FocusChanged(bool gained)
{
    // Focus changes run as commands, so hooks and command events see them.
    RunCommand(gained ? ecGotFocus : ecLostFocus, 0, nullptr);
}
