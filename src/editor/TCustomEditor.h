// The editor engine: text, caret, selection, scrolling, commands, editing and undo of one document.
#pragma once

#include "editor/CharacterSet.h"
#include "editor/DisplayColumns.h"
#include "editor/EditorHost.h"
#include "editor/EditorTypes.h"
#include "editor/IEditorBufferPlugin.h"
#include "editor/TEditorKbdHandler.h"
#include "editor/TEditorKeyInput.h"
#include "editor/TEditorKeyStrokes.h"
#include "editor/TEditorMarkList.h"
#include "editor/TEditorStringList.h"
#include "editor/TEditorUndoList.h"
#include "editor/TTransientType.h"
#include "search/SearchOptions.h"

#include <QByteArray>
#include <QList>

#include "highlight/ByteSet.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCustomHighlighter;
class TCustomEditor;
class TEditorSearchCustom;

// Creates the word-wrap mapping for an editor (it wraps every line at once).
std::unique_ptr<IEditorBufferPlugin> CreateWordWrapPlugin(TCustomEditor& editor);

// The set of bytes that make up words: the highlighter's identifier characters minus its
// word-break characters, or the defaults without a highlighter. In UTF-8 text a
// multi-byte character is a word character when it is a letter or a digit.
using TByteSet = ByteSet;

// A hooked command handler: (sender, after-processing, handled&, command&, char&, data,
// handler data). All handlers of one command share one handled flag.
using THookedCommandEvent = std::function<void(class TCustomEditor* sender, bool afterProcessing,
                                               bool& handled, TEditorCommand& command,
                                               char32_t& ch, void* data, void* handlerData)>;

// One editor's model of a document, free of any widget: the widget (TEditor) paints what
// this class holds and feeds it keys, clicks and its size.
//
// Positions are 1-based TBufferCoord (char = byte index + 1); rows and columns are
// 1-based display cells. Every compound operation runs under a paint lock; scroll bars,
// caret and status are reported to the view and OnStatusChange when the outermost lock
// ends. Changes made through Lines() directly are shown but not recorded for undo.
class TCustomEditor {
public:
    TCustomEditor();
    virtual ~TCustomEditor();
    TCustomEditor(const TCustomEditor&) = delete;
    TCustomEditor& operator=(const TCustomEditor&) = delete;

    // ---- text ----------------------------------------------------------------------
    TEditorStringList& Lines() { return lines_; }
    const TEditorStringList& Lines() const { return lines_; }
    int LineCount() const { return lines_.Count(); }
    // The text of a 1-based line; empty outside the buffer.
    QByteArray LineText(int line) const { return lines_.Get(line - 1); }
    // All lines joined with CR LF; assigning replaces everything and clears undo.
    QByteArray Text() const { return lines_.Text(); }
    void SetText(QByteArrayView text) { lines_.SetText(text); }

    const CharacterSet& Charset() const { return *charset_; }
    // The document's encoding decides what a character is (caret steps, words, case).
    void SetCharacterSet(const CharacterSet& charset);

    // ---- host ------------------------------------------------------------------------
    void SetView(IEditorView* view) { view_ = view; }
    IEditorView* View() const { return view_; }
    void SetClipboard(IEditorClipboard* clipboard) { clipboard_ = clipboard; }
    IEditorClipboard& Clipboard() const { return *clipboard_; }

    // ---- geometry and scrolling -------------------------------------------------------
    // Told by the view whenever its text area changes size (in character cells).
    void SetVisibleArea(int columns, int rows);
    int VisibleColumns() const { return visibleColumns_; }
    int VisibleRows() const { return visibleRows_; }
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftColumn() const { return leftColumn_; }
    void SetLeftColumn(int column);
    int MaxScrollWidth() const { return maxScrollWidth_; }
    void SetMaxScrollWidth(int width);
    // Display rows of the whole text (lines, or wrapped rows with word wrap).
    int RowCount() const;
    int RowToLine(int row) const;
    int LineToRow(int line) const;

    void EnsureCursorPosVisible() { ensureCaretVisible(false); }
    // Puts the caret row in the middle of the window when it is outside.
    void EnsureCursorPosVisibleEx(bool centre) { ensureCaretVisible(centre); }

