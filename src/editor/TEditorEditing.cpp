/*
 * Runs the editing commands of a TCustomEditor directly on its lines, marks, caret, selection and
 * undo list: typing, line breaks, deletions, block indenting, tabs, case changes and the
 * clipboard. execute is the entry point; it holds a paint lock and a RecordingScope while one
 * command method runs. The command methods add undo records around the primitives deleteSelection,
 * insertText and replaceSelection, which change the buffer without recording, apart from column
 * insertions with recordColumn set. How stored lines are trimmed depends on mode_: Direct trims
 * each line as it is stored, Recording queues lines ending in blanks and trims them with a record
 * when the outermost RecordingScope ends, and any other mode stores lines as given. Nested scopes
 * are counted in recordingDepth_, so one command makes one undo block.
 */
#include "editor/TEditorEditing.h"

#include "core/NorvelError.h"
#include "editor/ClipboardText.h"
#include "editor/EditorCommands.h"
#include "editor/GraphemeClusters.h"
#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"

#include <climits>
#include <cstring>

namespace {

// Brackets one undo block.
class UndoBlock {
public:
    // Begins a block on construction and ends it on destruction, so the block closes on every way
    // out of the scope.
    explicit UndoBlock(TEditorUndoList& list) : list_(list) { list_.BeginBlock(); }
    ~UndoBlock() { list_.EndBlock(); }

private:
    TEditorUndoList& list_;
};

// One buffer update, so the editor repaints and collapses the selection once.
class BufferUpdate {
public:
    // The same pairing for BeginUpdate and EndUpdate of the lines.
    explicit BufferUpdate(TEditorStringList& lines) : lines_(lines) { lines_.BeginUpdate(); }
    ~BufferUpdate() { lines_.EndUpdate(); }

private:
    TEditorStringList& lines_;
};

// Only space and tab; leadingBlankBytes counts every byte up to 32.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool endsWithBlank(QByteArrayView text) { return !text.isEmpty() && isBlank(text.back()); }

// A count of zero or less gives an empty array, so callers can pass a gap that may be negative.
QByteArray spaces(qsizetype n) { return n > 0 ? QByteArray(n, ' ') : QByteArray(); }

} // namespace

// One recorded command: its records share an undo block, and its lines are trimmed
// (and the trimming recorded) when it ends.
class RecordingScope {
public:
    explicit RecordingScope(TEditorEditing& editing);
    ~RecordingScope();

private:
    TEditorEditing& editing_;
};

// ---- helpers ---------------------------------------------------------------------------

QList<QByteArray> TEditorEditing::splitPieces(QByteArrayView text)
{
    // Splits at CR, LF or CRLF; n breaks give n + 1 pieces, so a text without a break is one piece
    // and a trailing break gives an empty last piece: "a\r\nb\n" gives "a", "b" and "".
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        pieces.append(text.sliced(start, i - start).toByteArray());
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    pieces.append(text.sliced(start).toByteArray());
    return pieces;
}

// Blanks covering width columns; tabs only when wanted, eoTabsToSpaces is off and the width
// reaches a tab. With tabWidth 4, width 10 gives two tabs and two spaces, width 3 three spaces.
QByteArray TEditorEditing::blanksFor(int width, bool tabsWanted) const
{
    const int tabWidth = e_.tabWidth_;
    if (!tabsWanted || e_.HasOption(eoTabsToSpaces) || width < tabWidth)
        return spaces(width);
    return QByteArray(width / tabWidth, '\t') + spaces(width % tabWidth);
}

// Counts every byte up to 32, control bytes included, as a leading blank.
int TEditorEditing::leadingBlankBytes(QByteArrayView line)
{
    int n = 0;
    while (n < line.size() && static_cast<unsigned char>(line[n]) <= 32) ++n;
    return n;
}

// Zero without eoAutoIndent, so no indentation is carried over. A tab counts tabWidth columns when
// tabsCount is set, else one like any other blank.
int TEditorEditing::leadingBlankWidth(QByteArrayView line, bool tabsCount) const
{
    if (!e_.HasOption(eoAutoIndent))
        return 0;
    int width = 0;
    for (int i = 0; i < leadingBlankBytes(line); ++i)
        width += (line[i] == '\t' && tabsCount) ? e_.tabWidth_ : 1;
    return width;
}

// Line numbers are 1-based, the list is 0-based.
QByteArray TEditorEditing::line(int n) const
{
    return e_.lines_.Get(n - 1);
}

// Direct stores the trimmed text. Recording stores it as given and queues the line for finish when
// eoTrimTrailingSpaces is on and it ends in a space or tab; other modes only store it.
void TEditorEditing::putLine(int n, QByteArrayView text)
{
    if (mode_ == Direct) {
        e_.lines_.Put(n - 1, e_.TrimmedLine(text));
        return;
    }
    e_.lines_.Put(n - 1, text);
    if (mode_ == Recording && e_.HasOption(eoTrimTrailingSpaces) && endsWithBlank(text))
        pendingTrim_.push_back(n);
}

// The same rules as putLine, for an inserted line.
void TEditorEditing::insertLine(int n, QByteArrayView text)
{
    if (mode_ == Direct) {
        e_.lines_.Insert(n - 1, e_.TrimmedLine(text));
        return;
    }
    e_.lines_.Insert(n - 1, text);
    if (mode_ == Recording && e_.HasOption(eoTrimTrailingSpaces) && endsWithBlank(text))
        pendingTrim_.push_back(n);
}

void TEditorEditing::finish()
{
    // Each queued line is trimmed once, in ascending order; the swap leaves the queue empty for
    // the next command.
    std::vector<int> lines;
    lines.swap(pendingTrim_);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    TEditorStringList& buffer = e_.lines_;
    for (int n : lines) {
        // A queued number past the current end is skipped.
        if (n < 1 || n > buffer.Count())
            continue;
        const QByteArray text = line(n);
        const QByteArray kept = e_.TrimmedLine(text);
        if (kept.size() == text.size())
            continue;
        buffer.Put(n - 1, kept);
        // The removed blanks are recorded as a silent deletion after the caret, from the new line
        // end to the old one.
        e_.undoList_.AddChange(urSilentDeleteAfterCaret, {int(kept.size()) + 1, n}, {int(text.size()) + 1, n},
                               text.mid(kept.size()), smNormal);
        // A caret after the trimmed blanks keeps its display column, now in virtual space.
        const TBufferCoord caret = e_.caret_;
        // On "ab" with four spaces after it, trimmed to "ab", with the caret at 8: within is 6,
        // the column is the display width 6 plus 1 plus 1 = 8, and the caret goes to the char
        // index of column 8 in virtual space.
        if (caret.LineNumber == n && caret.CharIndex - 1 > kept.size()) {
            const qsizetype within = qMin<qsizetype>(caret.CharIndex - 1, text.size());
            const int column = e_.DisplayWidth(text.left(within)) + 1 + int(caret.CharIndex - 1 - within);
            // A collapsed selection stays collapsed at the moved caret; a selection is left as it
            // is.
            const bool collapsed = !e_.SelAvail();
            e_.internalSetCaret({e_.ColumnToCharIndex(n, column), n});
            if (collapsed)
                e_.anchor_ = e_.end_ = e_.caret_;
        }
    }
}

RecordingScope::RecordingScope(TEditorEditing& editing) : editing_(editing)
{
    // Only the outermost scope in Recording mode opens the undo block; nested scopes, such as the
    // one in typeBytes under execute, only count.
    if (editing_.mode_ == TEditorEditing::Recording && editing_.recordingDepth_++ == 0)
        editing_.e_.UndoList().BeginBlock();
}

RecordingScope::~RecordingScope()
{
    // The outermost scope trims the queued lines before closing the block, so the trim records
    // belong to the command's block.
    if (editing_.mode_ != TEditorEditing::Recording || --editing_.recordingDepth_ > 0)
        return;
    editing_.finish();
    editing_.e_.UndoList().EndBlock();
}

