/*
 * Runs a TFrameForm's extension commands from end to end against temporary program and user
 * folders. build() turns the extension files into actions, which go into per-kind run menus and
 * the extension toolbar, and TExtForm is the manager dialog that adds, edits, deletes, assigns
 * shortcuts to and chooses toolbar buttons for those files. Prompts and their answers pass through
 * the fixture's dialogs object, whose shown list records every message so the tests can check its
 * text. Scripts are run through their actions and change the active document, and tools start
 * external programs. ToolTest adds a shell program that records the arguments it receives.
 */
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/VirtualKeys.h"
#include "editor/view/TEditor.h"
#include "extensions/CommandHistory.h"
#include "extensions/ExtensionToolbarList.h"
#include "extensions/HotKeyEdit.h"
#include "extensions/TExtEditForm.h"
#include "extensions/TExtForm.h"
#include "highlight/TCustomHighlighter.h"

#include "ExtensionTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <unistd.h>

namespace {

class ExtensionCommandsTest : public ExtensionFixture {
protected:
    QString program() const { return files.filePath("program"); }
    QString user() const { return files.filePath("user"); }
    // The program folder comes first and the user folder second, the same order ExtensionFolders
    // takes in the catalog tests.
    ExtensionFolders folders() const { return {program(), user()}; }
    QString put(const QString& relative, const QByteArray& content = "x") { return file(relative, content); }

    static QStringList captions(const QList<QAction*>& actions)
    {
        QStringList out;
        for (QAction* a : actions) out << a->text();
        out.sort();
        return out;
    }
    // Marks checked items with "+" and sorts the result, so a single comparison checks both the
    // names and their toolbar check marks.
    static QStringList entries(const TExtForm& form)
    {
        QStringList out;
        for (int i = 0; i < form.list()->count(); ++i)
            out << form.list()->item(i)->text() + (form.list()->item(i)->checkState() == Qt::Checked ? "+" : "");
        out.sort();
        return out;
    }
    // Returns the row of the item with exactly this text, or -1 if there is none.
    static int row(const TExtForm& form, const QString& name)
    {
        for (int i = 0; i < form.list()->count(); ++i)
            if (form.list()->item(i)->text() == name) return i;
        return -1;
    }
    // A script that appends a line naming itself to the active document.
    QString appender(const QString& relative, const QString& mark)
    {
        // Each script appends its own mark, so the document text shows which files ran and in what
        // order.
        return put(relative, QStringLiteral("function Main() { CurrentEditor.Lines.Add('%1'); }").arg(mark).toUtf8());
    }
};

TEST_F(ExtensionCommandsTest, EmptyFoldersGiveEmptySubmenusAndEmptyManagers)
{
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    EXPECT_TRUE(ext.actions().isEmpty());
    QMenu* service = nullptr;
    // Looks for the run menus under the "Service" menu of the menu bar.
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == "Service") service = a->menu();
    ASSERT_NE(service, nullptr);
    for (ExtensionKind kind : AllExtensionKinds) {
        QMenu& menu = ext.runMenu(kind);
        EXPECT_TRUE(menu.actions().isEmpty());
        EXPECT_TRUE(menu.isEnabled());
        EXPECT_TRUE(service->actions().contains(menu.menuAction())) << qPrintable(menu.title());
    }
    EXPECT_EQ(ext.runMenu(ExtensionKind::Scripts).title(), "Run script");
    QToolBar* bar = frame.toolBar("ExtToolbar");
    EXPECT_TRUE(bar->isHidden());
    trigger(frame, "actViewExtToolbar");
    // The action's check mark is read after updateActions has been called.
    frame.updateActions();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(frame.actions()["actViewExtToolbar"]->isChecked());
    trigger(frame, "actViewExtToolbar");
    EXPECT_TRUE(bar->isHidden());
    // With no extension files, the toolbar holds only its fixed actions: the plugins action first
    // and a separator fourth.
    ASSERT_EQ(bar->actions().size(), 4);
    EXPECT_EQ(bar->actions()[0], frame.actions()["actPlugins"]);
    EXPECT_TRUE(bar->actions()[3]->isSeparator());

