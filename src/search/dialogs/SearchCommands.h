// Find, Find Next, Find Previous, Replace and Go to line: the frame's side of the Search menu.
#pragma once

#include "search/TEditorRegexSearch.h"
#include "search/TEditorSearch.h"
#include "search/dialogs/SearchDialogs.h"

#include <QStringList>

class TEditForm;
class TFindFilesForm;
class TFrameForm;

// What the last find or replace dialog left, kept for the whole run and never written to
// the settings file. The replacement is kept as typed, escape sequences unresolved.
struct SearchState {
    SearchDialogValues last;
    // Whether Find Next and Find Previous start at the caret (false until a dialog ran).
    bool continueFromCaret = false;
};

class SearchCommands {
public:
    explicit SearchCommands(TFrameForm& frame);

    // Find... and Replace: the dialog, prefilled from the selection or the word at the
    // caret; on OK the settings are kept and, with a search text, the search runs.
    void ShowSearchDialog(bool replace);
    // One search (or a replace of every occurrence, asking for each) with the kept
    // settings in the active document. Nothing found: a beep, "Text not found!", and the
    // selection collapsed to its end (to its start going backwards).
    void RunSearch(bool replace, bool backwards);

    // "Go to line...": asks for a line number and moves the caret there, keeping its column.
    void GoToLine();

    // "Find in Files...": a new window over the frame (modal, deleted when closed).
    TFindFilesForm* ShowFindInFiles();
    // Opens path, or brings its document forward when it is open already, and selects
    // length bytes from the 1-based column of the line (none for line 0).
    void OpenFoundFile(const QString& path, qint64 line, int column, int length);

    const SearchState& state() const { return state_; }

    // Moves a non-empty text to the top of a history (an entry equal but for case goes)
    // and keeps the newest ten.
    static void pushHistory(QStringList& history, const QString& text);

private:
    ReplaceAction confirm(TEditForm& document, const QByteArray& search, const QByteArray& replacement,
                          int line, int column);

    TFrameForm& frame_;
    SearchState state_;
    TEditorSearch plain_;
    TEditorRegexSearch regex_;
};
