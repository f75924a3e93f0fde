/*
 * Tests that drive a whole TFrameForm through FrameFixture's stub dialogs: the queued answers
 * (answers, saveNames, searchEdits, replaceAnswers, textAnswers) stand in for the user, and shown
 * records every message or prompt in order. Settings are written before a frame is built, because
 * the frame reads LastDir, MRU entries and shortcuts when it is constructed. A test that needs two
 * runs builds the first frame in an inner block, so its close and destruction write the settings
 * the second frame then reads. The tests cover start-up, opening and captions, action rules, the
 * status bar, saving and backups, view state, recent files, search and replace, go to line and the
 * placement of the replace confirmation.
 */
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "search/dialogs/SearchCommands.h"
#include "search/dialogs/SearchDialogs.h"
#include "shell/TDocumentTabBar.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include "FrameTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

class FrameTest : public FrameFixture {};

// NewOnStart is left unset, so firstIdle with no files opens one untitled document: its caption is
// Untitled0 while its file name is plain "Untitled", the frame gets the default geometry, and the
// Hwnd key appears in the "~ini" section.
TEST_F(FrameTest, FreshStartOpensUntitled0AtTheDefaultPlaceAndPublishesItsWindow)
{
    TFrameForm frame(&dialogs);
    frame.show();
    frame.firstIdle({});
    EXPECT_EQ(frame.pos(), QPoint(10, 10));
    EXPECT_EQ(frame.size(), QSize(630, 400));
    EXPECT_EQ(tabs(frame), QStringList{"Untitled0"});
    ASSERT_NE(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), "Untitled");
    EXPECT_TRUE(SettingExists(SettingsFilePath(), "~ini", "Hwnd"));
}

TEST_F(FrameTest, CommandLineFilesOpenInOrderAfterTheNewDocument)
{
    const QString a = file("a.txt", "A"), b = file("b.cpp", "int b;");
    {
        TFrameForm frame(&dialogs);
        frame.show();
        // After the new document the files open in command-line order, the last one ends up
        // active, and b.cpp gets the C/C++ highlighter from its extension.
        frame.firstIdle({a, b});
        EXPECT_EQ(tabs(frame), QStringList({"Untitled0", "a.txt", "b.cpp"}));
        EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), b);
        ASSERT_NE(frame.ActiveDocument()->engine().Highlighter(), nullptr);
        EXPECT_EQ(frame.ActiveDocument()->engine().Highlighter()->LanguageTitle(), "C/C++");
    }
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    frame.firstIdle({a, b});
    EXPECT_EQ(tabs(frame), QStringList({"a.txt", "b.cpp"}));
}

TEST_F(FrameTest, FilesWithoutAnExtensionChooseByNameOrFirstLine)
{
    setting("General", "NewOnStart", "0");
    const QString make = file("Makefile", "all:\n"), script = file("tool", "#!/usr/bin/env python3\nprint(1)\n"),
                  notes = file("notes", "plain\n");
    TFrameForm frame(&dialogs);
    frame.show();
    frame.firstIdle({make, script, notes});
    std::map<QString, QString> chosen;
    for (TEditForm* d : frame.documents())
        chosen[QFileInfo(d->DocumentFileName()).fileName()] =
            d->engine().Highlighter() ? highlighterDisplayName(*d->engine().Highlighter()) : "none";
    EXPECT_EQ(chosen, (std::map<QString, QString>{{"Makefile", "Makefile"}, {"tool", "Python"}, {"notes", "none"}}));
}

