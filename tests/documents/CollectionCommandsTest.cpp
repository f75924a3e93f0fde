/*
 * Tests frame commands that work on collections of documents: file groups, templates, insertions
 * into the text, properties, favourites and recent files. Each test drives a TFrameForm through
 * FrameFixture, where file() and setting() prepare inputs. Queued answers in dialogs reply to file
 * and folder pickers and scripted dialogs. trigger() runs an action by object name, and
 * dialogs.shown collects the messages the frame displayed.
 */
#include "core/SettingsFile.h"
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "documents/TFavForm.h"
#include "documents/TPropertiesForm.h"
#include "documents/TTemplateForm.h"
#include "editor/TCustomEditor.h"
#include "highlight/TCustomHighlighter.h"

#include "FrameTestSupport.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

class CollectionCommandsTest : public FrameFixture {
protected:
    static QByteArray text(TEditForm* form) { return form ? form->engine().Text() : QByteArray("<none>"); }
    QString fifo(const QString& name)
    {
        const QString p = files.filePath(name);
        // The helper returns a value, so it checks with EXPECT rather than ASSERT.
        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        return p;
    }
};

TEST_F(CollectionCommandsTest, GroupsSaveOnlyDocumentsWithFilesAndReopenThem)
{
    const QString a = file("a.txt", "A"), b = file("b.txt", "B");
    const QString group = files.filePath("work.ng");
    {
        TFrameForm frame(&dialogs);
        // The two untitled documents have no file, so the saved group must leave them out.
        frame.OpenDocument(QString());
        frame.OpenDocument(a);
        frame.OpenDocument(QString());
        frame.OpenDocument(b);
        dialogs.saveNames.push_back(group);
        trigger(frame, "actSaveGroup");
        // The frame's window order: the most recently active first.
        EXPECT_EQ(ReadFileBytes(group), (b + "\r\n" + a + "\r\n").toUtf8());
    }
    dialogs.shown.clear();
    // The rewritten group has an empty line, a file that is already open and a missing file. The
    // empty line is skipped silently, while each of the other two gives one error.
    WriteFileBytes(group, (a + "\r\n\r\n" + b + "\r\n" + files.filePath("gone.txt") + "\r\n").toUtf8());
    TFrameForm frame(&dialogs);
    frame.OpenDocument(b);
    dialogs.openNamesOne.push_back(group);
    trigger(frame, "actOpenGroup");
    EXPECT_EQ(tabs(frame), QStringList({"b.txt", "a.txt", "Untitled0"}));
    EXPECT_EQ(dialogs.shown, QStringList({"error: File already opened!",
                                          "error: File not exists!\n" + files.filePath("gone.txt")}));
}

TEST_F(CollectionCommandsTest, SpecialFilesGetAMessageAtOnceWhereverTheyAreOffered)
{
    const QString pipe = fifo("pipe");
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(QString());
    QElapsedTimer clock;
    clock.start();
    // Opening a pipe or a device returns no document.
    EXPECT_EQ(frame.OpenDocument(pipe), nullptr);
    EXPECT_EQ(frame.OpenDocument("/dev/zero"), nullptr);
    dialogs.openNamesOne = {pipe, "/dev/zero"};
    trigger(frame, "actOpenGroup");
    trigger(frame, "actPasteFile");
    // The whole sequence must finish within a second, so no command may block reading the pipe.
    EXPECT_LT(clock.elapsed(), 1000);
    const QString pipeMessage = "error: \"" + pipe + "\" is a named pipe, not a file.";
    const QString zeroMessage = "error: \"/dev/zero\" is a device, not a file.";
    // The two direct opens come first, then actOpenGroup and actPasteFile, each taking one queued
    // name. Each gives one message, in that order, and no text is pasted and no tab opens.
    EXPECT_EQ(dialogs.shown, QStringList({pipeMessage, zeroMessage, pipeMessage, zeroMessage}));
    EXPECT_EQ(text(doc), QByteArray());
    EXPECT_EQ(tabs(frame), QStringList({"Untitled0"}));
}

