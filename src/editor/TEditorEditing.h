// What each editing command does to an editor's text, caret, selection and undo list.
#pragma once

#include "editor/EditorTypes.h"
#include "editor/TEditorUndoList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

class TCustomEditor;

// Works on one editor for the duration of a call. The primitives (deleting the selection,
// inserting text in a selection mode) record nothing for undo; the commands record their
// changes as the undo replay expects them, and program code goes through
// TCustomEditor::SetSelectedText so its changes are undoable too.
//
// Trimming trailing blanks (eoTrimTrailingSpaces) depends on the mode:
//  - Direct: lines are stored trimmed at once (changes nobody records).
//  - Recording: lines are composed untrimmed; when the command ends, every line it
//    stored with trailing blanks is trimmed and the removed blanks are recorded, inside
//    the command's undo block. So every record replays against exactly the text it was
//    made on, and undo gives back every byte.
//  - Replay: undo and redo put lines back as the records say and trim nothing.
// Likewise, spaces that fill virtual space are part of the recorded insertion.
class TEditorEditing {
public:
    enum Mode { Direct, Recording, Replay };
    explicit TEditorEditing(TCustomEditor& editor, Mode mode = Direct) : e_(editor), mode_(mode) {}

    // Runs one editing command (codes 501 to 650); the caller has checked read-only.
    void execute(TEditorCommand command, char32_t ch, void* data);

    // Deletes the selection in its mode and puts the caret at its start (in column mode:
    // the block's left char on its first line). No undo records. trimJoined trims the
    // line joined in normal mode (under eoTrimTrailingSpaces and eoScrollPastEol); an
    // insertion that follows passes false, since the blanks before the caret belong to
    // the line it composes.
    void deleteSelection(bool trimJoined = true);
    // Inserts text at the caret in the given mode; the caret ends after the text. With
    // recordColumn, a column insertion records a paste record per non-empty piece and a
    // line-break record per line it appends below the buffer. Returns where the inserted
    // bytes begin, which lies before the caret when spaces had to fill virtual space.
    // A column insertion may be given its position explicitly: a caret cannot stand
    // inside a multi-byte character, but a column block's left edge can.
    TBufferCoord insertText(QByteArrayView text, TSelectionMode mode, bool recordColumn,
                            const TBufferCoord* at = nullptr);
    // Deletes the selection (if any), then inserts text, in one buffer update. Returns
    // where the inserted bytes begin.
    TBufferCoord replaceSelection(QByteArrayView text, TSelectionMode mode, bool recordColumn);
    // The selected-text setter: as replaceSelection, recorded for undo as one step.
    void setSelectedText(QByteArrayView text);

    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();

    // The text split into pieces at CR LF, CR and LF.
    static QList<QByteArray> splitPieces(QByteArrayView text);
    // Blanks of the given display width: spaces, or tabs and spaces when tabs are
    // wanted and the width reaches a tab.
    QByteArray blanksFor(int width, bool tabsWanted) const;
    // Bytes at the start of the line that are spaces, tabs or control characters.
    static int leadingBlankBytes(QByteArrayView line);
    // Display width of those leading bytes (a tab counts TabWidth when tabsCount is set,
    // else 1); 0 without auto-indent.
    int leadingBlankWidth(QByteArrayView line, bool tabsCount) const;

private:
    QByteArray line(int n) const;
    void putLine(int n, QByteArrayView text);
    void typeChar(char32_t ch);
    void typeBytes(const QByteArray& bytes);
    void lineBreak(bool moveCaret);
    void deleteLastChar();
    void deleteChar();
    void deleteRange(TBufferCoord from, TBufferCoord to, bool afterCaret, TBufferCoord caretAfter);
    void deleteWordOrEol(bool word);
    void deleteLastWordOrBol(bool word);
    void deleteLine();
    void clearAll();
    void imeString(const QByteArray& bytes);
    void blockIndent();
    void blockUnindent();
    void tab();
    void shiftTab();
    void caseCommand(TEditorCommand command);
    QByteArray convertCase(TEditorCommand command, QByteArrayView text) const;
    void deleteSelectionRecorded(UndoReason reason);
    // Records the deletion of the current selection (before it happens).
    void recordSelectionDeleted(UndoReason reason);
    // Stores a new line at 1-based position n, trimmed as putLine does.
    void insertLine(int n, QByteArrayView text);
    // Trims and records the lines stored with trailing blanks (Recording mode).
    void finish();
    friend class RecordingScope;

    TCustomEditor& e_;
    Mode mode_;
    std::vector<int> pendingTrim_;
    int recordingDepth_ = 0;
};
