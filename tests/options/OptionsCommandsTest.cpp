/*
 * Drives the main frame's Options and Customize dialogs through scripted answers. Checks what
 * reaches the toolbars file, the settings file, the open documents and the desktop association
 * files. Each test builds a TFrameForm on the fixture's dialogs object and queues a script that
 * fills in the dialog and returns the button it closes with. It then triggers the action that
 * opens the dialog; messages the program shows are collected in dialogs.shown. Many tests close
 * the frame so its settings are written, then read the files back or open a second frame to see
 * the values return.
 */
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/VirtualKeys.h"
#include "editor/view/TEditor.h"
#include "extensions/ExtensionCommands.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/THighlighterAttributes.h"
#include "options/FileAssociations.h"
#include "options/ToolbarsFile.h"
#include "options/dialogs/OptionsCommands.h"
#include "options/dialogs/TAssociationsPage.h"
#include "options/dialogs/TAutoCorrectPage.h"
#include "options/dialogs/TColorPicker.h"
#include "options/dialogs/TCompletePage.h"
#include "options/dialogs/TEditorOptionsPage.h"
#include "options/dialogs/TGeneralOptionsPage.h"
#include "options/dialogs/THighlightOptionsPage.h"
#include "extensions/HotKeyEdit.h"
#include "options/dialogs/TOptionsBarForm.h"
#include "options/dialogs/TOptionsForm.h"
#include "options/dialogs/TShortcutsPage.h"
#include "spelling/CompletionList.h"
#include "spelling/SpellCommands.h"

#include "FrameTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class OptionsTest : public FrameFixture {
protected:
    ScopedDataHome dataHome;   // associations never reach the real user's desktop files

    // Lists a toolbar's actions by object name in their order, writing "|" for a separator, in the
    // same form as the expected lists.
    static QStringList items(TFrameForm& f, const char* toolbar)
    {
        QStringList out;
        for (const QAction* a : f.toolBar(toolbar)->actions()) out << (a->isSeparator() ? "|" : a->objectName());
        return out;
    }
    // Runs "Options..." with script filling the dialog; the script's answer closes it.
    void options(TFrameForm& f, std::function<int(TOptionsForm&)> script)
    {
        // The cast to a reference throws std::bad_cast when another kind of dialog opens first.
        // The script's int is the result the dialog closes with.
        dialogs.dialogScripts.push_back([script](QDialog& d) { return script(dynamic_cast<TOptionsForm&>(d)); });
        trigger(f, "actOptions");
    }
    // Like options, except that the Customize dialog is always accepted after its script runs.
    void customize(TFrameForm& f, std::function<void(TOptionsBarForm&)> script)
    {
        dialogs.dialogScripts.push_back([script](QDialog& d) {
            script(dynamic_cast<TOptionsBarForm&>(d));
            return int(QDialog::Accepted);
        });
        trigger(f, "actOptionsToolbar");
    }
    // Reads one section of the settings file as "key=value" strings in the order keyNames gives,
    // so tests compare whole sections, keys and order included.
    static QStringList section(const char* name)
    {
        const SettingsFile s(SettingsFilePath());
        QStringList out;
        for (const QString& key : s.keyNames(name)) out << key + "=" + s.readString(name, key, {});
        return out;
    }
};

// ---- the toolbars file ----------------------------------------------------------------------