    enum TScrollBarKind { sbHorizontal, sbVertical };
    enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbTrack, scThumbPosition, scTop, scBottom, scEndScroll };
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    // What a scroll bar shows. Ranges above 32,767 are scaled down to 0..32,767.
    struct ScrollBarState {
        bool visible = false;
        bool enabled = false;
        int minimum = 1;
        int maximum = 1;
        int page = 1;
        int position = 1;
        bool startArrowEnabled = true;
        bool endArrowEnabled = true;
    };
    ScrollBarState ScrollBar(TScrollBarKind kind) const;
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    // A scroll-bar message from the view; position is the bar's own (scaled) value.
    void ScrollBarMessage(TScrollBarKind kind, TScrollCode code, int position = 0);
    // Mouse wheel: delta in 1/120 notches (positive = up), the system's rows per notch.
    void MouseWheel(int delta, bool ctrl, int rowsPerNotch = 3);
    std::function<void(TCustomEditor* sender, TScrollBarKind kind)> OnScroll;

    // ---- coordinates ------------------------------------------------------------------
    DisplayCoord BufferToDisplayPos(TBufferCoord p) const;
    TBufferCoord DisplayToBufferPos(DisplayCoord p) const;
    // The display column of a char of a line (tabs and wide characters counted).
    int CharIndexToColumn(int line, int charIndex) const;
    // The char for a display column of a line; a column inside a tab or a wide character
    // gives the position before it.
    int ColumnToCharIndex(int line, int column) const;
    // A 0-based index into Text() (two characters per line break) and back.
    TBufferCoord CharIndexToPos(qint64 index) const;
    qint64 PosToCharIndex(TBufferCoord p) const;

    // ---- caret and selection ----------------------------------------------------------
    TBufferCoord CaretXY() const { return caret_; }
    // Moves the caret (clamped) and collapses the selection to it.
    void SetCaretXY(TBufferCoord p);
    // Moves the caret without touching the selection.
    void SetCaretInternal(TBufferCoord p);
    int CaretX() const { return caret_.CharIndex; }
    int CaretY() const { return caret_.LineNumber; }
    DisplayCoord DisplayXY() const;

    TBufferCoord SelectionAnchor() const { return anchor_; }
    TBufferCoord SelectionEnd() const { return end_; }
    void SetSelectionAnchor(TBufferCoord p);
    void SetSelectionEnd(TBufferCoord p);
    // The smaller and larger of anchor and end.
    TBufferCoord SelectionStart() const { return qMin(anchor_, end_); }
    TBufferCoord SelectionFinish() const { return qMax(anchor_, end_); }
    bool SelAvail() const;
    TSelectionMode SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(TSelectionMode mode);
    void PlaceCaretAndSelection(TBufferCoord caret, TBufferCoord anchor, TBufferCoord end);
    void MoveCaretExtending(TBufferCoord before, TBufferCoord after, bool extend);
    void SelectAll();
    bool IsPointInSelection(TBufferCoord p) const;
    // Index forms of the selection (0-based, as in Text()).
    qint64 SelStart() const { return PosToCharIndex(SelectionStart()); }
    void SetSelStart(qint64 index);
    qint64 SelLength() const;

    // The text of the selection in its mode; line breaks are CR LF. A column block pads
    // short lines with spaces to its width unless eoTrimTrailingSpaces is on.
    QByteArray SelectedText() const { return selectedText(!HasOption(eoTrimTrailingSpaces)); }
    // The bytes the selection covers: a column block without padding (what deleting it
    // removes).
    QByteArray SelectedBytes() const { return selectedText(false); }
    // A column block padded to a rectangle (what copying puts on the clipboard).
    QByteArray SelectedBlock() const { return selectedText(true); }
    // Replaces the selection (or inserts at the caret) as program code does, recorded for
    // undo as one step. An empty text deletes the selection.
    void SetSelectedText(QByteArrayView text);
    void ClearSelection() { if (SelAvail()) SetSelectedText({}); }

    // ---- words ------------------------------------------------------------------------
    TBufferCoord NextWordPos(TBufferCoord p) const;
    TBufferCoord PrevWordPos(TBufferCoord p) const;
    TBufferCoord WordStart(TBufferCoord p) const;
    TBufferCoord WordEnd(TBufferCoord p) const;
    // The run of identifier characters around p; empty outside the line.
    QByteArray WordAtPosition(TBufferCoord p) const;
    QByteArray WordAtCursor() const { return WordAtPosition(caret_); }
    bool IsWordChar(QByteArrayView line, qsizetype byteIndex) const;
    bool IsIdentChar(QByteArrayView line, qsizetype byteIndex) const;
    // The bytes at which word wrap may break a row: all but the identifier characters
    // with a highlighter, else the blanks and control characters (0 to 32).
    TByteSet BreakChars() const;

    // ---- options and modes ------------------------------------------------------------
    TEditorOptions Options() const { return options_; }
    void SetOptions(TEditorOptions options);
    bool HasOption(TEditorOption option) const { return (options_ & option) != 0; }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool insert);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool want) { wantTabs_ = want; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool want) { wantReturns_ = want; }
    TEditorCaretType InsertCaret() const { return insertCaret_; }
    void SetInsertCaret(TEditorCaretType type);
    TEditorCaretType OverwriteCaret() const { return overwriteCaret_; }
    void SetOverwriteCaret(TEditorCaretType type);
    // The caret shape of the current mode, as the view should draw it.
    TEditorCaretType CaretShape() const { return insertMode_ ? insertCaret_ : overwriteCaret_; }
    // Size and offset of the caret in pixels for a cell of w x h (offset from the cell's
    // top-left corner, the cell taken one pixel lower).
    struct CaretGeometry { int x, y, width, height; };
    static CaretGeometry CaretRect(TEditorCaretType type, int charWidth, int lineHeight);

    // ---- paint lock and status ----------------------------------------------------------
    void IncPaintLock();
    void DecPaintLock();
    int PaintLock() const { return paintLock_; }
    std::function<void(TCustomEditor* sender, TStatusChanges changes)> OnStatusChange;
    // Fires after every recorded change (not inside an open undo block).
    std::function<void(TCustomEditor* sender)> OnChange;

    // ---- commands ----------------------------------------------------------------------
    // The single entry point of every keyboard command; see the owner events below.
    void RunCommand(TEditorCommand command, char32_t ch = 0, void* data = nullptr);
    // (sender, command&, char&, data): setting the command to ecNone cancels it. Data is
    // a TBufferCoord* for ecGotoXY and the marker commands, a QString* for ecImeStr.
    std::function<void(TCustomEditor*, TEditorCommand&, char32_t&, void*)> OnProcessCommand;
    std::function<void(TCustomEditor*, TEditorCommand&, char32_t&, void*)> OnProcessUserCommand;
    std::function<void(TCustomEditor*, TEditorCommand&, char32_t&, void*)> OnCommandProcessed;
    std::function<void(TCustomEditor*, const QByteArray& word)> OnContextHelp;
    void RegisterCommandHandler(THookedCommandEvent handler, void* handlerData, const void* handlerId);
    void UnregisterCommandHandler(const void* handlerId, void* handlerData);
    TEditorKeyStrokes& Keystrokes() { return keystrokes_; }
    TEditorKbdHandler& KbdHandler() { return kbdHandler_; }

    // ---- keyboard input (the view converts platform events into these) ------------------
    // A key went down: the owner's OnKeyDown and the key-down chain first, then the
    // keystroke table. Returns true when the editor consumed the key.
    bool KeyDown(quint16 key, TShiftState shift);
    void KeyUp(quint16 key, TShiftState shift);
    // A typed character: the owner's OnKeyPress and the key-press chain, then ecChar.
    // Returns true when the editor consumed it.
    bool KeyPress(char32_t ch);
    // A character typed with Alt held; returns true when it must not reach the menus.
    bool SystemKeyPress(char32_t ch);
    // A string the input method finished composing.
    void ImeResult(const QString& composed);
    // Runs the focus commands through the command processor, as the owner expects.
    void FocusChanged(bool gained);
    std::function<void(TCustomEditor*, quint16& key, TShiftState shift)> OnKeyDown;
    std::function<void(TCustomEditor*, char32_t& ch)> OnKeyPress;

    // ---- editing -----------------------------------------------------------------------
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    bool CanPaste() const;
    // Inserts text at the caret in the given mode, replacing the selection, without undo
    // records (the caller records).
    void InsertText(QByteArrayView text, TSelectionMode mode);
    // Display cells of a text that starts at column 1 (tabs and wide characters counted).
    int DisplayWidth(QByteArrayView text) const;
    // Removes trailing spaces and tabs when eoTrimTrailingSpaces is on.
    QByteArray TrimmedLine(QByteArrayView line) const;
    void SetLineTrimmed(int line, QByteArrayView text);

    // ---- undo --------------------------------------------------------------------------
    void Undo();
    void Redo();
    // Fires after Undo (redone false) or Redo (true) has run, so that an owner can put back
    // what it keeps beside the text for the step that moved.
    std::function<void(TCustomEditor* sender, bool redone)> OnUndoRedo;
    bool CanUndo() const { return !readOnly_ && undoList_.CanUndo(); }
    bool CanRedo() const { return !readOnly_ && redoList_.CanUndo(); }
    void ClearUndo();
    void BeginUndoBlock() { undoList_.BeginBlock(); }
    void EndUndoBlock() { undoList_.EndBlock(); }
    void LockUndo();
    void UnlockUndo();
    TEditorUndoList& UndoList() { return undoList_; }
    TEditorUndoList& RedoList() { return redoList_; }
    int MaxUndo() const { return undoList_.MaxUndoActions(); }
    void SetMaxUndo(int maximum);
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // ---- bookmarks and marks -------------------------------------------------------------
    TEditorMarkList& Marks() { return marks_; }
    void SetBookMark(int number, int charIndex, int line);
    void GotoBookMark(int number);
    void ClearBookMark(int number);
    // False when the bookmark is not set.
    bool GetBookMark(int number, int* charIndex, int* line) const;
    bool BookmarkKeysEnabled() const { return bookmarkKeys_; }
    void SetBookmarkKeysEnabled(bool enabled) { bookmarkKeys_ = enabled; }
    // The owner may veto a new bookmark by clearing the pointer.
    std::function<void(TCustomEditor*, TEditorMark*& mark)> OnPlaceBookmark;
    std::function<void(TCustomEditor*, TEditorMark* mark)> OnClearBookmark;

    // ---- highlighter ---------------------------------------------------------------------
    TCustomHighlighter* Highlighter() const { return highlighter_; }
    void SetHighlighter(TCustomHighlighter* highlighter);
    // A large document is highlighted ahead of the view in slices, so that neither a load
    // nor an edit waits for the whole text: the stored scan states of the first
    // ScannedLines() lines are current, the others wait for ScanAhead. A document of up
    // to ScanSliceLines lines is always scanned whole at once.
    static constexpr int ScanSliceLines = 20000;
    // Documents of this many lines have their spare line records moved to the caret's
    // line while idle (see ScanAhead).
    static constexpr int GapAheadLines = 1 << 20;
    int ScannedLines() const { return highlighter_ ? scannedTo_ : lines_.Count(); }
    // Scans on for about the given time; returns whether work remains. The view calls it
    // while idle after OnScanPending. Word wrap maps a large document lazily as well, and
    // goes on here too, as does moving the spare line records to the caret's line.
    bool ScanAhead(int milliseconds);
    // Scans up to the 1-based line when at most ScanSliceLines lines remain before it
    // (what a repaint is about to show); a line further on paints from the cleared state
    // until the scan reaches it.
    void EnsureScannedTo(int line);
    // Called when lines are left for ScanAhead (to highlight or to wrap).
    std::function<void(TCustomEditor* sender)> OnScanPending;
    // The bracket that matches the one at p, or (0, 0).
    TBufferCoord GetMatchingBracket(TBufferCoord p) const;

    // ---- find and replace ------------------------------------------------------------------
    // The engine find and replace searches with; the owner lends it and keeps it alive.
    TEditorSearchCustom* SearchEngine() const { return searchEngine_; }
    void SetSearchEngine(TEditorSearchCustom* engine) { searchEngine_ = engine; }
    // Finds the occurrences of search in the range the options give (the document or the
    // selection, from or up to the caret unless EntireScope), one line at a time, and
    // selects the first. With Replace it replaces it (asking OnReplaceText first with
    // Prompt); with ReplaceAll it goes on through the range, all replacements one undo
    // step once no prompt is left. Returns the number of occurrences found, skipped ones
    // included. An invalid pattern raises the engine's error before anything changes.
    int FindAndReplace(QByteArrayView search, QByteArrayView replacement, SearchOptions options);
    // Asked before each replacement while Prompt holds; line and column (1-based) give the
    // occurrence's start, which is selected.
    std::function<ReplaceAction(TCustomEditor* sender, const QByteArray& search, const QByteArray& replacement,
                                int line, int column)> OnReplaceText;

    // ---- word wrap -------------------------------------------------------------------------
    bool WordWrap() const { return wrap_ != nullptr; }
    void SetWordWrap(bool wrap);
    IEditorBufferPlugin* WrapPlugin() const { return wrap_.get(); }
    bool CaretAtRowEnd() const { return caretAtRowEnd_; }

    // ---- view support ------------------------------------------------------------------------
    // Moves the caret (without touching the selection) to the position a display cell
    // stands for, as a click or a page move does. With word wrap, a cell beyond the end of
    // a row that is not the last of its line shows the caret at the end of that row.
    void SetCaretFromDisplay(DisplayCoord cell);
    // Transient paint: raised with ttBefore before an operation changes what lies under
    // the caret (setting the caret, deleting characters, pasting) and with ttAfter after
    // it; the view raises ttAfter at the end of every paint. A locked ttBefore raises only
    // when the lock count goes from 0 to 1, a locked ttAfter only when it returns to 0;
    // an unlocked call raises only while the count is 0.
    void DoOnPaintTransient(TTransientType type, bool lock = false);
    std::function<void(TCustomEditor* sender, TTransientType type)> OnPaintTransient;
    // Whole lines were inserted or removed (1-based first line); the view tells its
    // plug-ins. Raised for every change of the buffer, edits and undo alike.
    std::function<void(TCustomEditor* sender, int firstLine, int count)> OnLinesInserted;
    std::function<void(TCustomEditor* sender, int firstLine, int count)> OnLinesDeleted;
    // Whether the view draws bookmarks from an image list of its own; new bookmarks use
    // the built-in glyphs exactly when it does not.
    bool BookmarkImagesAssigned() const { return bookmarkImages_; }
    void SetBookmarkImagesAssigned(bool assigned) { bookmarkImages_ = assigned; }