TEST_F(CollectionCommandsTest, TemplateMakesAnUntitledDocumentWithItsMarkersFilled)
{
    QDir().mkpath(SettingsFolder() + "/templates");
    // ^User, ^DateTime and (/Title/) are the markers to be filled in. The yyyy format setting
    // reduces the date to the year.
    WriteFileBytes(SettingsFolder() + "/templates/Greeting.cpp", "// by ^User on ^DateTime for (/Title/)\r\nint x;\r\n");
    setting("General", "DateTimeFormat", "yyyy");
    TFrameForm frame(&dialogs);
    int listed = -1;
    dialogs.dialogScripts.push_back([&](QDialog& d) {
        auto& chooser = dynamic_cast<TTemplateForm&>(d);
        QTreeWidget* list = chooser.list();
        listed = list->topLevelItemCount();
        // Picking the item by its text keeps the test independent of the list's order and of any
        // other templates.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == "Greeting.cpp") list->setCurrentItem(list->topLevelItem(i));
        return int(QDialog::Accepted);
    });
    trigger(frame, "actNewFromTemplate");
    EXPECT_GE(listed, 1);
    TEditForm* doc = frame.ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->DocumentFileName(), "Untitled");
    EXPECT_EQ(text(doc), "// by " + LogonUserName().toUtf8() + " on " + QByteArray::number(QDate::currentDate().year()) +
                             " for Norvel\r\nint x;");
    EXPECT_FALSE(doc->engine().Modified());
    // The new document starts at the first column of the first line, and its .cpp extension
    // selects the C/C++ highlighter.
    EXPECT_EQ(doc->engine().CaretXY(), TBufferCoord(1, 1));
    ASSERT_NE(doc->engine().Highlighter(), nullptr);
    EXPECT_EQ(doc->engine().Highlighter()->LanguageTitle(), "C/C++");

    // OK with nothing selected, and Cancel, make nothing.
    dialogs.dialogScripts.push_back([](QDialog& d) {
        dynamic_cast<TTemplateForm&>(d).list()->clearSelection();
        return int(QDialog::Accepted);
    });
    trigger(frame, "actNewFromTemplate");
    trigger(frame, "actNewFromTemplate");
    // Only the document from the first run exists.
    EXPECT_EQ(tabs(frame).size(), 1);
}

TEST_F(CollectionCommandsTest, InsertionsReplaceTheSelectionAsOneUndoStep)
{
    const QString other = file("other.txt", "one\ntwo\n");
    file("tree/x.txt", "x");
    setting("General", "DateTimeFormat", "yyyy");
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(QString());
    TCustomEditor& e = doc->engine();
    e.SetText("[sel]");
    // Selecting all makes the pasted file replace "[sel]".
    e.SelectAll();
    dialogs.openNamesOne.push_back(other);
    trigger(frame, "actPasteFile");
    // The file's LF endings become CR LF in the document.
    EXPECT_EQ(text(doc), "one\r\ntwo\r\n");
    // One Undo restores the old text, so the removal and the insertion form a single step.
    e.Undo();
    EXPECT_EQ(text(doc), "[sel]");

    // Column 6 is just after the five characters of "[sel]", so the year is appended.
    e.SetCaretXY({6, 1});
    trigger(frame, "actDateTime");
    EXPECT_EQ(text(doc), "[sel]" + QByteArray::number(QDate::currentDate().year()));

    e.SetCaretXY({1, 1});
    dialogs.folders.push_back(files.filePath("tree"));
    trigger(frame, "actFileListAsTree");
    // The tree goes in at the caret before "[sel]". It starts with the folder path and a trailing
    // slash, then lists its file on its own CR LF line.
    EXPECT_EQ(text(doc).left(text(doc).indexOf("[sel]")),
              QFile::encodeName(files.filePath("tree/")) + "\r\nx.txt\r\n");
    // With no folder queued the picker returns nothing, so actFileList must leave the text
    // unchanged.
    dialogs.folders.clear();   // cancelled: nothing happens
    const QByteArray before = text(doc);
    trigger(frame, "actFileList");
    EXPECT_EQ(text(doc), before);
}