// ---- the primitives --------------------------------------------------------------------

void TEditorEditing::deleteSelection(bool trimJoined)
{
    // Removes the selection from the buffer without undo records, puts the caret where the
    // selection began and collapses the selection there; with nothing selected it does nothing.
    if (!e_.SelAvail())
        return;
    TEditorStringList& lines = e_.lines_;
    const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
    const CharacterSet& cs = *e_.charset_;
    TBufferCoord caret = s;
    switch (e_.selectionMode_) {
    case smNormal: {
        // The kept parts are clamped to the line lengths, so ends in virtual space add nothing:
        // "hello" from 3 and "world" to 2 join to "he" + "orld".
        const QByteArray first = line(s.LineNumber), last = line(f.LineNumber);
        const QByteArray joined = first.left(qMin<qsizetype>(s.CharIndex - 1, first.size()))
                                + last.mid(qMin<qsizetype>(f.CharIndex - 1, last.size()));
        // The joined line is queued for trimming only when trimJoined is set and scrolling past
        // the end of line is on.
        if (trimJoined && e_.HasOption(eoScrollPastEol))
            putLine(s.LineNumber, joined);
        else
            lines.Put(s.LineNumber - 1, joined);
        if (f.LineNumber > s.LineNumber) {
            // DeleteLines takes the 0-based index s.LineNumber, the line after the start line, and
            // removes up to and including the finish line; marks below move up as many lines.
            lines.DeleteLines(s.LineNumber, f.LineNumber - s.LineNumber);
            e_.marks_.ShiftLines(s.LineNumber + 1, -(f.LineNumber - s.LineNumber), s.LineNumber);
        }
        break;
    }
    case smLine: {
        const int count = f.LineNumber - s.LineNumber + 1;
        int removed = count;
        if (f.LineNumber >= lines.Count()) {
            // The block reaches the last line: one empty line stays.
            if (count > 1)
                lines.DeleteLines(s.LineNumber - 1, count - 1);
            lines.Put(s.LineNumber - 1, QByteArray());
            removed = count - 1;
        } else {
            lines.DeleteLines(s.LineNumber - 1, count);
        }
        if (removed > 0)
            e_.marks_.ShiftLines(s.LineNumber, -removed, s.LineNumber);
        caret = {1, s.LineNumber};
        break;
    }
    case smColumn: {
        // The columns come from the char indexes of anchor and end; bound moves an index inside a
        // cluster to its end and caps it at the line length, so a line shorter than left stays
        // unchanged.
        const int left = qMin(e_.anchor_.CharIndex, e_.end_.CharIndex);
        const int right = qMax(e_.anchor_.CharIndex, e_.end_.CharIndex);
        for (int n = s.LineNumber; n <= f.LineNumber; ++n) {
            QByteArray text = line(n);
            auto bound = [&](int ci) {
                qsizetype b = ci - 1;
                if (b < text.size()) {
                    const GraphemeClusters::Cluster cluster = GraphemeClusters::at(cs, text, b);
                    if (cluster.start != b) b = cluster.start + cluster.length;   // never half a cluster
                }
                return qMin(b, text.size());
            };
            const qsizetype a = bound(left), b = bound(right);
            if (b > a) {
                text.remove(a, b - a);
                putLine(n, text);
            }
        }
        // The caret goes to the left column of the first line.
        caret = {left, s.LineNumber};
        break;
    }
    }
    e_.internalSetCaret(caret);
    e_.anchor_ = e_.end_ = e_.caret_;
}

// Inserts text at at, or at the caret, in mode, and moves the caret after it; undo records come
// only in column mode with recordColumn. Returns where the inserted text begins in the line as
// stored.
TBufferCoord TEditorEditing::insertText(QByteArrayView text, TSelectionMode mode, bool recordColumn,
                                        const TBufferCoord* at)
{
    TEditorStringList& lines = e_.lines_;
    const CharacterSet& cs = *e_.charset_;
    const QList<QByteArray> pieces = splitPieces(text);
    const int n = int(pieces.size());
    // An empty buffer gets one line, so the caret line exists.
    if (lines.Count() == 0)
        lines.Add(QByteArray());
    const TBufferCoord c = at ? *at : e_.caret_;
    TBufferCoord caret = c;
    TBufferCoord insertedFrom = c;

    switch (mode) {
    case smNormal: {
        const QByteArray current = line(c.LineNumber);
        const qsizetype at = c.CharIndex - 1;
        // The returned start is clamped to the line end: spaces filling virtual space up to the
        // caret belong to the insertion. With "ab" and the caret at 5, the start is 3 and left is
        // "ab" plus two spaces.
        insertedFrom.CharIndex = int(qMin<qsizetype>(at, current.size())) + 1;
        QByteArray left = current.left(at);
        if (current.size() < at) left += spaces(at - current.size());
        const QByteArray right = current.mid(at);
        int lastLine = c.LineNumber;
        QByteArray composed;
        if (n == 1) {
            composed = left + pieces[0] + right;
            putLine(lastLine, composed);
            caret.CharIndex = int(left.size() + pieces[0].size()) + 1;
        } else {
            // More pieces open n - 1 lines after the caret line: it keeps left plus the first
            // piece, middle pieces take lines of their own, and the last piece gets right. "x|y"
            // with "1\n2\n3" gives "x1", "2" and "3y", the caret after "3". Marks below move down
            // n - 1 lines.
            lines.InsertLines(c.LineNumber, n - 1);
            putLine(c.LineNumber, left + pieces[0]);
            for (int k = 1; k < n - 1; ++k) putLine(c.LineNumber + k, pieces[k]);
            lastLine = c.LineNumber + n - 1;
            composed = pieces[n - 1] + right;
            putLine(lastLine, composed);
            caret.CharIndex = int(pieces[n - 1].size()) + 1;
            e_.marks_.ShiftLines(c.LineNumber + 1, n - 1, 1);
        }
        caret.LineNumber = lastLine;
        // Without a right part the caret stays after the composed text, even where
        // trimming took its trailing blanks away.
        if (right.isEmpty() && e_.HasOption(eoTrimTrailingSpaces))
            caret.CharIndex = e_.ColumnToCharIndex(lastLine, e_.DisplayWidth(composed.left(caret.CharIndex - 1)) + 1);
        break;
    }
    case smColumn: {
        // Every piece goes to the same char position of its line, moved past a character
        // it would split on that line.
        const int pos = c.CharIndex;
        int lastEnd = pos;
        // Each piece goes to the next line down; a line past the end is appended with pos - 1
        // spaces before the piece, and with recordColumn gets a line break and a paste record.
        for (int k = 0; k < n; ++k) {
            const int lineNo = c.LineNumber + k;
            const QByteArray& piece = pieces[k];
            if (lineNo > lines.Count()) {
                if (recordColumn) {
                    const int above = lineNo - 1;
                    e_.undoList_.AddChange(urLineBreak, {int(line(above).size()) + 1, above}, {1, lineNo}, {}, smNormal);
                }
                insertLine(lineNo, spaces(pos - 1) + piece);
                if (recordColumn && !piece.isEmpty())
                    e_.undoList_.AddChange(urPaste, {pos, lineNo}, {pos + int(piece.size()), lineNo}, {}, smColumn);
                lastEnd = pos + int(piece.size());
                continue;
            }
            QByteArray t = line(lineNo);
            // A position inside a cluster moves to its end, so the piece never splits it.
            qsizetype byte = pos - 1;
            if (byte < t.size()) {
                const GraphemeClusters::Cluster cluster = GraphemeClusters::at(cs, t, byte);
                if (cluster.start != byte) byte = cluster.start + cluster.length;
            }
            // Spaces that reach the position belong to the recorded insertion.
            const int from = int(qMin<qsizetype>(byte, t.size())) + 1;
            if (k == 0)
                insertedFrom = {from, lineNo};
            // An empty piece still sets lastEnd, so the caret ends after the column of the last
            // piece even when nothing went there.
            lastEnd = int(byte) + 1 + int(piece.size());
            if (piece.isEmpty())
                continue;   // nothing to insert: the line stays as it is
            // A line shorter than the position is padded with spaces first.
            if (t.size() < byte) t += spaces(byte - t.size());
            t.insert(byte, piece);
            putLine(lineNo, t);
            if (recordColumn)
                e_.undoList_.AddChange(urPaste, {from, lineNo}, {lastEnd, lineNo}, {}, smColumn);
        }
        caret = {lastEnd, c.LineNumber + n - 1};
        break;
    }
    case smLine: {
        // In line mode all pieces but the last become whole lines above the caret line, and the
        // last goes before the caret line's text, whatever the caret's column: "a\nb" on "foo"
        // gives "a" and "bfoo".
        if (n > 1) {
            lines.InsertLines(c.LineNumber - 1, n - 1);
            for (int k = 0; k < n - 1; ++k) putLine(c.LineNumber + k, pieces[k]);
            e_.marks_.ShiftLines(c.LineNumber, n - 1, 1);
        }
        const int lastLine = c.LineNumber + n - 1;
        putLine(lastLine, pieces[n - 1] + line(lastLine));
        caret = {int(pieces[n - 1].size()) + 1, lastLine};
        break;
    }
    }
    if (caret.LineNumber < 1)
        caret.LineNumber = 1;
    e_.internalSetCaret(caret);
    return insertedFrom;
}

