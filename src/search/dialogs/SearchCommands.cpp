/*
 * Connects the frame's search actions to handlers for the find and replace dialog, find next and
 * previous, go to line, and find in files. The values last confirmed in the dialog are kept in
 * state_ and reused by RunSearch, so find next and previous repeat the last search without a
 * dialog. RunSearch picks the plain or regex engine, hooks a replace prompt for the length of one
 * FindAndReplace call, and reports failures or no match. Find in files opens a form whose callback
 * activates or opens the file and selects the match.
 */
#include "search/dialogs/SearchCommands.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SharedHelpers.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "search/dialogs/SearchDialogs.h"
#include "search/dialogs/TFindFilesForm.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QMdiArea>

#include <climits>

#include <optional>

namespace {

// Histories keep at most this many entries, newest first.
constexpr int HistoryLimit = 10;

} // namespace

SearchCommands::SearchCommands(TFrameForm& frame) : frame_(frame)
{
    TActionList& a = frame_.actions();
    a.handle("actSearch", [this] { ShowSearchDialog(false); });
    a.handle("actReplace", [this] { ShowSearchDialog(true); });
    a.handle("actSearchNext", [this] { RunSearch(false, false); });
    a.handle("actSearchPrev", [this] { RunSearch(false, true); });
    a.handle("actGotoLine", [this] { GoToLine(); });
    a.handle("actFindFiles", [this] { ShowFindInFiles(); });
}

// The form deletes itself on close and blocks the other windows while open; the returned pointer
// is not valid after that.
TFindFilesForm* SearchCommands::ShowFindInFiles()
{
    auto* form = new TFindFilesForm(&frame_, frame_.dialogs(), [this](const QString& path, qint64 line, int column, int length) {
        OpenFoundFile(path, line, column, length);
    });
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

void SearchCommands::OpenFoundFile(const QString& path, qint64 line, int column, int length)
{
    TEditForm* document = nullptr;
    for (TEditForm* open : frame_.documents())
        if (open->hasFile() && SamePath(open->DocumentFileName(), path)) {
            document = open;
            frame_.mdiArea()->setActiveSubWindow(open->subWindow());
            break;
        }
    if (!document)
        document = frame_.OpenDocument(path);
    if (!document || line <= 0 || line > INT_MAX)
        return;
    // As find does: the caret at the match's end, the match selected, the line centred.
    TCustomEditor& e = document->engine();
    const TBufferCoord start{column, int(line)}, end{column + length, int(line)};
    e.PlaceCaretAndSelection(end, start, end);
    e.EnsureCursorPosVisibleEx(true);
}

void SearchCommands::GoToLine()
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    TCustomEditor& e = document->engine();
    QString answer = QString::number(e.CaretY());
    if (!frame_.dialogs().askText(&frame_, QStringLiteral("Go to line"), QStringLiteral("Enter line number:"), answer))
        return;
    bool ok = false;
    const int line = answer.trimmed().toInt(&ok);
    // Text that is not a whole number is reported, and the caret stays where it was.
    if (!ok) {
        frame_.dialogs().error(&frame_, QStringLiteral("'%1' is not a valid integer value").arg(answer));
        return;
    }
    // The column stays; the editor keeps the position inside the text.
    e.SetCaretXY({e.CaretX(), line});
}