TEST_F(FrameTest, UntitledNumbersAreNeverReusedAndCaptionsStayUnique)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    // Trace: Untitled0 and Untitled1 open, Untitled0 closes, and the next one is Untitled2, not a
    // new Untitled0.
    TEditForm* first = frame.OpenDocument({});
    frame.OpenDocument({});
    frame.documentCommands().closeDocument(first);
    frame.OpenDocument({});
    EXPECT_EQ(tabs(frame), QStringList({"Untitled1", "Untitled2"}));

    const QString x = file("x/a.txt", "1"), y = file("y/a.txt", "2");
    frame.OpenDocument(x);
    // Two files with the same name in different folders get distinct tab captions; the second one
    // gains " (1)".
    frame.OpenDocument(y);
    EXPECT_EQ(tabs(frame).mid(2), QStringList({"a.txt", "a.txt (1)"}));
    // Opening an already open file or a missing one returns nullptr and shows an error, in the
    // order recorded below.
    EXPECT_EQ(frame.OpenDocument(y), nullptr);
    EXPECT_EQ(frame.OpenDocument(files.filePath("missing.txt")), nullptr);
    // With several files on the command line the message says which one is missing.
    EXPECT_EQ(dialogs.shown, QStringList({"error: File already opened!",
                                          "error: File not exists!\n" + files.filePath("missing.txt")}));
}

TEST_F(FrameTest, ActionsFollowTheirRules)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    // With no document every document command is disabled while new, open and exit stay usable,
    // and all five status panels are empty.
    for (const char* name : {"actSave", "actSearch", "actSearchNext", "actReplace", "actCut", "actCaseUpper", "actHTMLBold", "actClose"})
        EXPECT_FALSE(enabled(frame, name)) << name;
    for (const char* name : {"actFileNew", "actFileOpen", "actExit"})
        EXPECT_TRUE(enabled(frame, name)) << name;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(frame.statusPanel(i)->text().isEmpty());

    // Opening and closing update the actions at once, not at the next idle tick: a
    // shortcut pressed right after start must find Save enabled.
    TEditForm* only = frame.OpenDocument({});
    EXPECT_TRUE(frame.actions()["actSave"]->isEnabled());
    frame.documentCommands().closeDocument(only);
    EXPECT_FALSE(frame.actions()["actSave"]->isEnabled());

    // One document gives Next and Prev nothing to go to; with three open, the last one opened,
    // Untitled3, is active, and Prev moves to the middle one, from which both directions are
    // enabled.
    frame.OpenDocument({});
    EXPECT_FALSE(enabled(frame, "actNext"));
    EXPECT_FALSE(enabled(frame, "actPrev"));
    EXPECT_FALSE(enabled(frame, "actReload")) << "an untitled document has no file";
    frame.OpenDocument({});
    frame.OpenDocument({});
    trigger(frame, "actPrev");
    EXPECT_TRUE(enabled(frame, "actNext"));
    EXPECT_TRUE(enabled(frame, "actPrev"));
    EXPECT_EQ(frame.ActiveDocument()->caption(), "Untitled2");
    EXPECT_TRUE(enabled(frame, "actSearch"));
    // isHandled must be true for each action, meaning it has a command behind it.
    for (QAction* a : frame.actions().actions())
        EXPECT_TRUE(frame.actions().isHandled(a)) << a->objectName().toStdString() << " has no command";
    EXPECT_TRUE(enabled(frame, "actFindFiles"));
}

TEST_F(FrameTest, StatusBarShowsCaretModifiedModeHighlighterAndFile)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    const QString path = file("s.cpp", "abc\nline two\n");
    TEditForm* d = frame.OpenDocument(path);
    // The caret goes before the blank in "line two"; typing x puts it at column 6, as panel 0 then
    // reports.
    d->engine().SetCaretXY({5, 2});
    d->engine().RunCommand(ecChar, U'x');
    frame.updateActions();
    EXPECT_EQ(frame.statusPanel(0)->text(), "2: 6 ");
    EXPECT_EQ(frame.statusPanel(1)->text(), "Modified");
    EXPECT_EQ(frame.statusPanel(2)->text(), "Insert");
    EXPECT_EQ(frame.statusPanel(3)->text(), "C/C++");
    EXPECT_EQ(frame.statusPanel(4)->text(), " " + path);
}

