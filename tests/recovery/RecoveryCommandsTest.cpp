// Crash recovery through the frame: journals of open documents, the offer at the next start, restoring.
#include "documents/DocumentCommands.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "ftp/dialogs/FtpCommands.h"
#include "recovery/DiskChangeCommands.h"
#include "recovery/RecoveryCommands.h"
#include "recovery/TRecoveryDialog.h"

#include "FrameTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test owns one frame at a time; `crash()` and `restart()` replace it, so a single test sees
// a run, its death and the next start. The `dialogs` object is handed to every frame, so scripted
// answers and the record of what was shown carry across a crash.
class RecoveryTest : public FrameFixture {
protected:
    // Held through a `unique_ptr` so that `crash()` can destroy the frame with `reset` and
    // `restart()` can build a fresh one over the same `dialogs`.
    std::unique_ptr<TFrameForm> frame = std::make_unique<TFrameForm>(&dialogs);

    // Sends each code point through `ecChar` as a keystroke, so the edit goes through the engine
    // the way typing does and sets the modified flag. `toUcs4` hands a character outside the basic
    // plane over as one value rather than two surrogates.
    static void type(TEditForm& form, const QString& text)
    {
        for (char32_t ch : text.toUcs4()) form.engine().RunCommand(ecChar, ch, nullptr);
    }
    // The program dies: what it recorded is on disk, and nothing is closed or removed.
    void crash()
    {
        // `tick` asks for the journals now, and `waitUntilWritten` blocks until they are written.
        // Only then is the frame destroyed, so the next frame finds complete journals.
        frame->recoveryCommands().tick();
        frame->recoveryCommands().waitUntilWritten();
        frame.reset();
    }
    // The next start, whose restore offer the script answers.
    void restart(std::function<int(TRecoveryDialog&)> answer)
    {
        // The script is queued before `offerRecovery` so the dialog the offer opens finds it. The
        // reference `dynamic_cast` throws if some other dialog comes first, which fails the test.
        frame = std::make_unique<TFrameForm>(&dialogs);
        dialogs.dialogScripts.push_back([answer](QDialog& d) { return answer(dynamic_cast<TRecoveryDialog&>(d)); });
        frame->recoveryCommands().offerRecovery();
        // Waiting here lets the journal removals made by Restore or Discard finish before a test
        // counts the journals.
        frame->recoveryCommands().waitUntilWritten();
    }
    // Chooses Restore for every checked row and accepts. Being static, it can be passed to
    // `restart` directly.
    static int restoreAll(TRecoveryDialog& d)
    {
        d.choose(TRecoveryDialog::Restore);
        return QDialog::Accepted;
    }
    // Returns the first open document whose file name equals `name`, or null, which is why callers
    // `ASSERT_TRUE` the result before using it.
    TEditForm* document(const QString& name) const
    {
        for (TEditForm* form : frame->documents())
            if (form->DocumentFileName() == name) return form;
        return nullptr;
    }
    // Only files ending in `.journal` in the recovery folder are counted, so any other file there
    // is ignored.
    QStringList journals() const
    {
        return QDir(frame->recoveryCommands().folder()).entryList({"*.journal"}, QDir::Files);
    }
};