// Deletes the selection and inserts text in one buffer update, adding no undo records of its own;
// the selection ends collapsed at the caret. Returns where the inserted text begins, or the caret
// after the deletion when text is empty.
TBufferCoord TEditorEditing::replaceSelection(QByteArrayView text, TSelectionMode mode, bool recordColumn)
{
    PaintLockGuard lock(e_);
    const QByteArray copy = text.toByteArray();   // text may point into the buffer
    TBufferCoord from = e_.caret_;
    {
        BufferUpdate update(e_.lines_);
        if (e_.SelAvail())
            deleteSelection(copy.isEmpty());
        from = e_.caret_;
        if (!copy.isEmpty())
            from = insertText(copy, mode, recordColumn);
    }
    e_.anchor_ = e_.end_ = e_.caret_;
    return from;
}

// Replaces the selection and records a deletion and an insertion in one recording scope, nested in
// the command's scope when there is one.
void TEditorEditing::setSelectedText(QByteArrayView text)
{
    PaintLockGuard lock(e_);
    const QByteArray copy = text.toByteArray();
    RecordingScope scope(*this);
    const TSelectionMode mode = e_.selectionMode_;
    if (e_.SelAvail())
        recordSelectionDeleted(urDelete);
    const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
    e_.anchor_ = s;
    e_.end_ = f;
    TBufferCoord start = replaceSelection(copy, mode, mode == smColumn);
    // A line-mode insertion equals the normal-mode insertion of the same text at column 1
    // of its line, and is recorded so: undoing it in line mode would take the caret line.
    if (mode == smLine)
        start.CharIndex = 1;
    // Column insertions are recorded line by line inside insertText; empty text has nothing to
    // record.
    if (mode != smColumn && !copy.isEmpty())
        e_.undoList_.AddChange(urInsert, start, e_.caret_, {}, smNormal);
}

void TEditorEditing::recordSelectionDeleted(UndoReason reason)
{
    // In normal mode an end in virtual space deletes from the line end: the record says
    // so, or undoing would put spaces there that were never deleted.
    auto clamp = [&](TBufferCoord p) {
        if (e_.selectionMode_ == smNormal)
            p.CharIndex = qMin(p.CharIndex, int(e_.lines_.LineView(p.LineNumber - 1).size()) + 1);
        return p;
    };
    // With a normal selection ending at 7 on the 3-byte line "abc", the record ends at 4.
    e_.undoList_.AddChange(reason, clamp(e_.anchor_), clamp(e_.end_), e_.SelectedBytes(), e_.selectionMode_);
}

// Records the selection and deletes it with an empty replacement, so the joined line goes through
// putLine and its trimming.
void TEditorEditing::deleteSelectionRecorded(UndoReason reason)
{
    RecordingScope scope(*this);
    recordSelectionDeleted(reason);
    replaceSelection({}, smNormal, false);
}

// ---- commands --------------------------------------------------------------------------

void TEditorEditing::execute(TEditorCommand command, char32_t ch, void* data)
{
    // The paint lock and the recording scope span the whole command, so each command makes one
    // undo block and its lines are trimmed once at the end.
    PaintLockGuard lock(e_);
    RecordingScope scope(*this);
    switch (command) {
    case ecChar: typeChar(ch); break;
    case ecLineBreak: lineBreak(true); break;
    case ecInsertLine: lineBreak(false); break;
    case ecDeleteLastChar: deleteLastChar(); break;
    case ecDeleteChar: deleteChar(); break;
    case ecDeleteWord: deleteWordOrEol(true); break;
    case ecDeleteEOL: deleteWordOrEol(false); break;
    case ecDeleteLastWord: deleteLastWordOrBol(true); break;
    case ecDeleteBOL: deleteLastWordOrBol(false); break;
    case ecDeleteLine: deleteLine(); break;
    case ecClearAll: clearAll(); break;
    case ecImeStr:
        // Needs data to point to a QString, converted to the editor's character set.
        if (data) imeString(e_.charset_->fromUnicode(*static_cast<const QString*>(data)));
        break;
    case ecCut: cutToClipboard(); break;
    case ecPaste: pasteFromClipboard(); break;
    case ecBlockIndent: blockIndent(); break;
    case ecBlockUnindent: blockUnindent(); break;
    case ecTab: tab(); break;
    case ecShiftTab: shiftTab(); break;
    case ecUpperCase:
    case ecLowerCase:
    case ecToggleCase:
    case ecTitleCase:
    case ecUpperCaseBlock:
    case ecLowerCaseBlock:
    case ecToggleCaseBlock:
        caseCommand(command);
        break;
    default:
        break;   // ecString, ecAutoCompletion: named, with no built-in action
    }
}

void TEditorEditing::typeChar(char32_t ch)
{
    // Control characters below 32 and DEL are not typed.
    if (ch < 32 || ch == 127)
        return;
    typeBytes(e_.charset_->encode(ch));
}