TEST_F(FrameTest, SavePromptKeepsTextWhenSavingDidNotHappen)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* d = frame.OpenDocument({});
    d->engine().SetText("precious");
    d->engine().SetModified(true);
    // Cancel keeps the document; Yes with no queued save name cancels the save dialog and keeps it
    // too; only No discards the text and closes it.
    dialogs.answers = {UserDialogs::Cancel};
    EXPECT_FALSE(frame.documentCommands().closeDocument(d));
    dialogs.answers = {UserDialogs::Yes};   // Yes, then the save dialog is cancelled
    EXPECT_FALSE(frame.documentCommands().closeDocument(d));
    EXPECT_EQ(tabs(frame), QStringList{"Untitled0"}) << "closing would lose the text";
    dialogs.answers = {UserDialogs::No};
    EXPECT_TRUE(frame.documentCommands().closeDocument(d));
    EXPECT_TRUE(tabs(frame).isEmpty());
}

TEST_F(FrameTest, SaveKeepsTheLineBreaksAndSaveAsRenamesTheTab)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    // The file uses lone CR line breaks; saving after inserting "!" writes them unchanged and
    // clears Modified.
    const QString path = file("doc.txt", "one\rtwo\r");
    TEditForm* d = frame.OpenDocument(path);
    d->engine().SetCaretXY({4, 1});
    d->engine().RunCommand(ecChar, U'!');
    trigger(frame, "actSave");
    EXPECT_EQ(ReadFileBytes(path), "one!\rtwo\r");
    EXPECT_FALSE(d->engine().Modified());

    // Save As into another folder under the same name leaves the caption alone; a new name renames
    // the tab and picks the highlighter by the new extension.
    dialogs.saveNames = {files.filePath("other/doc.txt")};
    QDir().mkpath(files.filePath("other"));
    trigger(frame, "actSaveAs");
    EXPECT_EQ(tabs(frame), QStringList{"doc.txt"}) << "only the folder changed";
    dialogs.saveNames = {files.filePath("other/code.c")};
    trigger(frame, "actSaveAs");
    EXPECT_EQ(tabs(frame), QStringList{"code.c"});
    ASSERT_NE(d->engine().Highlighter(), nullptr);
    EXPECT_EQ(highlighterDisplayName(*d->engine().Highlighter()), "C-C++");
}

TEST_F(FrameTest, CloseAllStopsOnlyForTheCancelledDocument)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    for (int i = 0; i < 3; ++i) {
        TEditForm* d = frame.OpenDocument({});
        d->engine().SetText("x");
        d->engine().SetModified(true);
    }
    // Each answer is used by one document in turn; the Cancel keeps only the second document, and
    // Close All goes on to close the third.
    dialogs.answers = {UserDialogs::No, UserDialogs::Cancel, UserDialogs::No};
    trigger(frame, "actCloseAll");
    EXPECT_EQ(tabs(frame).size(), 1);
}

TEST_F(FrameTest, BackupsAreWrittenBesideTheFileAndUntitledOnesInTheSettingsFolder)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    const QString path = file("b.txt", "bak\n");
    TEditForm* d = frame.OpenDocument(path);
    // The backup sits beside the file, named as the path plus a suffix ending in ".bak", and holds
    // the file's bytes.
    const QString backup = frame.documentCommands().MakeBackup(*d);
    EXPECT_TRUE(backup.startsWith(path + "."));
    EXPECT_TRUE(backup.endsWith(".bak"));
    EXPECT_EQ(ReadFileBytes(backup), "bak\n");
    frame.OpenDocument({})->engine().SetText("draft");
    // autoBackup writes an untitled document into the settings folder as Untitled.bak; its text
    // "draft" is written with a CRLF line end.
    frame.documentCommands().autoBackup();
    EXPECT_EQ(ReadFileBytes(SettingsFolder() + "/Untitled.bak"), "draft\r\n");
}