private:
    friend class TEditorEditing;
    friend class TEditorUndoReplay;

    // buffer notifications
    void linesChanging();
    void linesChanged();
    void linesCleared();
    void linesInserted(int index, int count);
    void linesDeleted(int index, int count);
    void linesPut(int index, int count);

    void statusChanged(TStatusChanges changes);
    // Repaints what of the old and the new selection differs from the selection last
    // shown. Runs whenever no paint lock is held, so a command that sets anchor and end
    // directly, or a buffer change that collapses the selection, leaves nothing stale.
    void repaintChangedSelection();
    void setCaretAndSelection(TBufferCoord caret, TBufferCoord anchor, TBufferCoord end);
    TBufferCoord clampSelectionPoint(TBufferCoord p) const;
    void internalSetCaret(TBufferCoord p, bool fromDisplay = false);
    void placeCaret(TBufferCoord p);
    void ensureCaretVisible(bool centre);
    void invalidateLines(int first, int last);
    bool belowWindow(int line) const;
    // Moves the buffer's spare records up to `records` toward the caret's line in a large
    // document; whether they are still away from it.
    bool gapAway(int records);
    void invalidateGutterLines(int first, int last);
    void invalidateSelection();
    void invalidateAll();
    void updateScrollBars();
    int maxTopRow() const;
    int maxLeftColumn() const;
    // The scroll bar's extent in rows or columns, before scaling to ScrollBarLimit.
    int scrollRange(TScrollBarKind kind) const;
    TByteSet wordChars() const;
    QByteArray selectedText(bool padColumns) const;
    void appendSelectedText(QByteArray& out, bool padColumns) const;
    void rescanAfterChange(int index, int mustScan);
    void reportPendingWork();
    int scanOn(int budget, bool invalidate);
    // The byte ranges of a line's string and comment tokens, merged and in order.
    std::vector<std::pair<int, int>> nonCodeRanges(int line) const;
    // The character set when it is UTF-8 (clusters take their cells), else none (a byte, a column).
    const CharacterSet* utf8Set() const { return charset_->isUtf8() ? charset_ : nullptr; }
    // Where the last walk over a line's columns stopped: a conversion further along the
    // same unchanged line goes on from there (one command asks for the caret's column
    // many times, and a long line's walk is long).
    struct ColumnWalk {
        int line = 0;
        quint64 stamp = 0;
        int tabWidth = 0;
        const CharacterSet* charset = nullptr;
        DisplayColumnsStop stop;
    };
    mutable ColumnWalk columnWalk_;
    DisplayColumnsStop columnWalkStart(int line, qsizetype byte, qint64 column) const;
    void rememberColumnWalk(int line, DisplayColumnsStop stop) const;
    TByteSet identChars() const;
    void undoListAdded(TEditorUndoList* list);
    void updateModified();
    void moveHorizontally(int delta, bool extend);
    void moveVertically(int delta, bool extend);
    void moveLineStart(bool extend);
    void moveLineEnd(bool extend);
    void pageVertically(int direction, bool extend);
    void scrollLine(int delta);
    void executeCommand(TEditorCommand command, char32_t ch, void* data);
    void onFocusCommand(TEditorCommand command);

    TEditorStringList lines_;
    const CharacterSet* charset_;
    IEditorView* view_ = nullptr;
    TMemoryClipboard ownClipboard_;
    IEditorClipboard* clipboard_ = &ownClipboard_;

    TBufferCoord caret_;
    int lastCaretColumn_ = 1;
    bool stepAside_ = false;
    bool caretAtRowEnd_ = false;
    TBufferCoord anchor_;
    TBufferCoord end_;
    TSelectionMode selectionMode_ = smNormal;
    struct ShownSelection {
        bool any = false;
        TBufferCoord start, finish;
        TSelectionMode mode = smNormal;
        bool operator==(const ShownSelection&) const = default;
    };
    ShownSelection shownSelection_;

    int topRow_ = 1;
    int leftColumn_ = 1;
    int visibleRows_ = 0;
    int visibleColumns_ = 0;
    int maxScrollWidth_ = 1024;
    TScrollStyle scrollBars_ = ssBoth;
    int wheelRemainder_ = 0;

    int paintLock_ = 0;
    TStatusChanges statusChanges_ = 0;
    bool linesChanging_ = false;
    int invalidFirstLine_ = 0;   // lines to repaint once the buffer's batch ends
    int invalidLastLine_ = 0;
    bool scrollBarsPending_ = false;
    bool caretPending_ = false;

    TEditorOptions options_ = DefaultEditorOptions;
    int tabWidth_ = 8;
    bool insertMode_ = true;
    bool readOnly_ = false;
    bool wantTabs_ = false;
    bool wantReturns_ = true;
    TEditorCaretType insertCaret_ = ctVerticalLine;
    TEditorCaretType overwriteCaret_ = ctBlock;

    TEditorSearchCustom* searchEngine_ = nullptr;

    TEditorUndoList undoList_;
    TEditorUndoList redoList_;
    bool undoing_ = false;
    bool redoing_ = false;
    bool modified_ = false;

    TEditorKeyStrokes keystrokes_;
    TEditorKeyInput keyInput_{&keystrokes_};
    TEditorKbdHandler kbdHandler_;
    struct HookedHandler {
        THookedCommandEvent event;
        void* data;
        const void* id;
    };
    QList<HookedHandler> hookedHandlers_;

    TEditorMarkList marks_;
    bool bookmarkKeys_ = true;

    TCustomHighlighter* highlighter_ = nullptr;
    int scannedTo_ = 0;   // lines [0, scannedTo_) hold current scan states
    std::unique_ptr<IEditorBufferPlugin> wrap_;

    int transientLock_ = 0;
    bool bookmarkImages_ = false;
};