void TEditorEditing::typeBytes(const QByteArray& bytes)
{
    TEditorUndoList& undo = e_.undoList_;
    // A selection is replaced by the typed bytes and recorded like setSelectedText: a deletion
    // and, outside column mode, an insertion, from column 1 in line mode.
    if (e_.SelAvail()) {
        RecordingScope scope(*this);
        const TSelectionMode mode = e_.selectionMode_;
        recordSelectionDeleted(urDelete);
        TBufferCoord start = replaceSelection(bytes, mode, mode == smColumn);
        if (mode == smLine) start.CharIndex = 1;
        if (mode != smColumn)
            undo.AddChange(urInsert, start, e_.caret_, {}, smNormal);
        e_.ensureCaretVisible(false);
        return;
    }
    if (e_.lines_.Count() == 0)
        e_.lines_.Add(QByteArray());
    const TBufferCoord c = e_.caret_;
    // The line is read in place and the new one composed in one copy: typing into a line
    // of megabytes copies it once.
    const QByteArrayView current = e_.lines_.LineView(c.LineNumber - 1);
    const CharacterSet& cs = *e_.charset_;
    const bool insert = e_.insertMode_;
    // MaxScrollWidth bounds virtual space only: typing within or at the end of a line
    // longer than that works.
    if (insert && !e_.wrap_ && !e_.HasOption(eoAutoSizeMaxScrollWidth) && c.CharIndex > e_.maxScrollWidth_
        && c.CharIndex > current.size() + 1)
        return;

    // Fill the gap between the line end and a caret in virtual space.
    TBufferCoord at = c;
    QByteArray fill;
    const int lineLength = int(current.size());
    // A caret in virtual space is reached with blanks first: an empty line gets tabs and spaces up
    // to the caret's display column, any other line spaces. On "ab" with the caret at 6, three
    // spaces go in and the bytes land at 6; on an empty line at column 9 with tabWidth 4 and tabs
    // allowed, two tabs go in and the bytes land at 3.
    if (c.CharIndex - 1 > lineLength) {
        const int width = c.CharIndex - 1 - lineLength;
        fill = current.isEmpty() ? blanksFor(e_.CharIndexToColumn(c.LineNumber, c.CharIndex) - 1, true) : spaces(width);
        at.CharIndex = lineLength + int(fill.size()) + 1;
    }
    const qsizetype pos = at.CharIndex - 1;
    QByteArray text;
    QByteArray replaced;
    // Insert mode composes the new line in one reserved buffer.
    if (insert) {
        text.reserve(current.size() + fill.size() + bytes.size());
        text.append(current.first(qMin<qsizetype>(pos, current.size())));
        text.append(fill);
        text.append(bytes);
        if (pos < current.size()) text.append(current.sliced(pos));
    } else {
        text = current.toByteArray() + fill;
        // Each typed character replaces one character as the reader sees it.
        qsizetype endOfReplaced = pos;
        // Each cluster of the typed bytes consumes one cluster of the line from the caret on; at
        // the line end nothing more is consumed and the rest is appended. One letter typed over a
        // cluster of three bytes replaces all three.
        for (GraphemeClusters::Walker typed(cs, bytes); !typed.atEnd() && endOfReplaced < text.size(); typed.advance())
            endOfReplaced = GraphemeClusters::next(cs, text, endOfReplaced);
        replaced = text.mid(pos, endOfReplaced - pos);
        text.replace(pos, endOfReplaced - pos, bytes);
    }
    putLine(c.LineNumber, text);
    const TBufferCoord caret{int(pos + bytes.size()) + 1, c.LineNumber};

    if (!replaced.isEmpty()) {
        // Overwriting is a deletion and an insertion in one step, so that redo removes
        // the overwritten characters again.
        UndoBlock block(undo);
        undo.AddChange(urSilentDeleteAfterCaret, at, {at.CharIndex + int(replaced.size()), c.LineNumber}, replaced,
                       smNormal);
        undo.AddChange(urInsert, at, {int(pos + bytes.size()) + 1, c.LineNumber}, {}, smNormal);
    } else {
        // A fill and the character are one insertion.
        const TBufferCoord start = fill.isEmpty() ? c : TBufferCoord{lineLength + 1, c.LineNumber};
        undo.AddChange(urInsert, start, {int(pos + bytes.size()) + 1, c.LineNumber}, {}, smNormal);
    }
    e_.internalSetCaret(caret);
    e_.anchor_ = e_.end_ = e_.caret_;
}

void TEditorEditing::imeString(const QByteArray& bytes)
{
    // A composed string arrives in one piece; it is typed like a character.
    QByteArray clean = bytes;
    // Line breaks become spaces, so a composition stays on one line; an empty result types
    // nothing.
    clean.replace('\r', ' ').replace('\n', ' ');
    if (!clean.isEmpty())
        typeBytes(clean);
}

// Splits the caret line, by four cases: an empty line, a caret at or past the end, a caret at
// column 1, a caret inside. With moveCaret false, as for ecInsertLine, the caret stays where it
// was.
void TEditorEditing::lineBreak(bool moveCaret)
{
    TEditorStringList& lines = e_.lines_;
    TEditorUndoList& undo = e_.undoList_;
    RecordingScope scope(*this);
    // A selection is deleted first, recorded in the same scope.
    if (e_.SelAvail())
        deleteSelectionRecorded(urDelete);
    BufferUpdate update(lines);
    if (lines.Count() == 0)
        lines.Add(QByteArray());
    const TBufferCoord c = e_.caret_;
    const QByteArray text = line(c.LineNumber);
    TBufferCoord caret = c;
    // On an empty line an empty line goes in above and the caret goes down. With eoAutoIndent it
    // takes the indent width of the nearest non-empty line above, but only as virtual space when
    // scrolling past the end of line is on; otherwise column 1.
    if (text.isEmpty()) {
        lines.Insert(c.LineNumber - 1, QByteArray());
        e_.marks_.ShiftLines(c.LineNumber, 1, 1);
        undo.AddChange(urLineBreak, {1, c.LineNumber}, {1, c.LineNumber + 1}, {}, smNormal);
        if (moveCaret) {
            int indent = 0;
            for (int n = c.LineNumber - 1; n >= 1 && e_.HasOption(eoAutoIndent); --n) {
                const QByteArrayView above = lines.LineView(n - 1);
                if (!above.isEmpty()) {
                    indent = leadingBlankWidth(above, true);
                    break;
                }
            }
            caret = {e_.HasOption(eoScrollPastEol) ? indent + 1 : 1, c.LineNumber + 1};
        }
    } else if (c.CharIndex - 1 >= text.size()) {
        // At or past the end, the new line after gets a copy of the line's leading blanks with
        // eoAutoIndent, and the caret goes after their display width.
        QByteArray indent;
        if (moveCaret && e_.HasOption(eoAutoIndent))
            indent = text.left(leadingBlankBytes(text));
        insertLine(c.LineNumber + 1, indent);
        e_.marks_.ShiftLines(c.LineNumber + 1, 1, 1);
        undo.AddChange(urLineBreak, c, {1, c.LineNumber + 1}, {}, smNormal);
        if (moveCaret)
            caret = {e_.ColumnToCharIndex(c.LineNumber + 1, e_.DisplayWidth(indent) + 1), c.LineNumber + 1};
    } else if (c.CharIndex == 1) {
        // At column 1 an empty line goes in above, and the record carries the line's text.
        lines.Insert(c.LineNumber - 1, QByteArray());
        e_.marks_.ShiftLines(c.LineNumber, 1, 1);
        undo.AddChange(urLineBreak, {1, c.LineNumber}, {1, c.LineNumber + 1}, text, smNormal);
        if (moveCaret)
            caret = {1, c.LineNumber + 1};
    } else {
        // Inside a line the right part moves down, indented as wide as the left part's leading
        // blanks (none without eoAutoIndent): with tabWidth 8, "    foo|bar" gives "    foo" and "
        // bar", the caret at 5.
        const QByteArray left = text.left(c.CharIndex - 1), right = text.mid(c.CharIndex - 1);
        const QByteArray blanks = blanksFor(leadingBlankWidth(left, true), true);
        putLine(c.LineNumber, left);
        insertLine(c.LineNumber + 1, blanks + right);
        e_.marks_.ShiftLines(c.LineNumber + 1, 1, 1);
        undo.AddChange(urLineBreak, c, {1, c.LineNumber + 1}, right, smNormal);
        if (moveCaret)
            caret = {int(blanks.size()) + 1, c.LineNumber + 1};
    }
    e_.internalSetCaret(caret);
    e_.anchor_ = e_.end_ = e_.caret_;
    e_.ensureCaretVisible(false);
}