TEST_F(OptionsTest, AFreshStartAndExitWritesTheDefaultToolbars)
{
    {
        TFrameForm frame(&dialogs);
        frame.show();
        QToolButton* wrap = qobject_cast<QToolButton*>(
            frame.toolBar("EditToolbar")->widgetForAction(frame.actions()["actWordWrap"]));
        ASSERT_NE(wrap, nullptr);
        EXPECT_TRUE(wrap->isCheckable());
        EXPECT_EQ(wrap->isChecked(), frame.actions()["actWordWrap"]->isChecked()) << "the toggle shows the check mark";
        // The toolbars file is read below only after this frame has closed.
        frame.close();
    }
    // Default buttons per toolbar, "|" being a separator: 13 on each of the first three bars and
    // 19 on the HTML bar, 58 in all.
    const QList<std::pair<const char*, QStringList>> defaults = {
        {"MainToolbar", {"actFileNew", "actNewFromTemplate", "actFileOpen", "actOpenFromFTP", "actSave", "actSaveAll", "|",
                         "actPrint", "actPrintPreview", "actPageSetup", "|", "actClose", "actCloseAll"}},
        {"EditToolbar", {"actUndo", "actRedo", "|", "actCut", "actCopy", "actPaste", "actSelectAll", "|", "actWordWrap",
                         "|", "actSearch", "actReplace", "actFindFiles"}},
        {"ServiceToolbar", {"actIncrease", "actDecrease", "|", "actDateTime", "actEncoding", "actSort", "|",
                            "actViewFullScreen", "actFavourite", "|", "actSpellCheck", "actHEX", "actOptions"}},
        {"HTMLBar", {"actPreviewHTML", "|", "actHTMLBold", "actHTMLItalic", "actHTMLUnderline", "actHTMLFont", "|",
                     "actHTMLLink", "actHTMLImage", "actHTMLTable", "actHTMLColor", "actHTMLComment", "|", "actHTMLP",
                     "actHTMLPre", "actHTMLBr", "actHTMLCenter", "actHTMLMarker", "actHTMLHr"}}};
    // Builds the expected file: [All] lists "n=toolbutton_n" in order, then one section follows
    // per button. Button 0 gives "[toolbutton_0]", "class=btn", "action=actFileNew" and
    // "parent=MainToolbar", while button 6, the first separator, gives "class=sep" and no action.
    QByteArray all = "[All]\nCount=58\n", sections;
    int n = 0;
    for (const auto& [bar, buttons] : defaults)
        for (const QString& b : buttons) {
            all += QByteArray::number(n) + "=toolbutton_" + QByteArray::number(n) + "\n";
            sections += "[toolbutton_" + QByteArray::number(n) + "]\n";
            sections += b == "|" ? QByteArray("class=sep\n") : "class=btn\naction=" + b.toUtf8() + "\n";
            sections += QByteArray("parent=") + bar + "\n";
            ++n;
        }
    EXPECT_EQ(n, 58);
    const QByteArray file = ReadFileBytes(ToolbarsFilePath());
    // The check on the start gives a short failure when the header alone is wrong, before the
    // whole file is compared.
    EXPECT_TRUE(file.startsWith("[All]\nCount=58\n0=toolbutton_0\n1=toolbutton_1\n2=toolbutton_2\n"));
    EXPECT_EQ(file, all + sections);
}

TEST_F(OptionsTest, AMovedButtonStaysMovedAndADeletedFileBringsTheDefaultsBack)
{
    {
        TFrameForm frame(&dialogs);
        customize(frame, [](TOptionsBarForm& d) {
            EXPECT_EQ(d.toolbarChoice()->itemText(0), "Main Toolbar");
            EXPECT_EQ(d.toolbarChoice()->count(), 4) << "the extensions toolbar is not offered";
            EXPECT_EQ(d.items()->item(4)->text(), "Save");
            EXPECT_EQ(d.items()->item(6)->text(), TOptionsBarForm::SeparatorText);
            // Rows start as New, New from template, Open, Open from FTP, Save; three moves up take
            // Save to row 1 and one move down to row 2.
            d.items()->setCurrentRow(4);
            d.buttonUp();
            d.buttonUp();
            d.buttonUp();   // past Open and Open from FTP, and New from template
            d.buttonDown();
        });
        EXPECT_EQ(items(frame, "MainToolbar").mid(0, 5),
                  (QStringList{"actFileNew", "actNewFromTemplate", "actSave", "actFileOpen", "actOpenFromFTP"}));
        frame.close();
    }
    {
        // A second frame reads the moved order back from the toolbars file.
        TFrameForm frame(&dialogs);
        EXPECT_EQ(items(frame, "MainToolbar").mid(0, 4),
                  (QStringList{"actFileNew", "actNewFromTemplate", "actSave", "actFileOpen"}));
        frame.close();
    }
    // With the file gone, the next start falls back to the default order.
    ASSERT_TRUE(QFile::remove(ToolbarsFilePath()));
    TFrameForm frame(&dialogs);
    EXPECT_EQ(items(frame, "MainToolbar").mid(0, 5),
              (QStringList{"actFileNew", "actNewFromTemplate", "actFileOpen", "actOpenFromFTP", "actSave"}));
}