// An entry equal except for case is replaced by the new text at the front: "foo" added to "Foo",
// "bar" gives "foo", "bar". Empty text is never stored.
void SearchCommands::pushHistory(QStringList& history, const QString& text)
{
    if (text.isEmpty())
        return;
    history.removeIf([&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
    history.prepend(text);
    while (history.size() > HistoryLimit) history.removeLast();
}

void SearchCommands::ShowSearchDialog(bool replace)
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    const TCustomEditor& e = document->engine();
    // Starts from the last values, so options carry over; only the search text is replaced.
    SearchDialogValues v = state_.last;
    // A selection within one line is what to look for; otherwise the word at the caret.
    const bool oneLine = e.SelAvail() && e.SelectionStart().LineNumber == e.SelectionFinish().LineNumber;
    v.searchText = e.Charset().toUnicode(oneLine ? e.SelectedText() : e.WordAtCursor());
    if (!frame_.dialogs().editSearch(&frame_, replace, v))
        return;

    pushHistory(v.searchHistory, v.searchText);
    if (replace) {
        pushHistory(v.replaceHistory, v.replaceText);
    } else {
        // The find dialog has no replacement to change.
        v.replaceText = state_.last.replaceText;
        v.replaceHistory = state_.last.replaceHistory;
        v.escapeSequences = state_.last.escapeSequences;
    }
    // Find next first continues from the caret only if the dialog asked for it; once a search has
    // run, it always continues.
    state_.last = v;
    state_.continueFromCaret = v.fromCaret;
    if (!v.searchText.isEmpty()) {
        RunSearch(replace, v.backwards);
        state_.continueFromCaret = true;
    }
}

void SearchCommands::RunSearch(bool replace, bool backwards)
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    TCustomEditor& e = document->engine();

    SearchOptions options;
    if (replace) options |= SearchOption::Replace | SearchOption::ReplaceAll | SearchOption::Prompt;
    if (backwards) options |= SearchOption::Backwards;
    const SearchDialogValues& last = state_.last;
    if (last.matchCase) options |= SearchOption::MatchCase;
    // Without continuing from the caret, the search covers the whole scope.
    if (!state_.continueFromCaret) options |= SearchOption::EntireScope;
    if (last.selectedOnly) options |= SearchOption::SelectedOnly;
    if (last.wholeWords) options |= SearchOption::WholeWord;
    // Escape sequences are expanded only when replacing.
    const QString replacement = replace && last.escapeSequences ? UnescapeText(last.replaceText) : last.replaceText;

    e.SetSearchEngine(last.regularExpression ? static_cast<TEditorSearchCustom*>(&regex_) : &plain_);
    // The prompt callback is attached only for this call and removed below, including after an
    // ENorvelError.
    e.OnReplaceText = [this, document](TCustomEditor*, const QByteArray& search, const QByteArray& with,
                                       int line, int column) { return confirm(*document, search, with, line, column); };
    int found = 0;
    std::optional<QString> failure;   // an invalid pattern, or an edit that failed
    try {
        found = e.FindAndReplace(e.Charset().fromUnicode(last.searchText), e.Charset().fromUnicode(replacement),
                                 options);
    } catch (const ENorvelError& error) {
        failure = error.message();
    }
    e.OnReplaceText = nullptr;
    if (failure) {
        frame_.dialogs().error(&frame_, *failure);
        return;
    }
    // With no match, the selection collapses to its start or its end, depending on the direction.
    if (found == 0) {
        QApplication::beep();
        frame_.dialogs().error(&frame_, QStringLiteral("Text not found!"));
        e.SetCaretXY(backwards ? e.SelectionStart() : e.SelectionFinish());
    }
}

// Text replaced by itself is skipped without asking. The prompt gets the document's screen
// rectangle, the match's screen x, and the y below its line as well as the y at its top.
ReplaceAction SearchCommands::confirm(TEditForm& document, const QByteArray& search, const QByteArray& replacement,
                                      int line, int column)
{
    if (search == replacement)
        return ReplaceAction::Skip;
    TEditor& view = document.editor();
    const TCustomEditor& e = document.engine();
    const QPoint cell = view.RowColumnToPixels(e.BufferToDisplayPos({column, line}));
    const QPoint upper = view.viewport()->mapToGlobal(cell);
    const QRect area(document.mapToGlobal(QPoint(0, 0)), document.size());
    return frame_.dialogs().confirmReplace(&frame_, area, upper.x(), upper.y() + view.LineHeight(), upper.y(),
                                           e.Charset().toUnicode(search));
}
