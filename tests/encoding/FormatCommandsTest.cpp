/*
 * Runs format and encoding commands through a shown TFrameForm by action name, with
 * ScriptedDialogs queuing the answers to any question and recording each text shown. written()
 * reads what a document's save would produce without touching its file. The main table runs each
 * command once and then checks that one Undo gives back the loaded bytes and one Redo the
 * command's result. The other tests cover the notice bar's reopen menu, the status field, UTF-16
 * and binary files, read-only documents, and the questions asked before a save, conversion or
 * reopen loses characters or edits.
 */
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "encoding/EncodingNoticeBar.h"
#include "encoding/FormatCommands.h"
#include "shell/TFrameForm.h"

#include "FrameTestSupport.h"

#include <QMenu>
#include <QToolButton>

#include <functional>

namespace {

class FormatCommandsTest : public FrameFixture {
protected:
    // Runs before each test body, ahead of any frame the test builds.
    void SetUp() override { setting("General", "NewOnStart", "0"); }

    // What the document writes now, without touching its file.
    QByteArray written(TEditForm& d)
    {
        const QString scratch = files.filePath(QStringLiteral("scratch.out"));
        // The scratch path differs from the document's file, so the file being tested keeps its
        // bytes between steps.
        d.encoding().save(scratch, false);
        return ReadFileBytes(scratch);
    }
    // findChild gives nullptr when the form holds no notice bar.
    static EncodingNoticeBar* noticeBar(TEditForm& d) { return d.findChild<EncodingNoticeBar*>(); }
};

TEST_F(FormatCommandsTest, EveryCommandChangesTheTextAsOneUndoStepThatRestoresTheExactBytes)
{
    TFrameForm frame(&dialogs);
    frame.show();
    // Each case sets a selection from anchor to caret. When answer is given, it queues dialog
    // replies before the command, such as the encoding picked for actEncoding.
    const struct {
        const char* action;
        QByteArray file;
        TBufferCoord anchor, caret;
        QByteArray after;   // the bytes a save writes after the command
        std::function<void(ScriptedDialogs&)> answer = {};
    } cases[] = {
        {"actCaseUpper", "abc \xC3\xA9t\xC3\xA9\n", {1, 1}, {9, 1}, "ABC \xC3\xA9T\xC3\xA9\n"},
        {"actCaseLower", "ABC \xC3\x89T\xC3\x89\n", {1, 1}, {9, 1}, "abc \xC3\x89t\xC3\x89\n"},
        {"actCaseInvert", "\xC4\xB1x \xC3\xA9\n", {1, 1}, {7, 1}, "IX \xC3\x89\n"},
        {"actCaseCapitalize", "hello wORLD-wide (test)\n", {1, 1}, {24, 1}, "Hello World-wide (Test)\n"},
        {"actCaseSentensize", "one. two! THREE\n", {1, 1}, {16, 1}, "One. Two! Three\n"},
        {"actTabsToSpaces", "a\tb\n\tc\n", {1, 1}, {1, 1}, "a    b\n    c\n"},
        {"actSpacesToTabs", "         x\n", {1, 1}, {1, 1}, "\t\t x\n"},
        {"actIncrease", "a\nb\n", {1, 1}, {2, 2}, "\ta\n\tb\n"},
        {"actDecrease", "  a\n b\n", {1, 1}, {3, 2}, " a\nb\n"},
        {"actSort", "b\nApple\napple\n", {1, 1}, {6, 3}, "Apple\napple\nb\n\n"},
        {"actNumbering", "a\nb\n", {2, 2}, {1, 1}, "1) a\n2) b\n\n"},
        {"actEnAlpha", "12\n", {2, 1}, {2, 1}, "1ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz2\n"},
        {"actXorEncode", "ab\n", {1, 1}, {3, 1}, "3a39\n"},
        {"actXorDecode", "3a39\n", {1, 1}, {5, 1}, "ab\n"},
        {"actDuplicateLine", "a\nb\n", {1, 2}, {1, 2}, "a\nb\nb\n\n"},
        {"actDeleteLine", "a\nb\nc\n", {1, 1}, {1, 2}, "c\n"},
        {"actEncoding", "\xF0\xD2\xC9\n", {1, 1}, {1, 1}, "\xCF\xF0\xE8\n",
         [](ScriptedDialogs& d) { d.encodingAnswers = {{1, 0}}; }},
        {"actToUnicode", "caf\xE9\n", {1, 1}, {1, 1}, "caf\xC3\xA9\n"},
        {"actFromUnicode", "caf\xC3\xA9\n", {1, 1}, {1, 1}, "caf\xE9\n"},
        {"actUNIXLb", "a\r\nb\r\n", {1, 1}, {1, 1}, "a\nb\n"},
        {"actWinLB", "a\nb\n", {1, 1}, {1, 1}, "a\r\nb\r\n"},
        {"actMacLb", "a\nb\n", {1, 1}, {1, 1}, "a\rb\r"},
    };
    // n gives each case its own file name.
    int n = 0;
    for (const auto& c : cases) {
        const QString path = file(QStringLiteral("case%1.txt").arg(n++), c.file);
        TEditForm* d = frame.OpenDocument(path);
        ASSERT_TRUE(d) << c.action;
        // At a tab width of 4, one tab becomes four spaces, and nine spaces become two tabs and
        // one space.
        d->engine().SetTabWidth(4);
        d->engine().PlaceCaretAndSelection(c.caret, c.anchor, c.caret);
        // Taken before the command, so Undo can be checked against them.
        const QByteArray text = d->engine().Text();
        const QString encoding = d->encoding().description();
        if (c.answer) c.answer(dialogs);
        trigger(frame, c.action);
        // written gives bytes rather than editor text, so break-style and encoding changes show up
        // too.
        EXPECT_EQ(written(*d), c.after) << c.action;
        EXPECT_TRUE(d->engine().Modified()) << c.action;

        // One Undo must restore text, encoding, exact bytes and the unmodified state.
        trigger(frame, "actUndo");
        EXPECT_EQ(d->engine().Text(), text) << c.action;
        EXPECT_EQ(d->encoding().description(), encoding) << c.action;
        EXPECT_EQ(written(*d), c.file) << c.action << ": one undo gives back the exact bytes";
        EXPECT_FALSE(d->engine().Modified()) << c.action;
        trigger(frame, "actRedo");
        EXPECT_EQ(written(*d), c.after) << c.action;
        // Redo left the document modified, so closing it asks, and No is queued for that.
        dialogs.answers = {UserDialogs::No};
        frame.documentCommands().closeDocument(d);
    }
}

TEST_F(FormatCommandsTest, FileNameInsertsThePathAndReadOnlyDocumentsStayAsTheyAre)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QString path = file("name.txt", "x\n");
    TEditForm* d = frame.OpenDocument(path);
    // The UTF-8 path is inserted at the caret, before the x.
    trigger(frame, "actFilename");
    EXPECT_EQ(d->engine().LineText(1), path.toUtf8() + "x");