TEST_F(OptionsTest, TheCustomizeDialogAddsDeletesAndNeverDoublesAButton)
{
    TFrameForm frame(&dialogs);
    customize(frame, [](TOptionsBarForm& d) {
        d.chooseToolbar(3);   // HTML Toolbar
        d.deleteButton();     // nothing selected: nothing happens
        // The HTML bar starts with its 19 default items.
        EXPECT_EQ(d.items()->count(), 19);
        d.chooseCategory("Search");
        EXPECT_EQ(d.commands()->item(0)->text(), "Find...");
        ASSERT_TRUE(d.selectCommand("actGotoLine"));
        d.addAction();
        d.addAction();        // already there: selected, not added again
        d.addSeparator();
        // 19 items plus one actGotoLine and one separator make 21.
        EXPECT_EQ(d.items()->count(), 21);
        // Rows 0 and 1 are Preview HTML and the separator after it, so deleting row 0 twice
        // removes both and leaves 19.
        d.items()->setCurrentRow(0);
        d.deleteButton();     // Preview HTML
        d.items()->setCurrentRow(0);
        d.deleteButton();     // the separator after it
        d.chooseCategory("[All Actions]");
        EXPECT_GT(d.commands()->count(), 100);
    });
    const QStringList html = items(frame, "HTMLBar");
    EXPECT_EQ(html.first(), "actHTMLBold");
    // The added command and separator end the bar, and the repeated add left actGotoLine there
    // only once.
    EXPECT_EQ(html.mid(html.size() - 2), (QStringList{"actGotoLine", "|"}));
    EXPECT_EQ(html.count("actGotoLine"), 1);
    frame.close();
    // The filter accepts every action name, so the stored HTML bar, index 3, is counted as
    // written: 21 minus the two deleted items.
    const auto stored = LoadToolbarsFile(ToolbarsFilePath(), [](const QString&) { return true; });
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[3].items.size(), 19);
}

TEST_F(OptionsTest, ADamagedToolbarsFileNeverStopsTheStart)
{
    // Count promises far more entries than the three listed. a has an action but no class line, b
    // names an action that does not exist, and c a toolbar that does not exist.
    WriteFileBytes(ToolbarsFilePath(), "[All]\nCount=99999999\n0=a\n1=b\n2=c\n"
                                       "[a]\naction=actSave\nparent=EditToolbar\n"
                                       "[b]\naction=actGone\nparent=EditToolbar\n"
                                       "[c]\nclass=sep\nparent=Nowhere\n");
    TFrameForm frame(&dialogs);
    // Only the valid button is placed; the entries with the unknown action and the unknown parent
    // are dropped.
    EXPECT_EQ(items(frame, "EditToolbar"), QStringList{"actSave"});
    // The file defines no Main Toolbar buttons, and the damaged file is not swapped for the
    // defaults, so that bar stays empty.
    EXPECT_TRUE(items(frame, "MainToolbar").isEmpty());
    // The complaint appears only once pending events are handled, so they are processed before
    // dialogs.shown is checked.
    QApplication::processEvents();
    // A single message names both the unknown action and the unknown toolbar.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("actGone")) << dialogs.shown[0].toStdString();
    EXPECT_TRUE(dialogs.shown[0].contains("Nowhere"));
}

// ---- shortcuts ------------------------------------------------------------------------------