void TEditorEditing::deleteLastChar()
{
    if (e_.SelAvail()) {
        // With a selection, Backspace deletes it; the reason depends on whether the end lies
        // before the anchor.
        deleteSelectionRecorded(e_.end_ < e_.anchor_ ? urDeleteAfterCaret : urDelete);
        return;
    }
    TEditorStringList& lines = e_.lines_;
    TEditorUndoList& undo = e_.undoList_;
    const CharacterSet& cs = *e_.charset_;
    const TBufferCoord c = e_.caret_;
    const QByteArray text = line(c.LineNumber);
    const int length = int(text.size());

    // In virtual space nothing is deleted, only the caret moves: with eoSmartTabDelete on an empty
    // line to the indent width of the nearest non-empty line above narrower than the caret's
    // column, on other lines to the line end, and otherwise one char index left.
    if (c.CharIndex - 1 > length) {
        TBufferCoord target = c;
        if (e_.HasOption(eoSmartTabDelete)) {
            if (text.isEmpty()) {
                const int column = e_.CharIndexToColumn(c.LineNumber, c.CharIndex);
                int indent = 0;
                for (int n = c.LineNumber - 1; n >= 1; --n) {
                    const QByteArrayView above = lines.LineView(n - 1);
                    const int width = e_.DisplayWidth(above.first(leadingBlankBytes(above)));
                    // With the caret at column 9 under lines indented 8 (nearest) and 4, 8 is not
                    // below 8, so the caret goes to 5.
                    if (!above.isEmpty() && width < column - 1) {
                        indent = width;
                        break;
                    }
                }
                target.CharIndex = indent + 1;
            } else {
                target.CharIndex = length + 1;
            }
        } else {
            target.CharIndex = c.CharIndex - 1;
        }
        e_.internalSetCaret(target);
        e_.anchor_ = e_.end_ = e_.caret_;
        return;
    }
    if (c.CharIndex == 1) {
        if (c.LineNumber <= 1)
            return;
        BufferUpdate update(lines);
        const QByteArray previous = line(c.LineNumber - 1);
        putLine(c.LineNumber - 1, previous + text);
        lines.Delete(c.LineNumber - 1);
        e_.marks_.ShiftLines(c.LineNumber, -1, c.LineNumber - 1);
        const TBufferCoord join{int(previous.size()) + 1, c.LineNumber - 1};
        undo.AddChange(urSilentDelete, join, c, "\r\n", smNormal);
        e_.internalSetCaret(join);
        e_.anchor_ = e_.end_ = e_.caret_;
        e_.ensureCaretVisible(false);
        return;
    }
    const qsizetype before = c.CharIndex - 1;
    const int leading = leadingBlankBytes(text);
    qsizetype from;
    // With eoAutoIndent and the caret right after the leading blanks, Backspace removes
    // indentation: with eoSmartTabDelete back to the leading blank count of the nearest line above
    // that has fewer and is not blank only, else to the line start; otherwise back to the previous
    // tab stop.
    if (e_.HasOption(eoAutoIndent) && static_cast<unsigned char>(text[before - 1]) <= 32 && before == leading) {
        if (e_.HasOption(eoSmartTabDelete)) {
            from = 0;
            for (int n = c.LineNumber - 1; n >= 1; --n) {
                const QByteArrayView above = lines.LineView(n - 1);
                const int bytes = leadingBlankBytes(above);
                if (bytes < before && bytes < above.size()) {
                    from = bytes;
                    break;
                }
            }
        } else {
            const int column = e_.CharIndexToColumn(c.LineNumber, c.CharIndex);
            // The stop is the tab stop before the caret's column: with tabWidth 4 and column 7,
            // ((7 - 2) / 4) * 4 + 1 = 5, and bytes are removed while they lie right of column 5.
            const int stop = ((column - 2) / e_.tabWidth_) * e_.tabWidth_ + 1;
            from = before;
            while (from > 0 && e_.CharIndexToColumn(c.LineNumber, int(from) + 1) > stop) --from;
        }
    } else {
        from = GraphemeClusters::previous(cs, text, before);   // a letter goes with its marks
    }
    QByteArray composed = text;
    QByteArray removed = composed.mid(from, before - from);
    composed.remove(from, before - from);
    putLine(c.LineNumber, composed);
    const TBufferCoord caret{int(from) + 1, c.LineNumber};
    // Recorded as a silent deletion from the new caret to the old.
    undo.AddChange(urSilentDelete, caret, c, removed, smNormal);
    e_.internalSetCaret(caret);
    e_.anchor_ = e_.end_ = e_.caret_;
    e_.ensureCaretVisible(false);
}

void TEditorEditing::deleteChar()
{
    if (e_.SelAvail()) {
        deleteSelectionRecorded(e_.end_ < e_.anchor_ ? urDeleteAfterCaret : urDelete);
        return;
    }
    TEditorStringList& lines = e_.lines_;
    const TBufferCoord c = e_.caret_;
    const QByteArray text = line(c.LineNumber);
    // At or past the end, Delete joins the next line, padded with spaces up to a caret in virtual
    // space; the padding is recorded first as an insertion: on "ab" with the caret at 5, an
    // insertion 3 to 5, then the break deleted from 5. On the last line nothing happens.
    if (c.CharIndex - 1 >= text.size()) {
        if (c.LineNumber >= lines.Count())
            return;
        BufferUpdate update(lines);
        const QByteArray joined = text + spaces(c.CharIndex - 1 - text.size()) + line(c.LineNumber + 1);
        putLine(c.LineNumber, joined);
        lines.Delete(c.LineNumber);
        e_.marks_.ShiftLines(c.LineNumber + 1, -1, c.LineNumber);
        if (c.CharIndex - 1 > text.size())   // the spaces that reach the caret
            e_.undoList_.AddChange(urInsert, {int(text.size()) + 1, c.LineNumber}, c, {}, smNormal);
        e_.undoList_.AddChange(urSilentDeleteAfterCaret, c, {1, c.LineNumber + 1}, "\r\n", smNormal);
    } else {
        const qsizetype at = c.CharIndex - 1;
        // Inside the line one grapheme cluster goes.
        const qsizetype next = GraphemeClusters::next(*e_.charset_, text, at);
        QByteArray composed = text;
        QByteArray removed = composed.mid(at, next - at);
        composed.remove(at, next - at);
        putLine(c.LineNumber, composed);
        e_.undoList_.AddChange(urSilentDeleteAfterCaret, c, {int(next) + 1, c.LineNumber}, removed, smNormal);
    }
    e_.internalSetCaret(c);
    e_.anchor_ = e_.end_ = e_.caret_;
}

// Deletes from..to as a stream in any selection mode, switched to normal for the deletion and put
// back, records it, and puts the caret at caretAfter.
void TEditorEditing::deleteRange(TBufferCoord from, TBufferCoord to, bool afterCaret, TBufferCoord caretAfter)
{
    const TSelectionMode mode = e_.selectionMode_;
    e_.selectionMode_ = smNormal;
    BufferUpdate update(e_.lines_);
    // A start in virtual space is reached with spaces first, so the caret keeps its column.
    const QByteArray first = line(from.LineNumber);
    if (from.CharIndex - 1 > first.size()) {
        e_.lines_.Put(from.LineNumber - 1, first + spaces(from.CharIndex - 1 - first.size()));
        // The padding is recorded as an insertion before the deletion record.
        e_.undoList_.AddChange(urInsert, {int(first.size()) + 1, from.LineNumber}, from, {}, smNormal);
    }
    e_.anchor_ = from;
    e_.end_ = to;
    const QByteArray removed = e_.SelectedBytes();
    deleteSelection();
    e_.selectionMode_ = mode;
    e_.undoList_.AddChange(afterCaret ? urSilentDeleteAfterCaret : urSilentDelete, from, to, removed, smNormal);
    e_.internalSetCaret(caretAfter);
    e_.anchor_ = e_.end_ = e_.caret_;
}

void TEditorEditing::deleteWordOrEol(bool word)
{
    const TBufferCoord c = e_.caret_;
    const QByteArray text = line(c.LineNumber);
    const int length = int(text.size());
    TBufferCoord end{length + 1, c.LineNumber};
    if (word) {
        // Deletes to the word end. At or past the line end it takes the line break instead; where
        // WordEnd does not move, the next cluster unless the caret is on a space.
        end = e_.WordEnd(c);
        if (end == c || c.CharIndex - 1 >= length) {
            if (c.CharIndex - 1 >= length) {
                if (c.LineNumber >= e_.lines_.Count())
                    return;
                end = {1, c.LineNumber + 1};
            } else {
                end = c;
                if (text[c.CharIndex - 1] != ' ')
                    end.CharIndex = int(GraphemeClusters::next(*e_.charset_, text, c.CharIndex - 1)) + 1;
            }
        }
        // Spaces after the end on its line go too: if WordEnd gives 4 on "foo   bar" from 1, the
        // range grows to 7.
        const QByteArray endLine = line(end.LineNumber);
        while (end.CharIndex - 1 < endLine.size() && endLine[end.CharIndex - 1] == ' ') ++end.CharIndex;
    }
    // Nothing happens unless the end lies after the caret, as for deleting to the line end from
    // the line end or beyond.
    if (!(c < end))
        return;
    deleteRange(c, end, true, c);
}