    TExtForm plugins(frame, ext, ExtensionKind::Plugins);
    EXPECT_EQ(plugins.windowTitle(), "Plugins...");
    EXPECT_EQ(plugins.list()->count(), 0);
    // Plugins have no template, so Add and Edit stay disabled for them.
    EXPECT_FALSE(plugins.button("Add")->isEnabled());
    EXPECT_FALSE(plugins.button("Edit")->isEnabled());
    // Nothing chosen yet: there is no command to give a key.
    EXPECT_FALSE(plugins.button("Assign")->isEnabled());
    EXPECT_EQ(plugins.selectedCommand(), nullptr);
    TExtForm scripts(frame, ext, ExtensionKind::Scripts);
    EXPECT_TRUE(scripts.button("Add")->isEnabled());
    QStringList labels;
    for (QLabel* l : scripts.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("Found VB and Java scripts:"));
}

TEST_F(ExtensionCommandsTest, FilesBecomeCommandsWithCaptionsHintsPicturesAndListedToolbarButtons)
{
    put("program/scripts/my file.old.js");
    put("program/scripts/a&b.js");
    put("user/tools/tidy.ntl", "[Tool]\nCmdLine=true\n");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(files.filePath("user/tools/tidy.ntl.bmp"), "BMP"));
    WriteExtensionToolbarList(ExtensionToolbarListPath(ExtensionKind::Tools), {"TIDY.NTL", "gone.ntl"});

    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    // The "&" in the caption is doubled so that the menu shows it rather than taking it as a
    // mnemonic marker.
    EXPECT_EQ(captions(ext.runMenu(ExtensionKind::Scripts).actions()), QStringList({"a&&b.js", "my file.old.js"}));
    // The lookup finds the command even in upper case, while the object name keeps the original
    // case.
    QAction* named = ext.command("MY_SPACE_FILE_DOT_OLD_DOT_JS");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->objectName(), "my_space_file_dot_old_dot_js");
    EXPECT_EQ(named->toolTip(), "scripts: my file.old.js");
    EXPECT_EQ(TActionList::categoryOf(named), "scripts");
    QAction* tidy = ext.command("tidy_dot_ntl");
    ASSERT_NE(tidy, nullptr);
    // A picture next to the tool, named after it with ".bmp" appended, becomes the icon; its
    // middle pixel is sampled.
    EXPECT_EQ(tidy->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(ext.runMenu(ExtensionKind::Tools).actions().contains(tidy));

    const QList<QAction*> buttons = frame.toolBar("ExtToolbar")->actions();
    // Four fixed actions plus one button, because the listed "TIDY.NTL" matches tidy.ntl
    // regardless of case and "gone.ntl" matches no file.
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons[4], tidy);
    // The name of a file that is gone stays listed until the manager writes the list.
    EXPECT_EQ(ReadExtensionToolbarList(ExtensionToolbarListPath(ExtensionKind::Tools)),
              QStringList({"TIDY.NTL", "gone.ntl"}));
    // Two scripts and one tool.
    EXPECT_EQ(ext.actions().size(), 3);
}

TEST_F(ExtensionCommandsTest, ACommandRunsItsOwnFileEvenWhenNamesClash)
{
    appender("user/scripts/a&b.js", "amp");
    appender("user/scripts/x y.js", "blank");
    appender("user/scripts/x_space_y.js", "underscore");
    appender("user/scripts/X Y.js", "capital");
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    TEditForm* d = frame.OpenDocument({});
    // Three of the names clash once built and are numbered in code-point order, with "X Y.js"
    // keeping the plain name. The marks in the document must come out in trigger order, which
    // shows that each command ran its own file.
    for (const char* name : {"a_u0026_b_dot_js", "x_space_y_dot_js_2", "x_space_y_dot_js_3", "X_space_Y_dot_js"}) {
        QAction* command = ext.command(name);
        ASSERT_NE(command, nullptr) << name;
        command->trigger();
    }
    EXPECT_EQ(d->engine().Text(), "amp\r\nblank\r\nunderscore\r\ncapital");
    // An empty shown list means no error was reported along the way.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join('\n'));
}