    // With the editor read-only and all selected, none of these commands may change the text or
    // the LF break style.
    d->engine().SetReadOnly(true);
    d->engine().SelectAll();
    for (const char* action : {"actCaseUpper", "actTabsToSpaces", "actDeleteLine", "actDuplicateLine", "actEnAlpha",
                               "actUNIXLb", "actToUnicode", "actSort"})
        trigger(frame, action);
    EXPECT_EQ(d->engine().LineText(1), path.toUtf8() + "x");
    EXPECT_EQ(d->encoding().lineBreak(), LineBreakStyle::Lf);
}

TEST_F(FormatCommandsTest, AKoi8FileIsConvertedAndSavedWithTheRightBytes)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QByteArray koi8("\xF0\xD2\xC9\xD7\xC5\xD4, \xED\xC9\xD2!\n");   // Привет, Мир!
    const QString path = file("ru.txt", koi8);
    TEditForm* d = frame.OpenDocument(path);
    EXPECT_EQ(noticeBar(*d)->text(), "This file is not valid UTF-8 and was opened as windows-1252.");

    // Read as KOI8-R from the notice's menu, then made Unicode and saved.
    QMenu* reopen = noticeBar(*d)->reopenButton()->menu();
    ASSERT_TRUE(reopen);
    // Choosing KOI8-R rereads the file in that encoding and clears the notice.
    for (QAction* item : reopen->actions())
        if (item->text() == "KOI8-R") item->trigger();
    EXPECT_EQ(d->encoding().encoding().name(), "KOI8-R");
    EXPECT_TRUE(noticeBar(*d)->text().isEmpty());
    // The status field is refreshed here; it shows the encoding and the break style separated by
    // two spaces.
    frame.updateActions();
    EXPECT_EQ(frame.formatCommands().statusField()->text(), "KOI8-R  LF");
    // The conversion and the save write UTF-8.
    trigger(frame, "actToUnicode");
    trigger(frame, "actSave");
    EXPECT_EQ(ReadFileBytes(path), "Привет, Мир!\n");
    frame.updateActions();
    EXPECT_EQ(frame.formatCommands().statusField()->text(), "UTF-8  LF");

    // And back: From unicode returns to the code page the text came from.
    trigger(frame, "actFromUnicode");
    trigger(frame, "actSave");
    EXPECT_EQ(ReadFileBytes(path), koi8);
}