TEST_F(RecoveryTest, EveryKindOfDocumentComesBackAsItWasBeforeTheCrash)
{
    // The code page in the settings decides how `cyr.txt`, which has no mark, is read and later
    // written.
    setting("General", "AnsiCodePage", "windows-1251");
    // A Cyrillic code-page file with CR breaks, a UTF-16 file with a mark, an untitled
    // document and a remote one.
    const QString cyrillic = file("cyr.txt", "\xcf\xf0\xe8\xe2\xe5\xf2\rline two\r");
    const QString wide = file("wide.txt", QByteArray("\xff\xfe" "a\0b\0\n\0", 8));
    TEditForm* c = frame->OpenDocument(cyrillic);
    c->engine().SetCaretXY({7, 1});
    type(*c, QString::fromUtf8(" \u043c\u0438\u0440"));   // " мир", in the code page
    TEditForm* w = frame->OpenDocument(wide);
    // The UTF-16 file holds `"ab"` and a line break, so `{1, 2}` is the start of the empty second
    // line.
    w->engine().SetCaretXY({1, 2});
    type(*w, QString::fromUtf8("\u00e9t\u00e9"));
    TEditForm* u = frame->OpenDocument(QString());
    type(*u, "draft of a letter");
    TEditForm* r = frame->OpenDocument(QString());
    TFTPLogin login;
    login.Server = "ftp.example.org";
    login.Port = 2121;
    login.Username = "bob";
    login.Password = "secret";
    login.FileName = "/pub/notes.txt";
    login.Alias = "work";
    login.Passive = true;
    login.Tls = true;
    // A document opened without a file becomes remote through `makeRemote`, which also decides its
    // file name.
    frame->ftpCommands().makeRemote(*r, login);
    type(*r, "remote text");
    // What each would save, to compare after the restore byte for byte.
    frame->documentCommands().writeCopy(*c, files.filePath("cyr.expected"));
    frame->documentCommands().writeCopy(*w, files.filePath("wide.expected"));
    // The remote name is kept because `makeRemote` produced it, and it is the only way to find the
    // restored document.
    const QString remoteName = r->DocumentFileName();
    crash();
    // The file changes while the program is down.
    WriteFileBytes(files.filePath("wide.txt"), QByteArray("\xff\xfe" "z\0\n\0", 6));

    // All four documents were typed into, so each is offered, and each row is read for its check
    // state.
    QStringList offered;
    restart([&](TRecoveryDialog& d) {
        for (int i = 0; i < 4; ++i) offered << (d.isChecked(i) ? "checked" : "unchecked");
        d.choose(TRecoveryDialog::Restore);
        return QDialog::Accepted;
    });
    EXPECT_EQ(offered, QStringList({"checked", "checked", "checked", "checked"}));

    TEditForm* c2 = document(cyrillic);
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->encoding().encoding(), DocumentEncoding::named("windows-1251"));
    EXPECT_EQ(c2->encoding().lineBreak(), LineBreakStyle::Cr);
    EXPECT_EQ(c2->engine().CaretXY(), (TBufferCoord{11, 1})) << "the caret where it was";
    EXPECT_TRUE(c2->engine().Modified());
    // The caption is the bare file name, not the full path.
    EXPECT_EQ(c2->caption(), "cyr.txt");
    EXPECT_TRUE(frame->documentCommands().SaveDocument(*c2));
    EXPECT_EQ(ReadFileBytes(cyrillic), ReadFileBytes(files.filePath("cyr.expected")));
    EXPECT_EQ(ReadFileBytes(cyrillic), "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0\rline two\r");

    TEditForm* w2 = document(wide);
    ASSERT_TRUE(w2);
    EXPECT_EQ(w2->encoding().encoding(), DocumentEncoding::utf16(true));
    // Saving over a file that changed since it was loaded asks, also after a crash.
    dialogs.choices.push_back(0);
    EXPECT_TRUE(frame->documentCommands().SaveDocument(*w2));
    EXPECT_TRUE(dialogs.shown.last().startsWith("choose: \"" + wide + "\" was changed by another program"));
    EXPECT_EQ(ReadFileBytes(wide), ReadFileBytes(files.filePath("wide.expected")));

    // An untitled document comes back under the caption "Untitled", since it has no file name to
    // match.
    TEditForm* u2 = document("Untitled");
    ASSERT_TRUE(u2);
    EXPECT_EQ(u2->engine().Text(), "draft of a letter");
    EXPECT_TRUE(u2->engine().Modified());

    TEditForm* r2 = document(remoteName);
    ASSERT_TRUE(r2);
    ASSERT_TRUE(r2->isRemote());
    EXPECT_EQ(r2->engine().Text(), "remote text");
    TFTPLogin expected = login;
    expected.Password.clear();   // never written to a journal
    // The whole login is compared, so the server, port, user, path, alias, passive mode and TLS
    // must all survive. Only the password differs.
    EXPECT_EQ(frame->ftpCommands().remoteLogin(*r2), expected);

    // The old journals went; the two documents still modified have journals of their own.
    frame->recoveryCommands().tick();
    frame->recoveryCommands().waitUntilWritten();
    // Two journals: `c` and `w` were saved above and are no longer modified, while the untitled
    // and remote documents still are.
    EXPECT_EQ(journals().size(), 2);
    EXPECT_FALSE(frame->recoveryCommands().journalPath(*u2).isEmpty());
    EXPECT_FALSE(frame->recoveryCommands().journalPath(*r2).isEmpty());
}