TEST_F(ExtensionCommandsTest, AssignGivesAFreeKeyAndRefusesOneThatAnotherCommandHas)
{
    put("user/scripts/one.js");
    put("user/scripts/two.js");
    {
        TFrameForm frame(&dialogs);
        ExtensionCommands& ext = frame.extensionCommands();
        ext.build(folders());
        TExtForm form(frame, ext, ExtensionKind::Scripts);
        form.select(row(form, "one.js"));
        QAction* one = ext.command("one_dot_js");
        ASSERT_EQ(form.selectedCommand(), one);
        EXPECT_EQ(form.hotKey()->shortCut(), 0);

        // Ctrl+S belongs to "&Save".
        form.hotKey()->setShortCut(scCtrl | VkS);
        // The refused key is not set, the hot key box is cleared, and the message names the
        // owner's caption without its "&".
        form.assign();
        EXPECT_EQ(TActionList::shortCutOf(one), 0);
        EXPECT_EQ(form.hotKey()->shortCut(), 0);
        EXPECT_EQ(dialogs.shown.last(), "error: This Shortcut is currently assigned to \"Save\"\r\nUse another Shortcut, "
                                        "or delete this Shortcut from the other Command.");

        // The modifier and key codes map to Ctrl+Alt+K on the action and are stored as an integer
        // under ShortCutsExt, with the command name as the key.
        const TShortCut key = scCtrl | scAlt | VkK;
        form.hotKey()->setShortCut(key);
        form.assign();
        EXPECT_EQ(TActionList::shortCutOf(one), key);
        EXPECT_EQ(one->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
        EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "ShortCutsExt", "one_dot_js", 0), key);

        form.select(row(form, "two.js"));
        form.hotKey()->setShortCut(key);
        form.assign();
        // The second command is refused the same key, and the message names the first command by
        // its file name.
        EXPECT_EQ(dialogs.shown.last(), "error: This Shortcut is currently assigned to \"one.js\"\r\nUse another "
                                        "Shortcut, or delete this Shortcut from the other Command.");
        EXPECT_EQ(TActionList::shortCutOf(ext.command("two_dot_js")), 0);
        ext.saveShortcuts();
    }
    // Every command is written at exit, also without a key, and read at the next start.
    EXPECT_EQ(SettingsFile(SettingsFilePath()).keyNames("ShortCutsExt"), QStringList({"one_dot_js", "two_dot_js"}));
    TFrameForm frame(&dialogs);
    frame.extensionCommands().build(folders());
    // A new frame reads the saved key back on build.
    EXPECT_EQ(TActionList::shortCutOf(frame.extensionCommands().command("one_dot_js")), scCtrl | scAlt | VkK);
}