void TEditorEditing::deleteLastWordOrBol(bool word)
{
    const TBufferCoord c = e_.caret_;
    // The range runs from the previous word position, or column 1, to the caret; the caret goes to
    // its start.
    const TBufferCoord start = word ? e_.PrevWordPos(c) : TBufferCoord{1, c.LineNumber};
    if (!(start < c))
        return;
    deleteRange(start, c, false, start);
}

void TEditorEditing::deleteLine()
{
    TEditorStringList& lines = e_.lines_;
    // An empty buffer or a single empty line has nothing to delete.
    if (lines.Count() == 0 || (lines.Count() == 1 && lines.LineView(0).isEmpty()))
        return;
    const TBufferCoord c = e_.caret_;
    e_.anchor_ = e_.end_ = c;
    // The record covers exactly the removed text, so that redo removes it again: the line
    // with its break, or for the last line the break before it.
    const QByteArray text = line(c.LineNumber);
    TBufferCoord from{1, c.LineNumber}, to{1, c.LineNumber + 1};
    QByteArray removed = text + "\r\n";
    // On the last line the break before it is recorded instead, from the end of the line above; a
    // buffer of one line records only its text.
    if (c.LineNumber >= lines.Count()) {
        if (lines.Count() == 1) {
            to = {int(text.size()) + 1, c.LineNumber};
            removed = text;
        } else {
            from = {int(line(c.LineNumber - 1).size()) + 1, c.LineNumber - 1};
            to = {int(text.size()) + 1, c.LineNumber};
            removed = "\r\n" + text;
        }
    }
    {
        BufferUpdate update(lines);
        // A single line is emptied rather than deleted, so the buffer keeps one line.
        if (lines.Count() == 1) {
            lines.Put(0, QByteArray());
        } else {
            lines.Delete(c.LineNumber - 1);
            e_.marks_.ShiftLines(c.LineNumber, -1, 1);
        }
    }
    e_.undoList_.AddChange(urSilentDeleteAfterCaret, from, to, removed, smNormal);
    e_.internalSetCaret({1, c.LineNumber});
    e_.anchor_ = e_.end_ = e_.caret_;
}

void TEditorEditing::clearAll()
{
    // Empties text, marks and both undo lists and clears the modified flag; with the undo list
    // cleared the command itself cannot be undone.
    e_.lines_.Clear();
    e_.marks_.Clear();
    e_.undoList_.Clear();
    e_.redoList_.Clear();
    e_.SetModified(false);
}

void TEditorEditing::blockIndent()
{
    if (!e_.SelAvail())
        return;
    const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
    const TSelectionMode mode = e_.selectionMode_;
    const QByteArray indent = e_.HasOption(eoTabsToSpaces) ? spaces(e_.tabWidth_) : QByteArray("\t");
    const bool endsAtColumn1 = f.CharIndex == 1 && f.LineNumber > s.LineNumber;
    const int lastLine = endsAtColumn1 ? f.LineNumber - 1 : f.LineNumber;
    // Column mode indents at the block's left column, other modes at column 1.
    const int column = mode == smColumn ? qMin(e_.anchor_.CharIndex, e_.end_.CharIndex) : 1;
    // One indent per line, joined by CRLF and inserted as a column block with recordColumn, so
    // each line gets it at the same position with its own paste record.
    QByteArray block;
    for (int n = s.LineNumber; n <= lastLine; ++n) {
        if (n > s.LineNumber) block += "\r\n";
        block += indent;
    }
    const TBufferCoord anchor = e_.anchor_, end = e_.end_, caret = e_.caret_;
    // Positions move right by the indent's size, except a column-1 end on the line left alone.
    auto shifted = [&](TBufferCoord p) {
        if (!(p.CharIndex == 1 && endsAtColumn1 && p.LineNumber == f.LineNumber))
            p.CharIndex += int(indent.size());
        return p;
    };
    RecordingScope scope(*this);
    // This urIndent record holds the old bounds, the one after the insertion the new bounds.
    e_.undoList_.AddChange(urIndent, s, f, {}, mode);
    {
        BufferUpdate update(e_.lines_);
        // The caret goes to the block's top left with the selection collapsed, so insertText
        // starts there.
        e_.caret_ = {column, s.LineNumber};
        e_.anchor_ = e_.end_ = e_.caret_;
        insertText(block, smColumn, true);
    }
    const TBufferCoord newAnchor = shifted(anchor), newEnd = shifted(end);
    TBufferCoord newCaret = caret;
    if (endsAtColumn1 && caret.CharIndex == 1 && caret.LineNumber == f.LineNumber)
        newCaret = caret;
    else
        newCaret.CharIndex += int(indent.size());
    // The new bounds are recorded in order, lower first.
    e_.undoList_.AddChange(urIndent, qMin(newAnchor, newEnd), qMax(newAnchor, newEnd), {}, mode);
    e_.internalSetCaret(newCaret);
    e_.anchor_ = newAnchor;
    e_.end_ = newEnd;
}

void TEditorEditing::blockUnindent()
{
    if (!e_.SelAvail())
        return;
    const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
    const TSelectionMode mode = e_.selectionMode_;
    const bool endsAtColumn1 = f.CharIndex == 1 && f.LineNumber > s.LineNumber;
    const int lastLine = endsAtColumn1 ? f.LineNumber - 1 : f.LineNumber;
    const int column = mode == smColumn ? qMin(e_.anchor_.CharIndex, e_.end_.CharIndex) : 1;
    const int tabWidth = e_.tabWidth_;
    QList<QByteArray> removed;
    QList<QByteArray> composed;
    bool any = false;
    // At the column each line loses one tab, or up to tabWidth spaces with one tab after them
    // counted within the width: with tabWidth 4, "  \tx" loses "  \t" and six spaces lose four.
    for (int n = s.LineNumber; n <= lastLine; ++n) {
        QByteArray text = line(n);
        const qsizetype at = column - 1;
        qsizetype count = 0;
        if (at < text.size() && text[at] == '\t') {
            count = 1;
        } else {
            while (count < tabWidth && at + count < text.size() && text[at + count] == ' ') ++count;
            if (count < tabWidth && at + count < text.size() && text[at + count] == '\t') ++count;
        }
        if (count > 0) any = true;
        // A line that loses nothing still gets an empty entry, so entries match lines in the
        // CRLF-joined record.
        removed.append(text.mid(at, count));
        if (count > 0) text.remove(at, count);
        composed.append(text);
    }
    // Nothing to remove means no change and no record.
    if (!any)
        return;
    const TBufferCoord anchor = e_.anchor_, end = e_.end_, caret = e_.caret_;
    e_.undoList_.AddChange(urUnindent, s, f, removed.join("\r\n"), mode);
    {
        BufferUpdate update(e_.lines_);
        for (int n = s.LineNumber; n <= lastLine; ++n)
            if (!removed[n - s.LineNumber].isEmpty()) putLine(n, composed[n - s.LineNumber]);
    }
    // In column mode caret and selection are put back unchanged.
    if (mode == smColumn) {
        e_.internalSetCaret(caret);
        e_.anchor_ = anchor;
        e_.end_ = end;
        return;
    }
    auto lost = [&](int lineNo) {
        return lineNo >= s.LineNumber && lineNo <= lastLine ? int(removed[lineNo - s.LineNumber].size()) : 0;
    };
    // Elsewhere a position past column 1 moves left by the bytes removed from its line, not below
    // 1: index 7 with 4 removed becomes 3.
    auto moved = [&](TBufferCoord p) {
        if (p.CharIndex > 1) p.CharIndex = qMax(1, p.CharIndex - lost(p.LineNumber));
        return p;
    };
    e_.internalSetCaret(moved(caret));
    e_.anchor_ = moved(anchor);
    e_.end_ = moved(end);
}