TEST_F(RecoveryTest, RestoredDocumentsTakeThePlaceOfTheBlankOneAndAreNotOpenedTwice)
{
    const QString path = file("notes.txt", "notes\n");
    type(*frame->OpenDocument(path), "more ");
    crash();
    // The frame is built directly rather than through `restart`, because here the offer comes from
    // `firstIdle`, as on a real start.
    frame = std::make_unique<TFrameForm>(&dialogs);
    TEditForm* blank = frame->OpenDocument(QString());   // what a start opens
    dialogs.dialogScripts.push_back([](QDialog& d) {
        dynamic_cast<TRecoveryDialog&>(d).choose(TRecoveryDialog::Restore);
        return int(QDialog::Accepted);
    });
    // The command line names the restored file again plus a new one. The result must be the
    // restored document and `other.txt`, with the blank start document closed.
    frame->firstIdle({path, file("other.txt", "other\n")});
    const QList<TEditForm*> docs = frame->documents();
    ASSERT_EQ(docs.size(), 2) << "the blank document went, the restored one is not opened again";
    EXPECT_FALSE(docs.contains(blank));
    TEditForm* restored = document(path);
    ASSERT_TRUE(restored);
    // `"more "` was typed at the start of `"notes"`, and the restored document keeps that text
    // rather than rereading the file.
    EXPECT_EQ(restored->engine().Text(), "more notes");
    EXPECT_TRUE(restored->engine().Modified());
    EXPECT_TRUE(document(files.filePath("other.txt")));
    // Checks that no error message was shown anywhere in this sequence, with the full transcript
    // printed if one was.
    EXPECT_TRUE(dialogs.shown.filter("error: ").isEmpty()) << dialogs.shown.join('\n').toStdString();
}

TEST_F(RecoveryTest, RestoredDocumentsComeBackInTheOrderOfTheirTabsThenTheCommandLineFiles)
{
    TEditForm* a = frame->OpenDocument(file("a.txt", "a\n"));
    TEditForm* untitled = frame->OpenDocument(QString());
    TEditForm* b = frame->OpenDocument(file("b.txt", "b\n"));
    // Each journalled after the one before, so the journals' ages run against their tabs.
    for (TEditForm* form : {a, untitled, b}) {
        type(*form, "typed ");
        frame->recoveryCommands().tick();
        frame->recoveryCommands().waitUntilWritten();
    }
    crash();
    frame = std::make_unique<TFrameForm>(&dialogs);
    // This blank document is what the restore replaces.
    frame->OpenDocument(QString());   // the blank document a start opens
    dialogs.dialogScripts.push_back([](QDialog& d) { return restoreAll(dynamic_cast<TRecoveryDialog&>(d)); });
    // `c.txt` comes from the command line, so it must follow every restored tab.
    frame->firstIdle({file("c.txt", "c\n")});
    TEditForm* restoredUntitled = document("Untitled");
    ASSERT_TRUE(restoredUntitled);
    EXPECT_EQ(restoredUntitled->engine().Text(), "typed ");
    // The untitled caption is read from the document itself because this test does not fix its
    // exact form.
    EXPECT_EQ(tabs(*frame), QStringList({"a.txt", restoredUntitled->caption(), "b.txt", "c.txt"}));
}