TEST_F(ExtensionCommandsTest, AScriptDroppedInWhileRunningGetsAKeyRunsAndIsUndone)
{
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    appender("user/scripts/late.js", "late");
    // build() does not pick up a file created afterwards, so no command exists yet.
    EXPECT_EQ(ext.command("late_dot_js"), nullptr);

    // Opening the manager lists the new file, and assigning a key then creates its command.
    TExtForm form(frame, ext, ExtensionKind::Scripts);
    form.select(row(form, "late.js"));
    ASSERT_NE(form.selectedCommand(), nullptr);
    form.hotKey()->setShortCut(scCtrl | scShift | VkL);
    form.assign();
    QAction* late = ext.command("late_dot_js");
    EXPECT_EQ(late->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

    TEditForm* d = frame.OpenDocument(file("doc.txt", "text\n"));
    late->trigger();
    // The document file had LF breaks, and the engine gives CR LF.
    EXPECT_EQ(d->engine().Text(), "text\r\nlate");
    EXPECT_TRUE(d->engine().Modified());
    // One undo takes back the whole script run and clears Modified.
    trigger(frame, "actUndo");
    EXPECT_EQ(d->engine().Text(), "text");
    EXPECT_FALSE(d->engine().Modified());
}

TEST_F(ExtensionCommandsTest, AddCreatesFromTheTemplateAndRefusesBadOrTakenNames)
{
    put("program/scripts/Installed.js");
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    TExtForm form(frame, ext, ExtensionKind::Scripts);

    // Queued text answers reply to the name prompt in order.
    dialogs.textAnswers = {"NewScript.js"};
    form.add();
    EXPECT_TRUE(dialogs.shown.contains(": NewScript.js"));   // the prompt offers the name, without caption
    const QString created = user() + "/scripts/NewScript.js";
    EXPECT_EQ(ReadFileBytes(created), ExtensionTemplate(ExtensionKind::Scripts));
    QAction* command = ext.command("NewScript_dot_js");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(ext.runMenu(ExtensionKind::Scripts).actions().contains(command));
    // A new command goes into its run menu but gets no toolbar button.
    EXPECT_FALSE(frame.toolBar("ExtToolbar")->actions().contains(command));
    EXPECT_EQ(entries(form), QStringList({"Installed.js", "NewScript.js"}));
    EXPECT_EQ(form.list()->currentItem()->text(), "NewScript.js");

    // The refused names cover names already taken in either folder, path separators and parent
    // references, a missing base name, a hidden name, a wrong extension and an empty name.
    const QStringList refused = {"NewScript.js", "Installed.js", "../x.js", "a/b.js", ".js", ".hidden.js", ".", "..",
                                 "notes.txt", ""};
    for (const QString& name : refused) {
        dialogs.shown.clear();
        dialogs.textAnswers = {name};
        form.add();
        // Each refusal shows exactly two messages: the prompt and then an error.
        ASSERT_EQ(dialogs.shown.size(), 2) << qPrintable(name);
        EXPECT_TRUE(dialogs.shown[1].startsWith("error: ")) << qPrintable(name);
    }
    dialogs.textAnswers = {"NewScript.js"};
    form.add();
    EXPECT_EQ(dialogs.shown.last(), "error: NewScript.js already exists!");
    // After all the refusals only the first file exists, nothing was written outside the folder,
    // and the command count is still two.
    EXPECT_EQ(QDir(user() + "/scripts").entryList(QDir::Files), QStringList{"NewScript.js"});
    EXPECT_FALSE(QFileInfo::exists(files.filePath("x.js")));
    EXPECT_EQ(ext.actions().size(), 2);

    TExtForm tools(frame, ext, ExtensionKind::Tools);
    dialogs.textAnswers = {"NewTool.ntl"};
    tools.add();
    EXPECT_EQ(ReadFileBytes(user() + "/tools/NewTool.ntl"), "; EmptyTool.ntl - Norvel Tool\r\n[Tool]\r\nCmdLine=\r\n");
}

TEST_F(ExtensionCommandsTest, DeleteRemovesUserFilesOnlyAndAFailureKeepsTheCommand)
{
    put("program/scripts/installed.js");
    put("program/scripts/shadowed.js", "installed copy");
    const QString shadow = put("user/scripts/shadowed.js", "user copy");
    const QString mine = put("user/scripts/mine.js");
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    TExtForm form(frame, ext, ExtensionKind::Scripts);

    form.select(row(form, "mine.js"));
    // No answer is queued, so the confirmation counts as declined and the file stays.
    form.remove();   // Cancel
    EXPECT_EQ(dialogs.shown.last(), "ask: Do you want to delete mine.js?");
    EXPECT_TRUE(QFileInfo::exists(mine));
    dialogs.answers = {UserDialogs::Ok};
    form.remove();
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(ext.command("mine_dot_js"), nullptr);
    EXPECT_EQ(entries(form), QStringList({"installed.js", "shadowed.js"}));

    dialogs.answers = {UserDialogs::Ok};
    form.select(row(form, "installed.js"));
    form.remove();
    // The installed file is not deleted, an error naming its program path is shown, and its
    // command stays.
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: Unable to delete " + program() + "/scripts/installed.js"));
    EXPECT_NE(ext.command("installed_dot_js"), nullptr);

    // Deleting the user's copy brings the installed file back under the same command.
    dialogs.answers = {UserDialogs::Ok};
    form.select(row(form, "shadowed.js"));
    form.remove();
    EXPECT_FALSE(QFileInfo::exists(shadow));
    QAction* command = ext.command("shadowed_dot_js");
    ASSERT_NE(command, nullptr);
    // The command keeps its name but now runs the program folder's file.
    EXPECT_EQ(ext.fileOf(command)->path, program() + "/scripts/shadowed.js");
}

TEST_F(ExtensionCommandsTest, AFailedDeleteIsReportedAndKeepsTheCommand)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete from a read-only folder";
    const QString path = put("user/scripts/stuck.js");
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    // A folder that can be read but not written makes the unlink fail.
    QFile::setPermissions(user() + "/scripts", QFile::ReadOwner | QFile::ExeOwner);
    TExtForm form(frame, ext, ExtensionKind::Scripts);
    form.select(row(form, "stuck.js"));
    dialogs.answers = {UserDialogs::Ok};
    form.remove();
    // Write permission is given back right after the attempt so that the temporary folder can be
    // removed later.
    QFile::setPermissions(user() + "/scripts", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: Unable to delete " + path + ": "));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_NE(ext.command("stuck_dot_js"), nullptr);
}

TEST_F(ExtensionCommandsTest, OkWritesTheCheckedNamesInListOrderAndCancelKeepsTheList)
{
    put("user/tools/a.ntl");
    put("user/tools/b.ntl");
    const QString list = ExtensionToolbarListPath(ExtensionKind::Tools);
    WriteExtensionToolbarList(list, {"b.ntl", "gone.ntl"});
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    {
        TExtForm form(frame, ext, ExtensionKind::Tools);
        // b.ntl is checked because it is in the saved list, and gone.ntl does not appear because
        // no file matches it.
        EXPECT_EQ(entries(form), QStringList({"a.ntl", "b.ntl+"}));
        form.list()->item(row(form, "a.ntl"))->setCheckState(Qt::Checked);
        // Rejecting writes nothing, so the saved list keeps even the name of the missing file.
        form.reject();
        EXPECT_EQ(ReadExtensionToolbarList(list), QStringList({"b.ntl", "gone.ntl"}));
    }
    TExtForm form(frame, ext, ExtensionKind::Tools);
    form.list()->item(row(form, "a.ntl"))->setCheckState(Qt::Checked);
    form.accept();
    QStringList expected;
    // Both items are checked now, so the expected list is every row in list order, and "gone.ntl"
    // is dropped.
    for (int i = 0; i < form.list()->count(); ++i) expected << form.list()->item(i)->text();
    EXPECT_EQ(ReadExtensionToolbarList(list), expected);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(ExtensionCommandsTest, TheEditorInsertsAsOneStepAndSavesTheFile)
{
    const QString tool = put("user/tools/cc.ntl", "[Tool]\nCmdLine=\n");
    TFrameForm frame(&dialogs);
    // The .ntl file gets the INI highlighter.
    TExtEditForm editor(tool, tool, frame.highlighters(), dialogs);
    EXPECT_EQ(editor.windowTitle(), "File: cc.ntl");
    ASSERT_NE(editor.editor().engine().Highlighter(), nullptr);
    EXPECT_EQ(editor.editor().engine().Highlighter()->LanguageTitle(), "INI");
    TCustomEditor& e = editor.editor().engine();
    e.SetCaretXY({9, 2});
    QList<QAction*> inserts = editor.insertMenu()->actions();
    ASSERT_EQ(inserts.size(), 4);
    // Insert actions 2 and 3 put their placeholders at the caret, right after "CmdLine=".
    inserts[2]->trigger();
    EXPECT_EQ(e.LineText(2), "CmdLine=%filename%");
    inserts[3]->trigger();
    EXPECT_EQ(e.LineText(2), "CmdLine=%filename%%s_filename%");
    // Each insert is its own undo step, so one Undo removes only the last placeholder.
    e.Undo();
    EXPECT_EQ(e.LineText(2), "CmdLine=%filename%");
    dialogs.openNames = {files.filePath("chosen file.txt")};
    // Action 0 asks for a file through the open dialog and inserts the chosen path as it is, blank
    // included.
    inserts[0]->trigger();
    EXPECT_EQ(e.LineText(2), "CmdLine=%filename%" + files.filePath("chosen file.txt").toUtf8());
    editor.save();
    // The saved file keeps its LF breaks, and saving accepts the dialog.
    EXPECT_EQ(ReadFileBytes(tool), "[Tool]\nCmdLine=%filename%" + files.filePath("chosen file.txt").toUtf8() + "\n");
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    const QString js = put("user/scripts/s.js", "");
    TExtEditForm scriptEditor(js, js, frame.highlighters(), dialogs);
    EXPECT_EQ(scriptEditor.editor().engine().Highlighter()->LanguageTitle(), "JavaScript");
    // Action 1 inserts the script snippet.
    scriptEditor.insertMenu()->actions()[1]->trigger();
    EXPECT_EQ(scriptEditor.editor().engine().Text(), ScriptTemplateSnippet().toUtf8());
    // The highlighter is chosen by extension regardless of case, and an unknown extension gets
    // none.
    EXPECT_EQ(TExtEditForm::highlighterFor("x.VBS", frame.highlighters())->LanguageTitle(), "MS VBScript");
    EXPECT_EQ(TExtEditForm::highlighterFor("x.txt", frame.highlighters()), nullptr);
}

TEST_F(ExtensionCommandsTest, EditingAnInstalledFileSavesTheUsersCopyAndTheCommandRunsIt)
{
    const QString installed = put("program/scripts/edit me.js", "function Main() {}\n");
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    TExtForm form(frame, ext, ExtensionKind::Scripts);
    form.select(row(form, "edit me.js"));
    // form.edit() opens the editor as a modal dialog, so this zero-delay timer runs inside its
    // event loop, fills the editor with new text and saves.
    QTimer::singleShot(0, &frame, [] {
        if (auto* editor = qobject_cast<TExtEditForm*>(QApplication::activeModalWidget())) {
            editor->editor().engine().SelectAll();
            editor->editor().engine().SetSelectedText("function Main() { AppNorvel.NewFile('edited'); }");
            editor->save();
        }
    });
    form.edit();
    const QString copy = user() + "/scripts/edit me.js";
    // The installed file stays as it was, and the edit goes to a user copy with a final break
    // added.
    EXPECT_EQ(ReadFileBytes(installed), "function Main() {}\n");
    EXPECT_EQ(ReadFileBytes(copy), "function Main() { AppNorvel.NewFile('edited'); }\n");
    QAction* command = ext.command("edit_space_me_dot_js");
    ASSERT_NE(command, nullptr);
    // The command now points at the user copy, and running it opens a new document with the text
    // "edited".
    EXPECT_EQ(ext.fileOf(command)->path, copy);
    command->trigger();
    ASSERT_NE(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveDocument()->engine().Text(), "edited");
}

class ToolTest : public ExtensionCommandsTest {
protected:
    // A program that writes its arguments, one per line in brackets, to <folder>/args.txt.
    QString dumper()
    {
        // The output is written to a temporary name and then renamed, so that arguments(), which
        // waits only for the file to exist, never reads half a file.
        const QString path = put("bin/dump args", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT.tmp\"\n"
                                                  "mv \"$OUT.tmp\" \"$OUT\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program reads its output path from OUT, which the started tool takes from this
        // process's environment.
        qputenv("OUT", files.filePath("args.txt").toUtf8());
        return path;
    }
    QByteArray arguments()
    {
        const QString out = files.filePath("args.txt");
        // Waits up to 500 × 10 ms = 5 s for the output, then deletes it so that the next call
        // waits for fresh output.
        for (int i = 0; i < 500 && !QFileInfo::exists(out); ++i) QThread::msleep(10);
        const QByteArray data = ReadFileBytes(out);
        QFile::remove(out);
        return data;
    }
};

TEST_F(ToolTest, AToolGetsTheDocumentsPathAsOneArgumentAndRefusesADocumentWithoutAFile)
{
    const QString dump = dumper();
    const QString tool = put("user/tools/dump.ntl", ("[Tool]\nCmdLine=\"" + dump + "\" %filename% --flag\n").toUtf8());
    TFrameForm frame(&dialogs);
    ExtensionCommands& ext = frame.extensionCommands();
    ext.build(folders());
    // The document's name holds blanks, a semicolon and shell command syntax, and the tool must
    // pass it as a single argument without any shell running it.
    const QString document = put("my docs/a b;$(touch PWNED).c", "int x;");
    frame.OpenDocument(document);
    ext.command("dump_dot_ntl")->trigger();
    EXPECT_EQ(arguments(), "[" + document.toUtf8() + "]\n[--flag]\n");
    // No file named by the text inside the document's name appears, neither next to the document
    // nor in the working folder.
    EXPECT_FALSE(QFileInfo::exists(files.filePath("my docs/PWNED")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("PWNED")));

    // An untitled document has no file, so the tool is refused and never starts.
    frame.OpenDocument({});
    ext.runTool(tool);
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: The command line needs the file of the document \"Untitled\""));
    EXPECT_FALSE(QFileInfo::exists(files.filePath("args.txt")));

    // The queued answers reply to whatever prompts CloseAll shows.
    dialogs.answers = {UserDialogs::No, UserDialogs::No};
    frame.documentCommands().CloseAll();
    // With no document open, %filename% is passed on as written.
    ext.runTool(tool);   // no document: as written
    EXPECT_EQ(arguments(), "[%filename%]\n[--flag]\n");

    ext.runTool(put("user/tools/bad.ntl", "[Tool]\nCmdLine=/no/such/program x\n"));
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: Unable to run \"/no/such/program\"")) << qPrintable(dialogs.shown.last());
}