TEST_F(FrameTest, ViewStateIsKeptBetweenRuns)
{
    {
        TFrameForm frame(&dialogs);
        frame.show();
        // The first run hides the tab dock and flips the HTML toolbar twice, checking that the
        // action's check mark follows the bar; close stores this state for the second frame.
        trigger(frame, "actViewTabs");
        EXPECT_FALSE(frame.tabDock()->isVisible());
        const bool htmlShown = frame.toolBar("HTMLBar")->isVisible();
        trigger(frame, "actViewHTMLBar");
        frame.updateActions();
        EXPECT_NE(frame.toolBar("HTMLBar")->isVisible(), htmlShown);
        EXPECT_NE(frame.actions()["actViewHTMLBar"]->isChecked(), htmlShown);
        trigger(frame, "actViewHTMLBar");
        EXPECT_EQ(frame.toolBar("HTMLBar")->isVisible(), htmlShown);
        frame.close();
    }
    TFrameForm frame(&dialogs);
    frame.show();
    frame.updateActions();
    EXPECT_FALSE(frame.tabDock()->isVisible());
    EXPECT_FALSE(frame.actions()["actViewTabs"]->isChecked());
    // The main toolbar's layout revision is stored under "Rev" as 3.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ToolbarsMainToolbar", "Rev", 0), 3);
}

TEST_F(FrameTest, FullScreenTakesTheDocumentOutAndBringsItBack)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* d = frame.OpenDocument({});
    // In full screen the document becomes a window of its own but stays the active one; new and
    // open are disabled meanwhile, and only the full screen action can bring it back.
    trigger(frame, "actViewFullScreen");
    EXPECT_EQ(frame.FullScreenDocument(), d);
    EXPECT_EQ(frame.ActiveDocument(), d);
    EXPECT_TRUE(d->isWindow());
    EXPECT_FALSE(enabled(frame, "actFileNew"));
    EXPECT_FALSE(enabled(frame, "actFileOpen"));
    EXPECT_TRUE(enabled(frame, "actViewFullScreen"));
    trigger(frame, "actViewFullScreen");
    EXPECT_EQ(frame.FullScreenDocument(), nullptr);
    EXPECT_FALSE(d->isWindow());
    // Coming back puts the document into its own subwindow again and restores its maximized state.
    EXPECT_EQ(d->subWindow()->widget(), d);
    EXPECT_TRUE(d->subWindow()->isMaximized()) << "a maximized document comes back maximized";
}

TEST_F(FrameTest, RecentFilesLoadEveryStoredEntryAndKeepSevenNewOnes)
{
    setting("General", "NewOnStart", "0");
    setting("MRU", "Count", "10");
    // Ten entries are stored as MRU/0 to MRU/9, with Count set to 10.
    for (int i = 0; i < 10; ++i) setting("MRU", QByteArray::number(i).constData(), QStringLiteral("/old/%1").arg(i));
    TFrameForm frame(&dialogs);
    EXPECT_EQ(frame.recentFiles().paths().size(), 10);
    const QString path = file("r.txt", "r");
    // The opened file becomes the first entry while the count stays at ten; close then writes it
    // to MRU/0.
    frame.OpenDocument(path);
    EXPECT_EQ(frame.recentFiles().paths().first(), path);
    EXPECT_EQ(frame.recentFiles().paths().size(), 10) << "the seventh entry made room";
    frame.close();
    EXPECT_EQ(ReadSettingString(SettingsFilePath(), "MRU", "0", {}), path);
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "MRU", "Count", 0), 10);
}

TEST_F(FrameTest, ShortcutsComeFromTheSettings)
{
    // A stored value of "0" leaves actSave without a shortcut, while actions with no stored value
    // keep their default shortcut.
    setting("ShortCuts", "actSave", "0");
    TFrameForm frame(&dialogs);
    EXPECT_TRUE(frame.actions()["actSave"]->shortcut().isEmpty());
    EXPECT_FALSE(frame.actions()["actFileOpen"]->shortcut().isEmpty());
}

TEST_F(FrameTest, AnAddressNothingCanOpenIsReported)
{
    setting("Help", "Homepage", "http://[broken");
    TFrameForm frame(&dialogs);
    // A homepage address that cannot be opened gives one error message that quotes the address.
    trigger(frame, "actHomepage");
    EXPECT_EQ(dialogs.shown, QStringList{"error: Unable to open http://[broken"});
}

// ---- find and replace ------------------------------------------------------------------------