TEST_F(RecoveryTest, ARestoredDocumentWhoseFileChangedMeanwhileIsAskedAboutAtOnce)
{
    const QString changed = file("changed.txt", "base\n");
    const QString same = file("same.txt", "same\n");
    type(*frame->OpenDocument(changed), "mine ");
    type(*frame->OpenDocument(same), "mine ");
    crash();
    WriteFileBytes(changed, "theirs\n");   // a checkout while the program is down
    dialogs.choices.push_back(1);          // Keep mine
    restart(restoreAll);
    // Only the question about `changed.txt` may appear. `same.txt` is unchanged on disk, so
    // restoring it must ask nothing.
    QStringList questions = dialogs.shown.filter("choose: ");
    ASSERT_EQ(questions.size(), 1) << "the changed file alone, before any save";
    EXPECT_TRUE(questions[0].startsWith("choose: \"" + changed + "\" was changed by another program"));
    // The question offers exactly these three options, in this order.
    EXPECT_TRUE(questions[0].endsWith("[Reload|Keep mine|Show both]"));
    TEditForm* doc = document(changed);
    ASSERT_TRUE(doc);
    // "Keep mine" leaves the journalled text `"mine "` typed before `"base"`, not the file's new
    // `"theirs"`.
    EXPECT_EQ(doc->engine().Text(), "mine base");
    EXPECT_TRUE(doc->engine().Modified());
    // "Keep mine" answered whether to overwrite: the save asks no more.
    EXPECT_TRUE(frame->documentCommands().SaveDocument(*doc));
    // Still one question in total, so the save did not ask about the changed file again.
    EXPECT_EQ(dialogs.shown.filter("choose: ").size(), 1);
    EXPECT_EQ(ReadFileBytes(changed), "mine base\n");
}

TEST_F(RecoveryTest, ARestoredDocumentWhoseFileWasDeletedMeanwhileKeepsItsTextAndIsToldSo)
{
    const QString path = file("gone.txt", "base\n");
    type(*frame->OpenDocument(path), "mine ");
    crash();
    ASSERT_TRUE(QFile::remove(path));
    restart(restoreAll);
    TEditForm* doc = document(path);
    ASSERT_TRUE(doc);
    // The notice is not shown yet when `restart` returns. `qWaitFor` runs the event loop until it
    // appears or 5000 ms pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.filter("info: ").isEmpty(); }, 5000))
        << dialogs.shown.join('\n').toStdString();
    EXPECT_EQ(dialogs.shown.filter("info: "),
              QStringList{"info: \"" + path + "\" was deleted by another program.\n\nIts document keeps the text: "
                          "save it to write the file again."});
    // A deleted file is only reported, never asked about, unlike a changed one.
    EXPECT_TRUE(dialogs.shown.filter("choose: ").isEmpty());
    EXPECT_EQ(doc->engine().Text(), "mine base");
    EXPECT_TRUE(doc->engine().Modified());
    // Saving writes the file again with the restored text and a final line break.
    EXPECT_TRUE(frame->documentCommands().SaveDocument(*doc));
    EXPECT_EQ(ReadFileBytes(path), "mine base\n");
}