TEST_F(FormatCommandsTest, AUtf16FileFromAnotherProgramIsEditedAndSavedAsUtf16)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QByteArray bytes("\xFF\xFE" "a\0\r\0\n\0\x16\x04\r\0\n\0", 14);   // a, Ж
    const QString path = file("u16.txt", bytes);
    TEditForm* d = frame.OpenDocument(path);
    // The text is UTF-8, the CR LF breaks stay, and the final break is dropped.
    EXPECT_EQ(d->engine().Text(), "a\r\n\xD0\x96");
    EXPECT_TRUE(noticeBar(*d)->text().isEmpty());
    frame.updateActions();
    EXPECT_EQ(frame.formatCommands().statusField()->text(), "UTF-16 LE  CR LF");
    d->engine().SetCaretXY({2, 1});
    // One character is typed after the a.
    d->engine().RunCommand(ecChar, U'\u00E9');
    trigger(frame, "actSave");
    // The new unit E9 00 follows a; the mark and both CR LF breaks are written as before.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0\x16\x04\r\0\n\0", 16));
}

TEST_F(FormatCommandsTest, SavingInAnEncodingThatLacksCharactersAsksFirst)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QString path = file("mixed.txt", "caf\xC3\xA9\n\xD0\x96\n");
    TEditForm* d = frame.OpenDocument(path);
    const DocumentEncoding cp1252 = DocumentEncoding::named("windows-1252");

    dialogs.answers = {UserDialogs::Cancel};
    EXPECT_FALSE(frame.formatCommands().saveWithEncoding(*d, cp1252));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith("ask: Line 2 ")) << dialogs.shown[0].toStdString();
    EXPECT_EQ(ReadFileBytes(path), "caf\xC3\xA9\n\xD0\x96\n");
    EXPECT_EQ(d->encoding().encoding(), DocumentEncoding::utf8());

    dialogs.answers = {UserDialogs::Ok};
    EXPECT_TRUE(frame.formatCommands().saveWithEncoding(*d, cp1252));
    EXPECT_EQ(ReadFileBytes(path), "caf\xE9\n?\n");

    // UTF-16 holds everything: nothing is asked.
    trigger(frame, "actUndo");
    dialogs.shown.clear();
    EXPECT_TRUE(frame.formatCommands().saveWithEncoding(*d, DocumentEncoding::utf16(false)));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Big-endian units with the FE FF mark, each unit high byte first.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xFE\xFF\0c\0a\0f\0\xE9\0\n\x04\x16\0\n", 16));
}