void TEditorEditing::tab()
{
    TEditorUndoList& undo = e_.undoList_;
    const TBufferCoord c0 = e_.caret_;
    // With eoTabIndent, Tab on a selection of several lines outside column mode, or of one whole
    // line, indents the block; for one whole line the earlier of anchor and end goes back to 1
    // afterwards, so the line stays fully selected.
    if (e_.HasOption(eoTabIndent) && e_.SelAvail()) {
        const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
        const bool multiLine = e_.selectionMode_ != smColumn && s.LineNumber != f.LineNumber;
        const bool wholeLine = s.CharIndex == 1 && f.CharIndex > line(c0.LineNumber).size();
        if (multiLine || wholeLine) {
            blockIndent();
            if (wholeLine && !multiLine) {
                if (e_.anchor_ < e_.end_) e_.anchor_.CharIndex = 1;
                else e_.end_.CharIndex = 1;
            }
            return;
        }
    }
    // A smart tab reaches the start of the next word in the nearest line above that
    // is long enough.
    int smartColumn = 0;
    const int caretColumn0 = e_.CharIndexToColumn(c0.LineNumber, c0.CharIndex);
    // Smart tabs look at the nearest line above that reaches the caret's column, skip the rest of
    // the word there and the blanks after it; the next word's column is the target. Above "int
    // value" from column 2 that is 7; when the line ends first there is none.
    if (e_.HasOption(eoSmartTabs)) {
        for (int n = c0.LineNumber - 1; n >= 1; --n) {
            const QByteArrayView above = e_.lines_.LineView(n - 1);
            if (e_.lines_.ExpandedLineLength(n - 1) < caretColumn0)
                continue;
            qsizetype i = e_.ColumnToCharIndex(n, caretColumn0) - 1;
            while (i < above.size() && !isBlank(above[i])) ++i;
            while (i < above.size() && isBlank(above[i])) ++i;
            if (i < above.size())
                smartColumn = e_.CharIndexToColumn(n, int(i) + 1);
            break;
        }
    }
    // The smart column is taken before the scope deletes a selection.
    RecordingScope scope(*this);
    if (e_.SelAvail())
        deleteSelectionRecorded(urDelete);
    if (e_.lines_.Count() == 0)
        e_.lines_.Add(QByteArray());
    const TBufferCoord c = e_.caret_;
    const int caretColumn = e_.CharIndexToColumn(c.LineNumber, c.CharIndex);
    const int tabWidth = e_.tabWidth_;
    int width;
    // The width reaches a smart column lying right; otherwise with eoTabsToSpaces it reaches the
    // next multiple of tabWidth in char indexes: at index 6 with tabWidth 4, 4 - 5 % 4 = 3 spaces,
    // to 9.
    if (smartColumn > caretColumn)
        width = smartColumn - caretColumn;
    else if (e_.HasOption(eoTabsToSpaces))
        width = tabWidth - (c.CharIndex - 1) % tabWidth;
    else
        width = tabWidth;
    QByteArray text = line(c.LineNumber);
    QByteArray insert;
    if (e_.HasOption(eoTabsToSpaces)) {
        insert = spaces(width);
    } else {
        insert = "\t";
        // Without eoTabsToSpaces one tab goes in, unless a smart column lies right of a caret with
        // only blanks before it: then tabs to each stop and spaces after. From column 3 to 11 with
        // tabWidth 4, col goes 2, 4, 8, giving two tabs and 10 - 8 = 2 spaces.
        const bool onlyBlanksBefore = leadingBlankBytes(text) >= qMin<qsizetype>(c.CharIndex - 1, text.size());
        if (smartColumn > caretColumn && onlyBlanksBefore) {
            // Tabs and spaces that reach the smart column from the caret's column.
            insert.clear();
            int col = caretColumn - 1;
            while ((col / tabWidth + 1) * tabWidth <= smartColumn - 1) {
                insert += '\t';
                col = (col / tabWidth + 1) * tabWidth;
            }
            insert += spaces(smartColumn - 1 - col);
        }
    }
    const bool atEnd = c.CharIndex - 1 >= text.size();
    int targetColumn;
    // Nothing is inserted or recorded then: from column 6 with tabWidth 4 the caret goes to ((6 -
    // 1) / 4 + 1) * 4 + 1 = 9.
    if (e_.HasOption(eoTrimTrailingSpaces) && !e_.HasOption(eoTabsToSpaces) && atEnd) {
        // Trailing tabs would be trimmed away: only the caret moves to the next stop.
        targetColumn = smartColumn > caretColumn ? smartColumn : ((caretColumn - 1) / tabWidth + 1) * tabWidth + 1;
        e_.internalSetCaret({e_.ColumnToCharIndex(c.LineNumber, targetColumn), c.LineNumber});
        e_.anchor_ = e_.end_ = e_.caret_;
        return;
    }
    // Spaces that reach a caret in virtual space are part of the insertion.
    const TBufferCoord insertedFrom{int(qMin<qsizetype>(c.CharIndex - 1, text.size())) + 1, c.LineNumber};
    if (text.size() < c.CharIndex - 1)
        text += spaces(c.CharIndex - 1 - text.size());
    text.insert(c.CharIndex - 1, insert);
    // The caret goes to the display column after the inserted blanks, turned back into a char
    // index.
    targetColumn = e_.DisplayWidth(text.left(c.CharIndex - 1 + insert.size())) + 1;
    putLine(c.LineNumber, text);
    const TBufferCoord caret{e_.ColumnToCharIndex(c.LineNumber, targetColumn), c.LineNumber};
    // Recorded in every selection mode: the insertion is at the caret whatever the mode.
    undo.AddChange(urInsert, insertedFrom, {c.CharIndex + int(insert.size()), c.LineNumber}, {}, smNormal);
    e_.internalSetCaret(caret);
    e_.anchor_ = e_.end_ = e_.caret_;
    e_.ensureCaretVisible(false);
}

void TEditorEditing::shiftTab()
{
    // The same block rule as tab, unindenting.
    if (e_.HasOption(eoTabIndent) && e_.SelAvail()) {
        const TBufferCoord s = e_.SelectionStart(), f = e_.SelectionFinish();
        const bool multiLine = e_.selectionMode_ != smColumn && s.LineNumber != f.LineNumber;
        const bool wholeLine = s.CharIndex == 1 && f.CharIndex > line(e_.caret_.LineNumber).size();
        if (multiLine || wholeLine) {
            blockUnindent();
            return;
        }
    }
    const TBufferCoord c = e_.caret_;
    const QByteArray text = line(c.LineNumber);
    const int tabWidth = e_.tabWidth_;
    // The previous tab stop in char indexes: with tabWidth 4, from 7 it is 4 * (5 / 4) + 1 = 5,
    // from 5 it is 1.
    int target = tabWidth * ((c.CharIndex - 2) / tabWidth) + 1;
    if (c.CharIndex <= 1)
        target = 1;
    // Smart tabs take the previous word position on the nearest line above with at least as many
    // bytes as lie before the caret, if that position stays on that line.
    if (e_.HasOption(eoSmartTabs) && c.CharIndex > 1) {
        for (int n = c.LineNumber - 1; n >= 1; --n) {
            if (e_.lines_.LineView(n - 1).size() < c.CharIndex - 1)
                continue;
            const TBufferCoord previous = e_.PrevWordPos({c.CharIndex, n});
            if (previous.LineNumber == n)
                target = previous.CharIndex;
            break;
        }
    }
    if (target >= c.CharIndex)
        return;
    qsizetype from;
    // In virtual space the bytes from the target to the line end go, if any.
    if (c.CharIndex - 1 >= text.size()) {
        from = target - 1;
    } else if (text[c.CharIndex - 2] == '\t') {
        from = c.CharIndex - 2;
        target = c.CharIndex - 1;
    } else {
        // Otherwise only the spaces right before the caret go, back to the target at most: on
        // "ab", six spaces and "x", from 9 with target 5, four spaces go and the caret lands at 5.
        from = c.CharIndex - 1;
        while (from > target - 1 && text[from - 1] == ' ') --from;
        target = int(from) + 1;
    }
    const qsizetype until = qMin<qsizetype>(c.CharIndex - 1, text.size());
    QByteArray removed = from < until ? text.mid(from, until - from) : QByteArray();
    TBufferCoord recordStart{target, c.LineNumber};
    if (!removed.isEmpty()) {
        QByteArray composed = text;
        composed.remove(from, until - from);
        putLine(c.LineNumber, composed);
    }
    // Recorded as a deletion after the caret from the target to the old caret.
    e_.undoList_.AddChange(urDeleteAfterCaret, recordStart, c, removed, smNormal);
    e_.internalSetCaret({target, c.LineNumber});
    e_.anchor_ = e_.end_ = e_.caret_;
}

