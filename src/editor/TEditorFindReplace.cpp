// Find and replace: walks the document line by line with the lent search engine.
#include "editor/TCustomEditor.h"

#include "core/NorvelError.h"
#include "editor/PaintLockGuard.h"
#include "search/TEditorSearchCustom.h"

namespace {

// What has to be undone on every way out, errors included.
struct FindReplaceRun {
    TCustomEditor& editor;
    bool paintLocked = false;
    bool undoBlockOpen = false;

    explicit FindReplaceRun(TCustomEditor& e) : editor(e) { editor.DoOnPaintTransient(ttBefore); }
    ~FindReplaceRun()
    {
        if (paintLocked) editor.DecPaintLock();
        if (undoBlockOpen) editor.EndUndoBlock();
        editor.DoOnPaintTransient(ttAfter);
    }
    void lockPaint()
    {
        if (!paintLocked) { editor.IncPaintLock(); paintLocked = true; }
    }
    void openUndoBlock()
    {
        if (!undoBlockOpen) { editor.BeginUndoBlock(); undoBlockOpen = true; }
    }
};

} // namespace

int TCustomEditor::FindAndReplace(QByteArrayView search, QByteArrayView replacement, SearchOptions options)
{
    if (!searchEngine_)
        throw ENorvelError(QStringLiteral("No search engine has been assigned"));
    if (search.isEmpty())
        return 0;
    if (!SelAvail())
        options.setFlag(SearchOption::SelectedOnly, false);
    // A read-only document is searched, never changed.
    if (readOnly_)
        options &= ~SearchOptions(SearchOption::Replace | SearchOption::ReplaceAll | SearchOption::Prompt);
    const bool backwards = options.testFlag(SearchOption::Backwards);
    const bool selectedOnly = options.testFlag(SearchOption::SelectedOnly);
    const bool replacing = options & (SearchOption::Replace | SearchOption::ReplaceAll);

    // The range, start and end as 1-based (char, line).
    TBufferCoord start, end;
    if (selectedOnly) {
        start = SelectionStart();
        end = SelectionFinish();
        if (selectionMode_ == smLine) {
            start.CharIndex = 1;
            end.CharIndex = int(lines_.LineView(end.LineNumber - 1).size()) + 1;
        } else if (selectionMode_ == smColumn && start.CharIndex > end.CharIndex) {
            std::swap(start.CharIndex, end.CharIndex);
        }
    } else {
        start = TBufferCoord{1, 1};
        const int last = qMax(1, LineCount());
        end = TBufferCoord{int(lines_.LineView(last - 1).size()) + 1, last};
        if (!options.testFlag(SearchOption::EntireScope)) {
            if (backwards) end = caret_;
            else start = caret_;
        }
    }
    // The selection's own shape bounds the occurrences only when the search keeps to the
    // selection; otherwise the range is plain text from or up to the caret.
    const TSelectionMode rangeMode = selectedOnly ? selectionMode_ : smNormal;

    searchEngine_->AssignCharacterSet(*charset_);
    searchEngine_->AssignOptions(options);
    searchEngine_->AssignPattern(search);

    FindReplaceRun run(*this);
    bool replaceAll = options.testFlag(SearchOption::ReplaceAll);
    bool prompt = options.testFlag(SearchOption::Prompt);
    if (replaceAll) {
        run.lockPaint();
        if (!prompt) run.openUndoBlock();
    }

    int count = 0;
    const int step = backwards ? -1 : 1;
    for (int line = backwards ? end.LineNumber : start.LineNumber;
         line >= start.LineNumber && line <= end.LineNumber; line += step) {
        const int n = searchEngine_->ScanLine(lines_.LineView(line - 1));
        // Where the text the engine scanned now stands: a replacement moves the rest of
        // the line, and one with line breaks moves it onto a later line.
        int offset = 0;
        int index = backwards ? n - 1 : 0;
        for (int k = 0; k < n; ++k, index += step) {
            const int scannedStart = searchEngine_->MatchStart(index);
            const int found = scannedStart + offset;
            const int length = searchEngine_->MatchLength(index);
            bool inRange = true;
            switch (rangeMode) {
            case smColumn:
                if (end.CharIndex > start.CharIndex)
                    inRange = found >= start.CharIndex && found + length <= end.CharIndex;
                break;
            case smLine:
                break;
            default:
                inRange = !(line == start.LineNumber && found < start.CharIndex)
                          && !(line == end.LineNumber && found + length > end.CharIndex);
            }
            if (!inRange)
                continue;

            ++count;
            const TBufferCoord begin{found, line};
            const TBufferCoord finish{found + length, line};
            if (visibleRows_ > 0) {
                const int row = LineToRow(line);
                if (row < topRow_ || row > topRow_ + visibleRows_ - 1)
                    SetTopRow(qMax(1, row - visibleRows_ / 2));
            }
            // The caret stands at the selection's moving end: its end for a forward
            // search, its start for a backward one.
            if (backwards)
                PlaceCaretAndSelection(begin, finish, begin);
            else
                PlaceCaretAndSelection(finish, begin, finish);
            if (!replacing)
                return count;

            ReplaceAction action = ReplaceAction::Replace;
            if (prompt && OnReplaceText) {
                action = OnReplaceText(this, search.toByteArray(), replacement.toByteArray(), line, found);
                if (action == ReplaceAction::Cancel)
                    return count;
            }
            if (action == ReplaceAction::ReplaceAll) {
                replaceAll = true;
                run.lockPaint();
                prompt = false;
                run.openUndoBlock();
            }
            if (action != ReplaceAction::Skip) {
                const QByteArray text = searchEngine_->ReplacementForMatch(
                    index, lines_.LineView(line - 1).sliced(found - 1, length), replacement);
                // The occurrence is replaced as plain text, whatever shape of selection the
                // editor is in: a line or column shape would take more than the occurrence.
                {
                    struct Restore {
                        TSelectionMode& mode;
                        const TSelectionMode saved;
                        ~Restore() { mode = saved; }
                    } restore{selectionMode_, selectionMode_};
                    selectionMode_ = smNormal;
                    SetSelectedText(text);
                }
                if (!backwards) {
                    // The rest of the scanned line now begins at the caret.
                    const int movedBy = caret_.CharIndex - (scannedStart + length) - offset;
                    const int linesAdded = caret_.LineNumber - line;
                    if (line == end.LineNumber && rangeMode != smColumn)
                        end.CharIndex += movedBy;
                    end.LineNumber += linesAdded;
                    offset = caret_.CharIndex - (scannedStart + length);
                    line = caret_.LineNumber;
                }
            }
            if (!replaceAll)
                return count;
        }
    }
    return count;
}