TEST_F(FormatCommandsTest, APlainSaveThatWouldLoseBytesIsAskedAndCanBeDeclined)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QByteArray bytes("\xFF\xFE" "f\0f\0\n\0", 8);
    const QString path = file("loss.txt", bytes);
    TEditForm* d = frame.OpenDocument(path);
    d->engine().SelectAll();
    trigger(frame, "actXorDecode");   // 0xFF XOR "[": a byte that is no character
    dialogs.answers = {UserDialogs::Cancel};
    // Cancel stops the save: the file keeps its bytes and the document stays modified.
    trigger(frame, "actSave");
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().startsWith("ask: Line 1 holds bytes")) << dialogs.shown.last().toStdString();
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(d->engine().Modified()) << "not saved";
}

TEST_F(FormatCommandsTest, FromUnicodeWarnsBeforeCharactersAreLost)
{
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* d = frame.OpenDocument(file("ru8.txt", "ok\n\xD0\x96\n"));
    dialogs.answers = {UserDialogs::Cancel};
    // Cancel leaves the text and the unmodified state as they were; the question names the first
    // line that would lose something.
    trigger(frame, "actFromUnicode");
    EXPECT_TRUE(dialogs.shown.last().contains("Line 2")) << dialogs.shown.last().toStdString();
    EXPECT_EQ(d->engine().Text(), "ok\r\n\xD0\x96");
    EXPECT_FALSE(d->engine().Modified());
    dialogs.answers = {UserDialogs::Ok};
    // Ok converts, and the character with no windows-1252 form becomes '?'.
    trigger(frame, "actFromUnicode");
    EXPECT_EQ(d->engine().Text(), "ok\r\n?");
    EXPECT_EQ(d->encoding().encoding().name(), "windows-1252");
}

TEST_F(FormatCommandsTest, ABinaryFileShowsItsNoticeAndIsSavedUnchanged)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QByteArray bytes("PK\x03\x04\0\0\r\x8B\n\r\n\xFF", 12);
    const QString path = file("data.zip", bytes);
    TEditForm* d = frame.OpenDocument(path);
    EXPECT_TRUE(noticeBar(*d)->text().startsWith("This file holds binary data")) << noticeBar(*d)->text().toStdString();
    // An unedited save is byte for byte, and so is a save after an edit that was undone.
    trigger(frame, "actSave");
    EXPECT_EQ(ReadFileBytes(path), bytes);
    d->engine().SetCaretXY({1, 1});
    d->engine().RunCommand(ecChar, U'x');
    trigger(frame, "actUndo");
    trigger(frame, "actSave");
    EXPECT_EQ(ReadFileBytes(path), bytes);
    trigger(frame, "actReload");   // answered Cancel: nothing happens
    dialogs.answers = {UserDialogs::Ok};
    // After reloading, the binary notice is shown again.
    trigger(frame, "actReload");
    EXPECT_EQ(noticeBar(*d)->text().isEmpty(), false);
}

TEST_F(FormatCommandsTest, ReopeningAModifiedDocumentAsksBeforeLosingTheChanges)
{
    TFrameForm frame(&dialogs);
    frame.show();
    const QString path = file("re.txt", "caf\xE9\n");
    TEditForm* d = frame.OpenDocument(path);
    // The edit makes the document modified, so reopening must ask first.
    d->engine().RunCommand(ecChar, U'x');
    dialogs.answers = {UserDialogs::Cancel};
    // Cancel keeps both the encoding and the edit.
    frame.formatCommands().reopenWithEncoding(*d, DocumentEncoding::named("ISO-8859-5"));
    EXPECT_EQ(d->encoding().encoding().name(), "windows-1252");
    EXPECT_TRUE(d->engine().Modified());
    dialogs.answers = {UserDialogs::Ok};
    // Ok drops the edit and rereads the same bytes: E9 is still in the text, now read as
    // ISO-8859-5.
    frame.formatCommands().reopenWithEncoding(*d, DocumentEncoding::named("ISO-8859-5"));
    EXPECT_EQ(d->encoding().encoding().name(), "ISO-8859-5");
    EXPECT_EQ(d->engine().Text(), "caf\xE9");
    EXPECT_FALSE(d->engine().Modified());
    // Reload keeps the encoding the user chose.
    dialogs.answers = {UserDialogs::Ok};
    trigger(frame, "actReload");
    EXPECT_EQ(d->encoding().encoding().name(), "ISO-8859-5");
}

} // namespace