QByteArray TEditorEditing::convertCase(TEditorCommand command, QByteArrayView text) const
{
    const CharacterSet& cs = *e_.charset_;
    switch (command) {
    case ecUpperCase:
    case ecUpperCaseBlock:
        return cs.upper(text);
    case ecLowerCase:
    case ecLowerCaseBlock:
        return cs.lower(text);
    case ecToggleCase:
    case ecToggleCaseBlock:
        return cs.toggledCase(text);
    case ecTitleCase: {
        if (text.isEmpty())
            return {};
        const int first = cs.charLength(text, 0);
        // Title case raises the first character of the text and lowers the rest.
        return cs.upper(text.first(first)) + cs.lower(text.sliced(first));
    }
    default:
        // Other commands give the text unchanged.
        return text.toByteArray();
    }
}

void TEditorEditing::caseCommand(TEditorCommand command)
{
    TEditorUndoList& undo = e_.undoList_;
    const TBufferCoord caret = e_.caret_;
    const TBufferCoord anchor = e_.anchor_, end = e_.end_;
    const bool hadSelection = e_.SelAvail();
    const bool block = command == ecUpperCaseBlock || command == ecLowerCaseBlock || command == ecToggleCaseBlock;
    TBufferCoord from, to;
    // Block commands act on the selection or, without one, on the cluster at the caret; at or past
    // the line end the caret only moves to the next line's start.
    if (block) {
        if (hadSelection) {
            from = anchor;
            to = end;
        } else {
            const QByteArray text = line(caret.LineNumber);
            if (caret.CharIndex - 1 >= text.size()) {
                if (caret.LineNumber < e_.lines_.Count())
                    e_.SetCaretXY({1, caret.LineNumber + 1});
                return;
            }
            from = caret;
            to = {int(GraphemeClusters::next(*e_.charset_, text, caret.CharIndex - 1)) + 1, caret.LineNumber};
        }
    } else {
        TBufferCoord p = caret;
        QByteArray word = e_.WordAtPosition(p);
        // Word commands take the word at the caret, else step back with PrevWordPos up to twice;
        // no word means no change.
        for (int attempt = 0; word.isEmpty() && attempt < 2; ++attempt) {
            p = e_.PrevWordPos(p);
            word = e_.WordAtPosition(p);
        }
        if (word.isEmpty())
            return;
        const QByteArrayView text = e_.lines_.LineView(p.LineNumber - 1);
        qsizetype start = p.CharIndex - 1;
        // The word's start is found by walking back over identifier characters.
        while (start > 0 && e_.IsIdentChar(text, e_.charset_->prevChar(text, start)))
            start = e_.charset_->prevChar(text, start);
        from = {int(start) + 1, p.LineNumber};
        to = {int(start + word.size()) + 1, p.LineNumber};
    }
    RecordingScope scope(*this);
    // The caret and the selection before the change are recorded first, so undo can restore them.
    undo.AddChange(urCaret, caret, caret, {}, e_.selectionMode_);
    undo.AddChange(urSelection, hadSelection ? anchor : caret, hadSelection ? end : caret, {}, e_.selectionMode_);
    // Only a block command with a selection keeps the selection mode, so column blocks change as
    // columns; the rest work on a normal range.
    const TSelectionMode mode = block && hadSelection ? e_.selectionMode_ : smNormal;
    const TSelectionMode saved = e_.selectionMode_;
    e_.selectionMode_ = mode;
    e_.anchor_ = from;
    e_.end_ = to;
    const QByteArray changed = convertCase(command, e_.SelectedText());
    // setSelectedText opens a nested scope, so the whole change is one undo block.
    setSelectedText(changed);
    e_.selectionMode_ = saved;
    // Caret and selection return afterwards, except that a block command without a selection
    // leaves the caret after the changed cluster, so repeating it walks forward.
    if (block && hadSelection) {
        e_.internalSetCaret(caret);
        e_.anchor_ = anchor;
        e_.end_ = end;
    } else if (block) {
        e_.internalSetCaret(to);
        e_.anchor_ = e_.end_ = e_.caret_;
    } else {
        e_.internalSetCaret(caret);
        e_.anchor_ = e_.end_ = e_.caret_;
    }
}

// ---- the clipboard -----------------------------------------------------------------------

void TEditorEditing::copyToClipboard()
{
    if (!e_.SelAvail())
        return;
    // A copied column block is always rectangular. The block is built in place, and the
    // plain text other programs read is made from it off this thread.
    QByteArray block(1, char(e_.selectionMode_));
    e_.appendSelectedText(block, true);
    block.append('\0');
    if (!e_.clipboard_->setDeferredContents(DeferredClipboardText(block, *e_.charset_), block))
        throw ENorvelError(QStringLiteral("Clipboard copy operation failed"));
}

void TEditorEditing::cutToClipboard()
{
    if (!e_.SelAvail())
        return;
    // Copying comes first, so a failed copy throws before anything is deleted.
    copyToClipboard();
    deleteSelectionRecorded(urDelete);
}

void TEditorEditing::pasteFromClipboard()
{
    if (!e_.CanPaste())
        return;
    IEditorClipboard& clipboard = *e_.clipboard_;
    QByteArray text;
    TSelectionMode mode = e_.selectionMode_;
    // A block's first byte must be a selection mode up to smColumn, else the paste throws; that
    // mode replaces the current one and the closing zero byte is dropped. Plain text is converted
    // to the character set and pasted in the current mode.
    if (clipboard.hasBlock()) {
        const QByteArray block = clipboard.block();
        if (block.isEmpty() || static_cast<unsigned char>(block[0]) > smColumn)
            throw ENorvelError(QStringLiteral("Clipboard paste operation failed."));
        mode = TSelectionMode(block[0]);
        text = block.mid(1);
        if (text.endsWith('\0')) text.chop(1);
    } else {
        text = e_.charset_->fromUnicode(clipboard.text());
    }
    TEditorUndoList& undo = e_.undoList_;
    RecordingScope scope(*this);
    // urPasteBegin and urPasteEnd bracket the paste's records.
    undo.AddChange(urPasteBegin, e_.caret_, e_.caret_, {}, smNormal);
    if (e_.SelAvail())
        recordSelectionDeleted(urDelete);
    {
        BufferUpdate update(e_.lines_);
        // The joined line is queued for trimming only when nothing is pasted.
        if (e_.SelAvail())
            deleteSelection(text.isEmpty());
        TBufferCoord start = insertText(text, mode, mode == smColumn);
        // As in setSelectedText, a line-mode paste is recorded from column 1, and column pastes
        // are recorded line by line.
        if (mode == smLine) start.CharIndex = 1;
        if (mode != smColumn)
            undo.AddChange(urPaste, start, e_.caret_, {}, smNormal);
    }
    e_.anchor_ = e_.end_ = e_.caret_;
    undo.AddChange(urPasteEnd, e_.caret_, e_.caret_, {}, smNormal);
    e_.ensureCaretVisible(false);
    // Tells the editor the selection changed.
    e_.statusChanged(scSelection);
}
