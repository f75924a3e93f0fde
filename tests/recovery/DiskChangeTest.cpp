// Files changed, replaced or deleted by other programs while their documents are open.
#include "documents/DocumentCommands.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "recovery/DiskChangeCommands.h"

#include "FrameTestSupport.h"

#include <QFileSystemWatcher>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace {

// Each test gets a fresh frame whose dialogs record every message shown and take their answers
// from the queues the tests fill.
class DiskChangeTest : public FrameFixture {
protected:
    TFrameForm frame{&dialogs};

    // Sends each code point as an ecChar command, as typing would.
    static void type(TEditForm& form, const QString& text)
    {
        for (char32_t ch : text.toUcs4()) form.engine().RunCommand(ecChar, ch, nullptr);
    }
    // As version control and atomic savers do: a new file renamed over the old one.
    void replace(const QString& path, const QByteArray& content)
    {
        const QString temp = path + ".new";
        WriteFileBytes(temp, content);
        ASSERT_EQ(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
    }
    // Builds lines of the form word plus number, e.g. "old 1" to "old 300".
    static QByteArray numbered(const char* word, int lines)
    {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) text += word + QByteArray::number(i) + '\n';
        return text;
    }
    // QStringList::filter keeps the recorded texts containing "choose: ", which are the questions
    // offering buttons.
    QStringList questions() const { return dialogs.shown.filter("choose: "); }
};

TEST_F(DiskChangeTest, AnUnmodifiedDocumentReloadsQuietlyKeepingCaretAndScroll)
{
    const QString path = file("log.txt", numbered("old ", 300));
    TEditForm* doc = frame.OpenDocument(path);
    TCustomEditor& e = doc->engine();
    e.SetVisibleArea(80, 20);
    e.SetCaretXY({3, 150});
    e.SetTopRow(140);
    WriteFileBytes(path, numbered("new ", 400));
    // Checks at once instead of waiting for the watcher; the caret and top row survive even though
    // the file grew from 300 to 400 lines.
    frame.diskChangeCommands().checkAll();
    EXPECT_EQ(e.LineText(150), "new 150");
    EXPECT_EQ(e.LineCount(), 400);
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{3, 150}));
    EXPECT_EQ(e.TopRow(), 140);
    EXPECT_FALSE(e.Modified());
    EXPECT_TRUE(questions().isEmpty()) << "nothing to ask: nothing would be lost";
}

TEST_F(DiskChangeTest, AFileReplacedByRenameIsNoticedAgainAndAgain)
{
    const QString path = file("tracked.c", "int version = 1;\n");
    TEditForm* doc = frame.OpenDocument(path);
    // The watcher sees each checkout, though each one puts a new file under the name.
    for (const QByteArray version : {"int version = 2;", "int version = 3;"}) {
        replace(path, version + '\n');
        // No checkAll here: the reload must come from the watcher, so the event loop runs for up
        // to 5 seconds until the new first line appears.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->engine().LineText(1) == version; }, 5000))
            << doc->engine().LineText(1).toStdString();
    }
    // The path is still watched after two renames put new files under it.
    EXPECT_TRUE(frame.diskChangeCommands().watcher().files().contains(path));
}

TEST_F(DiskChangeTest, AFileThatCannotBeReadBackIsReportedOnceAndTheTextStays)
{
    const QString path = file("pipe.txt", "text\n");
    TEditForm* doc = frame.OpenDocument(path);
    // Replaced by something that is no file to read.
    const QString fifo = files.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(std::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(path).constData()), 0);
    // Checking twice must produce only one error message, and the document keeps its text.
    frame.diskChangeCommands().checkAll();
    frame.diskChangeCommands().checkAll();
    EXPECT_EQ(dialogs.shown.filter("error: ").size(), 1) << dialogs.shown.join('\n').toStdString();
    EXPECT_EQ(doc->engine().Text(), "text");
}

// One answer to the question about a modified document, and what must follow from it.
struct AnswerCase {
    const char* name;
    int answer;                 // the button pressed: Reload, Keep mine, Show both; -1 closed
    const char* documentText;   // what the document then holds
    bool modified;
    bool saveAsks;              // whether a save afterwards still asks before overwriting
};