TEST_F(ToolTest, TheCommandLineBoxStartsTheTextAndKeepsFiveCommands)
{
    const QString dump = dumper();
    setting("Cmd", "Count", "2");
    setting("Cmd", "0", "b");
    setting("Cmd", "1", "a");
    TFrameForm frame(&dialogs);
    // The command line is split with its quotes respected, so "two words" arrives as one argument.
    const QString command = "\"" + dump + "\" one \"two words\"";
    dialogs.commandLines = {command};
    trigger(frame, "actCmd");
    // Before running, the box shows the stored history in its stored order.
    EXPECT_EQ(dialogs.historyShown, QStringList({"b", "a"}));
    EXPECT_EQ(arguments(), "[one]\n[two words]\n");
    EXPECT_EQ(ReadCommandHistory(SettingsFile(SettingsFilePath())), QStringList({command, "b", "a"}));

    // A command already listed keeps the order; one that fails to start is reported and kept.
    dialogs.commandLines = {"b", "/no/such/thing", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) trigger(frame, "actCmd");
    EXPECT_TRUE(dialogs.shown.filter("error: Unable to run \"/no/such/thing\"").size() == 1);
    // Trace from {command, b, a}: "b" is already listed and keeps its place, each new line goes
    // first, and the list is cut at five, so a and then b drop out, giving {e, d, c,
    // /no/such/thing, command}. The failed line is kept.
    EXPECT_EQ(ReadCommandHistory(SettingsFile(SettingsFilePath())),
              QStringList({"e", "d", "c", "/no/such/thing", command}));
    // Cancel starts and writes nothing.
    trigger(frame, "actCmd");
    // After the cancel the stored count is still 5.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "Cmd", "Count", 0), 5);
}

} // namespace