auto searchFor(QString text, QString replacement = {}, bool escapes = false, bool regex = false)
{
    // The returned lambda fills the dialog's values as if the user had typed them; it is queued in
    // dialogs.searchEdits and captures its arguments by value.
    return [=](SearchDialogValues& v) {
        v.searchText = text;
        v.replaceText = replacement;
        v.escapeSequences = escapes;
        v.regularExpression = regex;
    };
}

TEST_F(FrameTest, TheFindDialogOffersTheOneLineSelectionOrTheWordAtTheCaret)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TCustomEditor& e = frame.OpenDocument(file("a.txt", "alpha beta\r\ngamma  delta"))->engine();
    // A selection within one line is offered as is; a selection over two lines gives the word at
    // the caret, {3, 2} inside "gamma"; a caret at column 7, between the two blanks, gives
    // nothing.
    e.PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    trigger(frame, "actSearch");
    e.PlaceCaretAndSelection({3, 2}, {3, 1}, {3, 2});
    trigger(frame, "actSearch");
    e.SetCaretXY({7, 2});
    trigger(frame, "actSearch");
    // With no search edits queued, every dialog counts as cancelled, so no search runs.
    ASSERT_EQ(dialogs.searchShown.size(), 3u);
    EXPECT_EQ(dialogs.searchShown[0].searchText, "alpha");
    EXPECT_EQ(dialogs.searchShown[1].searchText, "gamma") << "a selection over two lines gives the word";
    EXPECT_EQ(dialogs.searchShown[2].searchText, "") << "between two blanks";
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "cancelled dialogs search nothing";
}

TEST_F(FrameTest, SearchHistoryKeepsTheNewestTenAndOneSpellingOfAWord)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    frame.OpenDocument(file("a.txt", "text"));
    // Eleven searches, p0 to p10: the history keeps the newest ten, so p0 drops out, and the
    // dialog shows the history as it stood before its own search.
    for (int i = 0; i <= 10; ++i) {
        dialogs.searchEdits.push_back(searchFor(QStringLiteral("p%1").arg(i)));
        trigger(frame, "actSearch");
    }
    QStringList history = frame.searchCommands().state().last.searchHistory;
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), "p10");
    EXPECT_EQ(history.last(), "p1");
    EXPECT_EQ(dialogs.searchShown.back().searchHistory.first(), "p9") << "the dialog shows the history";

    // "Foo" replaces "foo" regardless of case and moves to the front, so only one spelling of the
    // word stays.
    dialogs.searchEdits = {searchFor("foo"), searchFor("Foo")};
    trigger(frame, "actSearch");
    trigger(frame, "actSearch");
    history = frame.searchCommands().state().last.searchHistory;
    EXPECT_EQ(history.first(), "Foo");
    EXPECT_EQ(history.filter("foo", Qt::CaseInsensitive).size(), 1);
}

TEST_F(FrameTest, FindNextAndPreviousWalkFromTheCaretWithoutWrappingAround)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TCustomEditor& e = frame.OpenDocument(file("a.txt", "ab ab"))->engine();
    // Find Next before any search has nothing to look for and reports the text as not found.
    trigger(frame, "actSearchNext");
    EXPECT_EQ(dialogs.shown, QStringList{"error: Text not found!"}) << "nothing to look for yet";

    // The caret sits on the second "ab", yet the dialog's first search starts at the top and
    // selects column 1.
    e.SetCaretXY({5, 1});
    dialogs.searchEdits = {searchFor("ab")};
    trigger(frame, "actSearch");
    EXPECT_EQ(e.SelectionStart(), (TBufferCoord{1, 1})) << "the first search covers the whole document";
    trigger(frame, "actSearchNext");
    EXPECT_EQ(e.SelectionStart(), (TBufferCoord{4, 1}));
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{6, 1}));
    dialogs.shown.clear();
    // Nothing follows the match at column 4, so Find Next does not wrap around: it clears the
    // selection and leaves the caret at column 6.
    trigger(frame, "actSearchNext");
    EXPECT_EQ(dialogs.shown, QStringList{"error: Text not found!"});
    EXPECT_FALSE(e.SelAvail());
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{6, 1}));
    // Searching backward selects the same match, with the caret at its start (column 4) instead of
    // its end.
    trigger(frame, "actSearchPrev");
    EXPECT_EQ(e.SelectionStart(), (TBufferCoord{4, 1}));
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{4, 1}));
}