TEST_F(RecoveryTest, DiscardRemovesTheCheckedJournalsAndLaterKeepsTheRest)
{
    // Three untitled documents, each with its own text and so its own journal.
    for (const char* text : {"first", "second", "third"}) type(*frame->OpenDocument(QString()), text);
    TEditForm* undone = frame->OpenDocument(QString());
    type(*undone, "typed and undone");
    // After the undo the document is unmodified again, so whatever it journalled must not be
    // offered.
    undone->engine().Undo();
    ASSERT_FALSE(undone->engine().Modified());
    crash();

    int rows = 0;
    restart([&](TRecoveryDialog& d) {
        rows = d.findChild<QTreeWidget*>()->topLevelItemCount();
        // Row 0 is unchecked before choosing Discard, so only the two checked journals are
        // removed.
        d.setChecked(0, false);
        d.choose(TRecoveryDialog::Discard);
        return QDialog::Accepted;
    });
    EXPECT_EQ(rows, 3) << "a document whose changes were undone is not offered";
    EXPECT_EQ(journals().size(), 1) << "the unchecked one stays";

    QString kept;
    restart([&](TRecoveryDialog& d) {
        // The text of the only remaining row is kept so the next start can be checked to offer the
        // same document.
        kept = d.findChild<QTreeWidget*>()->topLevelItem(0)->text(0);
        // Later with a rejected dialog must leave the journal in place, so the count stays at 1.
        d.choose(TRecoveryDialog::Later);
        return QDialog::Rejected;
    });
    EXPECT_EQ(journals().size(), 1);
    restart([&](TRecoveryDialog& d) {
        EXPECT_EQ(d.findChild<QTreeWidget*>()->topLevelItem(0)->text(0), kept) << "offered again after Later";
        d.choose(TRecoveryDialog::Restore);
        return QDialog::Accepted;
    });
    // The row text begins with the document's caption followed by an opening curly quote.
    EXPECT_TRUE(kept.startsWith("Untitled: \u201C")) << kept.toStdString();
}

TEST_F(RecoveryTest, ACleanSaveCloseOrExitRemovesTheJournal)
{
    // Ticks and waits before looking, then requires both a journal path for the form and an
    // existing file at that path.
    auto journalOnDisk = [&](TEditForm& form) {
        frame->recoveryCommands().tick();
        frame->recoveryCommands().waitUntilWritten();
        const QString path = frame->recoveryCommands().journalPath(form);
        return !path.isEmpty() && QFileInfo::exists(path);
    };
    TEditForm* doc = frame->OpenDocument(file("a.txt", "text\n"));
    EXPECT_FALSE(journalOnDisk(*doc)) << "an unmodified document has no journal";
    type(*doc, "x");
    ASSERT_TRUE(journalOnDisk(*doc));
    ASSERT_TRUE(frame->documentCommands().SaveDocument(*doc));
    EXPECT_FALSE(journalOnDisk(*doc));

    type(*doc, "y");
    ASSERT_TRUE(journalOnDisk(*doc));
    // This No answers the save question that closing a modified document asks, so the changes are
    // thrown away.
    dialogs.answers.push_back(UserDialogs::No);
    ASSERT_TRUE(frame->documentCommands().closeDocument(doc));
    frame->recoveryCommands().tick();   // the closed window lingers until it is destroyed
    frame->recoveryCommands().waitUntilWritten();
    EXPECT_TRUE(journals().isEmpty());

    TEditForm* draft = frame->OpenDocument(QString());
    type(*draft, "never saved");
    ASSERT_TRUE(journalOnDisk(*draft));
    dialogs.answers.push_back(UserDialogs::No);
    // Exiting with a modified draft asks once more, and No discards it together with its journal.
    ASSERT_TRUE(frame->close());
    frame->recoveryCommands().waitUntilWritten();
    EXPECT_TRUE(journals().isEmpty()) << "exit answered No: the changes are meant to go";
}

TEST_F(RecoveryTest, TwoRunningCopiesNeverTakeEachOthersJournals)
{
    TEditForm* doc = frame->OpenDocument(QString());
    type(*doc, "the first copy's text");
    frame->recoveryCommands().tick();
    frame->recoveryCommands().waitUntilWritten();

    // A second frame on the stack, while the first is still alive and still holds its journal.
    TFrameForm second(&dialogs);
    bool asked = false;
    // Any dialog the second copy opens sets `asked`.
    dialogs.dialogScripts.push_back([&](QDialog&) { asked = true; return int(QDialog::Rejected); });
    second.recoveryCommands().offerRecovery();
    EXPECT_FALSE(asked) << "a journal a running copy holds is not a leftover";
    // The script captures a local by reference, so it is removed before it could answer some later
    // dialog.
    dialogs.dialogScripts.clear();
    // The first copy's journal is still there: the second copy neither offered it nor removed it.
    EXPECT_EQ(journals().size(), 1);
}

} // namespace