class DiskChangeAnswerTest : public DiskChangeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DiskChangeAnswerTest, AModifiedDocumentAsks)
{
    const AnswerCase& c = GetParam();
    const QString path = file("shared.txt", "base\n");
    TEditForm* doc = frame.OpenDocument(path);
    type(*doc, "mine ");
    WriteFileBytes(path, "theirs\n");
    const QString copy = files.filePath("mine.txt");
    // For -1 no choice is queued, standing for a question closed without an answer.
    if (c.answer >= 0) dialogs.choices.push_back(c.answer);
    // The name used when Show both saves my version under a new file.
    dialogs.saveNames.push_back(copy);
    frame.diskChangeCommands().checkAll();
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains("was changed by another program"));
    EXPECT_TRUE(questions()[0].endsWith("[Reload|Keep mine|Show both]"));
    EXPECT_EQ(doc->engine().Text(), c.documentText);
    EXPECT_EQ(doc->engine().Modified(), c.modified);
    // A second check of the same disk change must not ask again.
    frame.diskChangeCommands().checkAll();
    EXPECT_EQ(questions().size(), 1) << "the same change is asked about once";

    if (c.answer == 2) {
        // Show both: my version saved under the new name, the file opened beside it.
        EXPECT_EQ(doc->DocumentFileName(), copy);
        EXPECT_EQ(ReadFileBytes(copy), "mine base\n");
        const QList<TEditForm*> docs = frame.documents();
        ASSERT_EQ(docs.size(), 2);
        EXPECT_EQ(docs[0]->DocumentFileName(), path);
        EXPECT_EQ(docs[0]->engine().Text(), "theirs");
        return;
    }
    // Reload leaves the document unmodified; typing gives the save below a change to write.
    if (!doc->engine().Modified()) type(*doc, "!");
    // The queued Cancel is used only if the save asks. In ClosedUnanswered it asks, the file keeps
    // "theirs" and there are 2 questions; in Reload and KeepMine it writes the text with a final
    // newline.
    dialogs.choices.push_back(1);   // should it ask: Cancel
    frame.documentCommands().SaveDocument(*doc);
    EXPECT_EQ(questions().size(), c.saveAsks ? 2 : 1);
    EXPECT_EQ(ReadFileBytes(path), c.saveAsks ? QByteArray("theirs\n") : doc->engine().Text() + '\n');
}

const AnswerCase Answers[] = {
    {"Reload", 0, "theirs", false, false},
    {"KeepMine", 1, "mine base", true, false},
    {"ShowBoth", 2, "mine base", false, false},
    {"ClosedUnanswered", -1, "mine base", true, true},
};
// Names each instance after its case, so failures read as KeepMine, ShowBoth and so on.
INSTANTIATE_TEST_SUITE_P(Answers, DiskChangeAnswerTest, ::testing::ValuesIn(Answers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiskChangeTest, ASaveOverAFileChangedSinceItWasLoadedAsksFirst)
{
    const QString path = file("race.txt", "base\n");
    TEditForm* doc = frame.OpenDocument(path);
    type(*doc, "mine ");
    // No checkAll runs, so the save itself must find that the file changed since it was loaded.
    WriteFileBytes(path, "written meanwhile\n");   // not looked at yet
    dialogs.choices.push_back(1);
    EXPECT_FALSE(frame.documentCommands().SaveDocument(*doc));
    EXPECT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].endsWith("[Overwrite|Cancel]"));
    EXPECT_EQ(ReadFileBytes(path), "written meanwhile\n");
    EXPECT_TRUE(doc->engine().Modified());
    // Overwrite this time, which is the second question.
    dialogs.choices.push_back(0);
    EXPECT_TRUE(frame.documentCommands().SaveDocument(*doc));
    EXPECT_EQ(ReadFileBytes(path), "mine base\n");
    // Its own save is no change by another program.
    type(*doc, "again ");
    // The frame's own write becomes the new baseline, so this save asks nothing and the count
    // stays 2.
    EXPECT_TRUE(frame.documentCommands().SaveDocument(*doc));
    EXPECT_EQ(questions().size(), 2);
}

TEST_F(DiskChangeTest, ADeletedFileLeavesTheDocumentModifiedSoItsTextIsNotLost)
{
    const QString path = file("gone.txt", "keep me\n");
    const QString other = file("also gone.txt", "me too\n");
    TEditForm* doc = frame.OpenDocument(path);
    TEditForm* otherDoc = frame.OpenDocument(other);
    QFile::remove(path);
    QFile::remove(other);
    frame.diskChangeCommands().checkAll();
    // Right after deletion the document stays unmodified; the loop then waits up to 5 seconds for
    // it to become modified.
    EXPECT_FALSE(doc->engine().Modified()) << "a file deleted to be written again is given a moment";
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->engine().Modified(); }, 5000));
    EXPECT_EQ(doc->engine().Text(), "keep me");
    EXPECT_TRUE(otherDoc->engine().Modified());
    EXPECT_TRUE(questions().isEmpty());
    // Told once, of both files together.
    frame.diskChangeCommands().checkAll();
    const QStringList told = dialogs.shown.filter("info: ");
    ASSERT_EQ(told.size(), 1) << dialogs.shown.join('\n').toStdString();
    EXPECT_TRUE(told[0].startsWith("info: These files were deleted by another program:\n"));
    EXPECT_TRUE(told[0].contains(path + '\n') && told[0].contains(other + '\n')) << told[0].toStdString();
    dialogs.answers.push_back(UserDialogs::Cancel);
    // Because the document is modified, closing asks whether to save, and the queued Cancel keeps
    // it open.
    EXPECT_FALSE(frame.documentCommands().closeDocument(doc)) << "closing asks to save";
    EXPECT_EQ(dialogs.shown.filter("ask: ").size(), 1);
}

} // namespace