TEST_F(FrameTest, ReplaceAsksForEachOccurrenceAndResolvesEscapeSequences)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TCustomEditor& e = frame.OpenDocument(file("a.txt", "a a a"))->engine();
    dialogs.searchEdits = {searchFor("a", "bb")};
    // A single ReplaceAll answer at the first confirmation replaces all three occurrences, and the
    // whole change undoes in one step.
    dialogs.replaceAnswers = {ReplaceAction::ReplaceAll};
    trigger(frame, "actReplace");
    EXPECT_EQ(e.Text(), "bb bb bb");
    EXPECT_EQ(dialogs.shown, QStringList{"confirm: a"});
    e.Undo();
    EXPECT_EQ(e.Text(), "a a a") << "one undo step";

    dialogs.shown.clear();
    dialogs.searchEdits = {searchFor("a", "a")};
    trigger(frame, "actReplace");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "replacing a text by itself asks nothing and reports nothing";

    e.SetText("x,y");
    // With escape sequences on, "\\n" is replaced by a line break, written as CRLF, while the
    // search state keeps the text as typed.
    dialogs.searchEdits = {searchFor(",", "\\n", true)};
    dialogs.replaceAnswers = {ReplaceAction::Replace};
    trigger(frame, "actReplace");
    EXPECT_EQ(e.Text(), "x\r\ny");
    EXPECT_EQ(frame.searchCommands().state().last.replaceText, "\\n") << "kept as typed";

    dialogs.shown.clear();
    // An unbalanced "(" as a regular expression gives an error other than not found and leaves the
    // text unchanged.
    dialogs.searchEdits = {searchFor("(", "z", false, true)};
    trigger(frame, "actReplace");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith("error: ")) << dialogs.shown[0].toStdString();
    EXPECT_NE(dialogs.shown[0], "error: Text not found!");
    EXPECT_EQ(e.Text(), "x\r\ny");
}

TEST_F(FrameTest, GoToLineKeepsTheColumnAndRejectsWhatIsNoNumber)
{
    setting("General", "NewOnStart", "0");
    TFrameForm frame(&dialogs);
    frame.show();
    TCustomEditor& e = frame.OpenDocument(file("a.txt", "abc\r\nabcdef\r\nab"))->engine();
    e.SetCaretXY({3, 1});
    dialogs.textAnswers = {"2", "9", "abc"};
    trigger(frame, "actGotoLine");
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{3, 2}));
    trigger(frame, "actGotoLine");
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{3, 3})) << "kept inside the text";
    trigger(frame, "actGotoLine");
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{3, 3}));
    trigger(frame, "actGotoLine");   // cancelled
    // Each prompt shows the caret's current line, so the line numbers trace where the caret was
    // before each call.
    EXPECT_EQ(dialogs.shown, QStringList({"Go to line: 1", "Go to line: 2", "Go to line: 3",
                                          "error: 'abc' is not a valid integer value", "Go to line: 3"}));
}

TEST(ConfirmReplacePlacement, BesideTheOccurrenceInsideTheWindow)
{
    const QRect area(100, 100, 600, 300);   // two thirds of the height: y 300
    // The area's right edge is 700, so x 500 leaves exactly 200, the first size value; the y
    // values sit 4 below 140 and 80 + 4 above 300.
    EXPECT_EQ(TConfirmReplaceDialog::placement({200, 80}, area, 150, 140, 120), QPoint(150, 144)) << "below";
    EXPECT_EQ(TConfirmReplaceDialog::placement({200, 80}, area, 650, 320, 300), QPoint(500, 216))
        << "above, and kept inside on the right";
    // A dialog 700 wide does not fit the 600 wide area and is centred: 100 + (600 - 700) / 2 = 50.
    EXPECT_EQ(TConfirmReplaceDialog::placement({700, 80}, area, 650, 140, 120), QPoint(50, 144))
        << "a wider dialog is centred";
}

} // namespace