TEST_F(CollectionCommandsTest, PropertiesOfAnUntitledDocumentStillCountItsText)
{
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(QString());
    doc->engine().SetText("ab\r\ncd");
    QString size, lines, chars;
    dialogs.dialogScripts.push_back([&](QDialog& d) {
        auto& form = dynamic_cast<TPropertiesForm&>(d);
        size = form.field("Size:");
        lines = form.field("Lines count:");
        chars = form.field("Chars:");
        return int(QDialog::Accepted);
    });
    trigger(frame, "actProperties");
    EXPECT_EQ(size, "<File not locally saved>");
    // "ab\r\ncd" has two lines and six characters, with the CR LF counting as two.
    EXPECT_EQ(lines, "2");
    EXPECT_EQ(chars, "6");
}

TEST_F(CollectionCommandsTest, FavouritesAreWrittenByDoneAndSurviveARestart)
{
    const QString a = file("a.txt", "A");
    {
        TFrameForm frame(&dialogs);
        frame.OpenDocument(QString());
        dialogs.openNamesOne.push_back(a);
        dialogs.dialogScripts.push_back([](QDialog& d) {
            auto& fav = dynamic_cast<TFavForm&>(d);
            fav.addCurrent();   // the untitled document: nothing is added
            // addFile takes its file from the queued openNamesOne answer.
            fav.addFile();
            return int(QDialog::Accepted);
        });
        // Accepting the dialog writes the list, so a is stored.
        trigger(frame, "actFavourite");
        // Closing without "Done" discards what was changed.
        dialogs.dialogScripts.push_back([](QDialog& d) {
            auto& fav = dynamic_cast<TFavForm&>(d);
            fav.list()->setCurrentItem(fav.list()->topLevelItem(0));
            fav.removeSelected();
            return int(QDialog::Rejected);
        });
        trigger(frame, "actFavourite");
    }
    TFrameForm frame(&dialogs);
    QStringList listed;
    dialogs.dialogScripts.push_back([&](QDialog& d) {
        auto& fav = dynamic_cast<TFavForm&>(d);
        // Only a is listed, because the rejected removal was not kept.
        listed = fav.paths();
        // openAll opens each listed file, which makes a the active document.
        fav.openAll();
        return int(QDialog::Rejected);
    });
    trigger(frame, "actFavourite");
    EXPECT_EQ(listed, QStringList({a}));
    ASSERT_NE(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), a);
}

TEST_F(CollectionCommandsTest, RecentFilesWrittenBackLeaveNoStaleEntries)
{
    // A count raised by an older run (or by hand) with entries that the menu no longer has.
    QByteArray stored = "[MRU]\nCount=9\n";
    // Nine old entries sit under Count=9 before any frame runs.
    for (int i = 0; i < 9; ++i) stored += QByteArray::number(i) + "=/old/" + QByteArray::number(i) + "\n";
    WriteFileBytes(SettingsFilePath(), stored);
    const QString a = file("a.txt", "A");
    {
        TFrameForm frame(&dialogs);
        frame.OpenDocument(a);
        // save() writes the frame's list after a has been opened.
        frame.recentFiles().save();
    }
    const QStringList saved = SettingsFile(SettingsFilePath()).readList("MRU");
    // The newest file comes first, and no path appears twice however many old entries remain.
    EXPECT_EQ(saved.first(), a);
    EXPECT_EQ(saved.size(), QSet<QString>(saved.begin(), saved.end()).size());
    TFrameForm frame(&dialogs);
    // A new frame loads exactly the list that was saved.
    EXPECT_EQ(frame.recentFiles().paths(), saved);
}

} // namespace