TEST_F(OptionsTest, AShortcutHeldByAnotherCommandMustBeFreedFirst)
{
    // Ctrl+N belongs to actFileNew in the defaults, as the first checks in the script confirm.
    const TShortCut ctrlN = textToShortCut(u"Ctrl+N");
    {
        TFrameForm frame(&dialogs);
        options(frame, [&](TOptionsForm& d) {
            TShortcutsPage& page = d.shortcutsPage();
            page.chooseCategory("File");
            EXPECT_EQ(page.actions()->topLevelItem(0)->text(0), "New");
            EXPECT_EQ(page.hotKey()->shortCut(), ctrlN) << "the first entry is selected and its key shown";
            EXPECT_TRUE(page.selectAction("actFileOpen"));
            // Pressing Ctrl+N in the key field records the key but does not assign it yet.
            QTest::keyClick(page.hotKey(), Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(page.hotKey()->shortCut(), ctrlN);
            // New still holds Ctrl+N, so the assignment is refused with a message and the field
            // returns to Open's own key.
            page.assign();
            EXPECT_EQ(page.hotKey()->shortCut(), textToShortCut(u"Ctrl+O")) << "the field shows the old key again";
            page.selectAction("actFileNew");
            // Clearing New's key and assigning frees Ctrl+N, after which the same assignment to
            // Open succeeds.
            page.clearKey();
            page.assign();
            page.selectAction("actFileOpen");
            page.hotKey()->setShortCut(ctrlN);
            page.assign();
            return int(QDialog::Rejected);   // Cancel does not take assignments back
        });
        // Only the refused first attempt shows a message.
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0], "error: This Shortcut is currently assigned to \"New\"\n"
                                    "Use another Shortcut, or delete this Shortcut from the other Command.");
        EXPECT_EQ(TShortcutsPage::shortCutOf(frame.actions()["actFileOpen"]), ctrlN);
        EXPECT_TRUE(frame.actions()["actFileNew"]->shortcut().isEmpty());
        frame.close();
    }
    // A stored 0 means no key. 16462 is 16384 plus the code of 'N', the same form as the Ctrl+S
    // check at the end of the next test.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ShortCuts", "actFileNew", -1), 0);
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ShortCuts", "actFileOpen", -1), 16462);
    TFrameForm frame(&dialogs);
    EXPECT_EQ(frame.actions()["actFileOpen"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(frame.actions()["actFileNew"]->shortcut().isEmpty());
}

TEST_F(OptionsTest, AKeyAnExtensionCommandHoldsIsRefusedToABuiltInOne)
{
    // A script file in the extensions folder becomes an extension command whose key is read from
    // ShortCutsExt.
    QDir().mkpath(SettingsFolder() + "/extensions/scripts");
    WriteFileBytes(SettingsFolder() + "/extensions/scripts/Hello.js", "function Main() {}\n");
    // The key name is the file name with its dot written as "_dot_". 16459 holds Ctrl+K in the
    // same form as the stored shortcuts below.
    setting("ShortCutsExt", "Hello_dot_js", "16459");   // Ctrl+K
    TFrameForm frame(&dialogs);
    QAction* extension = frame.extensionCommands().commandForFile(ExtensionKind::Scripts, "Hello.js");
    ASSERT_NE(extension, nullptr);
    ASSERT_EQ(extension->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    options(frame, [](TOptionsForm& d) {
        TShortcutsPage& page = d.shortcutsPage();
        page.chooseCategory("File");
        page.selectAction("actSave");
        page.hotKey()->setShortCut(textToShortCut(u"Ctrl+K"));
        page.assign();
        return int(QDialog::Rejected);
    });
    // The refusal names the script that holds the key.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("\"Hello.js\"")) << dialogs.shown[0].toStdString();
    EXPECT_EQ(frame.actions()["actSave"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    frame.close();
    // Both stored keys stay as they were after the frame closes.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ShortCutsExt", "Hello_dot_js", -1), 16459);
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ShortCuts", "actSave", -1), 16384 + 'S');
}

// ---- the options dialog ---------------------------------------------------------------------

TEST_F(OptionsTest, OkWithoutChangesOnAFreshSetupStoresTheDialogsValues)
{
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* doc = frame.ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The open document starts with a bracket colour that differs from the value the dialog
    // stores.
    EXPECT_EQ(doc->BracketColor(), 12937777u);
    options(frame, [](TOptionsForm& d) {
        EXPECT_EQ(d.currentPage(), TOptionsForm::General);
        return int(QDialog::Accepted);
    });
    // Accepting without changes writes every value the pages show, so these lists pin down both
    // the defaults and the key order.
    EXPECT_EQ(section("General"),
              (QStringList{"NewOnStart=1", "SelTagText=1", "MaxHTML=0", "TabsColors.Sel1=16755322",
                           "TabsColors.Sel2=16777215", "TabsColors.Or1=-16777201", "TabsColors.Or2=-16777201",
                           "DateTimeFormat=dd mmm yyy, tt", "BackUpActive=0", "BackUp=10000"}));
    // EditMaxi is stored in its own Position section, not under General.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "Position", "EditMaxi", -1), 2);
    EXPECT_EQ(section("Editor"),
              (QStringList{"General.Backcolor=16777215", "General.MaxUndo=1024", "General.Font.Name=Courier New",
                           "General.Font.Size=10", "General.Font.Color=0", "General.Font.Bold=0", "General.Font.Italic=0",
                           "General.Font.Underline=0", "General.SelBack=-16777203", "General.SelFore=16777215",
                           "General.WantTabs=1", "General.TabWidth=3", "General.RightEdge=80",
                           "General.ExtraLineSpace=0", "Options.AutoIndent=1", "Options.GroupUndo=1",
                           "Options.HalfPageScroll=0", "Options.PastEOF=0", "Options.PastEOL=0",
                           "Options.ShowScrollHint=1", "Options.TabIndent=0", "Options.TabsToSpace=0",
                           "Options.TrimTraylingSpaces=0", "Options.HighlightCurLine=0",
                           "Options.CurLineColor=16772573", "Options.BracketsColor=15780518",
                           "Gutter.GutterVisible=1", "Gutter.GutterWidth=20", "Gutter.GutterBackcolor=-16777201",
                           "Gutter.GutterLineNumbers=1", "Gutter.GutterAutoSize=1", "Gutter.GutterDigits=2",
                           "Gutter.GutterLeadingZero=0"}));
    EXPECT_EQ(section("AutoCorrect"), (QStringList{"AutocorrectEnable=0", "AutocorrectOnMouseDown=0", "AutocorrectBeep=1",
                                                   "AutocorrectIgnoreCase=0", "AutocorrectMaintainCase=1"}));
    // An empty auto-correction list is stored as its count alone.
    EXPECT_EQ(section("AutoCorrList"), QStringList{"Count=0"});
    EXPECT_EQ(section("Spell"),
              (QStringList{"Dictionary=" + ProgramFolder() + "spell/english.dic", "FromCursor=0", "IgnoreSingleChars=0",
                           "IgnoreWordsNum=0", "SoundExLength=5", "PenColor=255", "AutoCheck=0"}));
    EXPECT_EQ(section("Complete"), QStringList{"Active=0"});
    // The completion list file is created on OK.
    EXPECT_TRUE(QFileInfo::exists(CompletionListPath()));
    EXPECT_EQ(doc->BracketColor(), 15780518u) << "OK applies the settings to the open documents";
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder() + "/Norvel.Hl.C-C++")) << "the highlighters are stored";
}

TEST_F(OptionsTest, BackUpIntervalAndEditorValuesReachEveryDocument)
{
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* first = frame.OpenDocument({});
    TEditForm* second = frame.OpenDocument({});
    options(frame, [](TOptionsForm& d) {
        // The page takes the back-up interval in seconds.
        d.generalPage().backUpSeconds()->setValue(60);
        TEditorOptionsPage& editor = d.editorPage();
        editor.tabWidth()->setValue(8);
        editor.tabWidth()->setValue(99);   // beyond its range: the field keeps 20
        EXPECT_EQ(editor.tabWidth()->value(), 20);
        editor.tabWidth()->setValue(8);
        EXPECT_EQ(editor.gutterWidth()->maximum(), 300);
        EXPECT_EQ(editor.rightEdge()->maximum(), 1024);
        EXPECT_EQ(editor.maxUndo()->maximum(), 100000);
        QFont font("DejaVu Sans Mono");
        font.setPointSize(14);
        // The font set here must reach every open document on OK.
        editor.setPreviewFont(font);
        return int(QDialog::Accepted);
    });
    // The settings file keeps milliseconds: 60 seconds are stored as 60000.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "General", "BackUp", 0), 60000);
    for (TEditForm* doc : {first, second}) {
        EXPECT_EQ(doc->engine().TabWidth(), 8);
        EXPECT_EQ(doc->editor().Font().pointSize(), 14);
    }
    options(frame, [](TOptionsForm& d) {
        EXPECT_EQ(d.generalPage().backUpSeconds()->value(), 60) << "reopening shows the seconds again";
        EXPECT_EQ(d.editorPage().previewFont().family(), "DejaVu Sans Mono");
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionsTest, CancelPutsBackHighlighterColoursAndFiltersInOpenDocuments)
{
    // The .c source gives the document the C-C++ highlighter, which the sample on the highlight
    // page shares.
    const QString source = file("a.c", "/* note */ int x;\n");
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(source);
    ASSERT_NE(doc, nullptr);
    TCustomHighlighter* cpp = doc->engine().Highlighter();
    ASSERT_NE(cpp, nullptr);
    // comment points into that shared highlighter, so the checks after the dialog see what it did
    // to the live language.
    THighlighterAttributes* comment = cpp->attributeByName(u"Comment");
    const TColorRef before = comment->Foreground();
    const QString filterBefore = cpp->DefaultFilter();
    options(frame, [&](TOptionsForm& d) {
        d.showPage(TOptionsForm::Highlight);
        THighlightOptionsPage& page = d.highlightPage();
        page.selectScheme("C-C++");
        EXPECT_EQ(page.sample()->engine().Highlighter(), cpp) << "the sample shows the shared highlighter";
        EXPECT_FALSE(page.sample()->engine().Text().isEmpty());
        EXPECT_EQ(page.filter()->text(), filterBefore);
        page.selectAttribute("Comment");
        EXPECT_EQ(page.foreground()->color(), before);
        // The colour change reaches the highlighter at once, before OK or Cancel.
        page.foreground()->choose(0x0000FF);
        page.bold()->setChecked(true);
        EXPECT_EQ(comment->Foreground(), 0x0000FFu) << "the open document's language changes at once";
        EXPECT_TRUE(comment->Style() & fsBold);
        // Typed characters are appended to the shown filter, and the highlighter's default filter
        // follows at once.
        QTest::keyClicks(page.filter(), ";*.cc");
        EXPECT_EQ(cpp->DefaultFilter(), filterBefore + ";*.cc");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(comment->Foreground(), before) << "no settings file held the colour, yet it comes back";
    // Cancel restores the bold style and the filter as well, and the document keeps the same
    // highlighter object.
    EXPECT_FALSE(comment->Style() & fsBold);
    EXPECT_EQ(cpp->DefaultFilter(), filterBefore);
    EXPECT_EQ(doc->engine().Highlighter(), cpp);

    // OK keeps a change and stores it for the next run.
    options(frame, [&](TOptionsForm& d) {
        d.highlightPage().selectScheme("C-C++");
        d.highlightPage().selectAttribute("Comment");
        d.highlightPage().foreground()->choose(0x00FF00);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(comment->Foreground(), 0x00FF00u);
    // OK writes the colour to the language's own settings file, Norvel.Hl.C-C++, in section
    // Comment under key Foreground.
    EXPECT_EQ(ReadSettingInteger(SettingsFolder() + "/Norvel.Hl.C-C++", "Comment", "Foreground", 0), 0x00FF00);
}

TEST_F(OptionsTest, AutoCorrectionRefusesEmptyAndRepeatedWordsAndCancelReloadsTheList)
{
    // Count says two, but only the first pair can load.
    setting("AutoCorrList", "Count", "2");
    setting("AutoCorrList", "Original0", "teh");
    setting("AutoCorrList", "Correction0", "the");
    setting("AutoCorrList", "Original1", "");     // stored empty: skipped
    setting("AutoCorrList", "Correction1", "x");
    TFrameForm frame(&dialogs);
    AutoCorrectList& list = frame.spellCommands().autoCorrectList();
    options(frame, [&](TOptionsForm& d) {
        TAutoCorrectPage& page = d.autoCorrectPage();
        EXPECT_EQ(page.rows()->topLevelItemCount(), 1);
        // A replacement of blanks only counts as empty and gives the first error.
        page.replaceEdit()->setText("  ");
        page.add();
        // With Ignore case on, "Teh" matches the stored "teh", so this add gives the "already
        // exists" error and selects that row.
        page.ignoreCase()->setChecked(true);
        page.replaceEdit()->setText("Teh");
        page.withEdit()->setText("The");
        page.add();
        EXPECT_EQ(page.rows()->currentItem(), page.rows()->topLevelItem(0)) << "the teh row is selected";
        // Without Ignore case the spellings differ, so the third add succeeds.
        page.ignoreCase()->setChecked(false);
        page.replaceEdit()->setText("Teh");
        page.withEdit()->setText("The");
        page.add();
        EXPECT_EQ(list.pairs().size(), 2) << "the list changes at once";
        return int(QDialog::Rejected);
    });
    // Only the first and second adds showed messages, in this order.
    EXPECT_EQ(dialogs.shown, (QStringList{"error: Type the word to replace first.", "error: This Item already exists."}));
    EXPECT_EQ(list.pairs().size(), 1) << "Cancel reloads the stored list";
    options(frame, [&](TOptionsForm& d) {
        d.autoCorrectPage().replaceEdit()->setText("recieve");
        d.autoCorrectPage().withEdit()->setText("receive");
        d.autoCorrectPage().add();
        return int(QDialog::Accepted);
    });
    // Saving numbers the pairs again from 0, so the new pair takes index 1 in place of the skipped
    // empty one.
    EXPECT_EQ(section("AutoCorrList"), (QStringList{"Count=2", "Original0=teh", "Correction0=the", "Original1=recieve",
                                                    "Correction1=receive"}));
}

TEST_F(OptionsTest, TheCompletionListIsWrittenOnOkAndAnUnreadableImportKeepsIt)
{
    // Words with CRLF breaks and a blank line, which the import drops.
    const QString words = file("words.txt", "alpha\r\nbeta\r\n\r\ngamma\n");
    const QString pipe = files.filePath("pipe");
    // mkfifo makes a named pipe in the test folder for the first import.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    TFrameForm frame(&dialogs);
    // The open dialog answers the two imports in turn: the pipe first, then the word file.
    dialogs.openNamesOne = {pipe, words};
    options(frame, [](TOptionsForm& d) {
        TCompletePage& page = d.completePage();
        page.newWord()->setText("first");
        page.add();
        page.import();   // a named pipe: refused at once, the list stays
        EXPECT_EQ(page.words(), QStringList{"first"});
        page.import();
        // A successful import replaces the list, so "first" is gone.
        EXPECT_EQ(page.words(), (QStringList{"alpha", "beta", "gamma"}));
        page.list()->setCurrentRow(1);
        // Row 1 is "beta".
        page.remove();
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("named pipe")) << dialogs.shown[0].toStdString();
    // OK writes each word followed by CRLF.
    EXPECT_EQ(ReadFileBytes(CompletionListPath()), "alpha\r\ngamma\r\n");
    EXPECT_EQ(frame.spellCommands().completionList().words(), (QStringList{"alpha", "gamma"}));
}

TEST_F(OptionsTest, TheAssociationsPageMakesNorvelTheDefaultForCFiles)
{
    // mimeapps.list is read from the fixture's home folder, and the desktop entry lands under
    // dataHome.
    const QString mimeApps = home.path() + "/mimeapps.list";
    WriteFileBytes(mimeApps, "[Default Applications]\ntext/html=firefox.desktop;\n");
    TFrameForm frame(&dialogs);
    options(frame, [&](TOptionsForm& d) {
        TAssociationsPage& page = d.associationsPage();
        EXPECT_TRUE(page.list()->findItems("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp", Qt::MatchExactly)
                        .size() == 1) << "Haskell and Unreal share the filter: it is listed once";
        EXPECT_TRUE(page.check("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"));
        page.associate();
        // The status line names the extensions the checked filter gave.
        EXPECT_TRUE(page.status()->text().contains(".c .cpp .h .hpp"));
        return int(QDialog::Rejected);   // acts at once: Cancel does not undo it
    });
    // The new key comes after the user's line in Default Applications.
    const QByteArray list = ReadFileBytes(mimeApps);
    EXPECT_TRUE(list.startsWith("[Default Applications]\ntext/html=firefox.desktop;\ntext/x-csrc=norvel.desktop;\n"))
        << list.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataHome.path() + "/applications/norvel.desktop"));
    options(frame, [&](TOptionsForm& d) {
        // Checking the same filter and pressing Remove undoes the association at once, whichever
        // button then closes the dialog.
        d.associationsPage().check("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp");
        d.associationsPage().remove();
        return int(QDialog::Rejected);
    });
    // Only Norvel's lines go; the section the first "Add" made stays, empty.
    EXPECT_EQ(ReadFileBytes(mimeApps), "[Default Applications]\ntext/html=firefox.desktop;\n\n[Added Associations]\n");
}

} // namespace
