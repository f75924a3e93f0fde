// The crash journal: every change of a buffer recorded, written off the typing thread, read back.
#include "editor/TEditorStringList.h"
#include "recovery/DocumentJournal.h"
#include "recovery/JournalCodec.h"
#include "recovery/JournalFolder.h"
#include "recovery/JournalWriter.h"
#include "search/TEditorSearch.h"

#include "EditorFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Copies every line of the list in order.
QList<QByteArray> linesOf(const TEditorStringList& list)
{
    QList<QByteArray> lines;
    for (int i = 0; i < list.Count(); ++i) lines << list.Get(i);
    return lines;
}

// The lines a replay gives back (exact lines put in their places).
QList<QByteArray> linesOf(const JournalFolder::Recovered& r)
{
    // The text is loaded as a file would be, then each exactLines entry overwrites its line by
    // index, so the result compares line for line with a live buffer.
    TEditorStringList list;
    list.LoadFromBytes(r.text, "recovered");
    for (const auto& [index, text] : r.exactLines) list.Put(index, text);
    return linesOf(list);
}

// A modified state with fixed encoding, LF breaks, caret and preview; tests compare whole states,
// so each of these fields must survive a round trip.
JournalState stateOf(const QString& name, int caret = 1)
{
    JournalState s;
    s.fileName = name;
    s.encoding = DocumentEncoding::named("windows-1251");
    s.lineBreak = LineBreakStyle::Lf;
    s.modified = true;
    s.caretLine = caret;
    s.preview = "preview";
    return s;
}

// Members are initialized in declaration order, which this needs: folder uses dir, and writer uses
// folder, so each test has its own recovery folder and writer thread.
class JournalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath("recovery");
    std::unique_ptr<JournalWriter> writer = std::make_unique<JournalWriter>(folder);

    // Reads the journal at path as a later start would, without taking its lock.
    JournalFolder::Recovered read(const QString& path)
    {
        // Queued writes happen on the writer's thread, so they must be finished before the file is
        // read.
        writer->waitUntilIdle();
        // The journal id is the file name without its last suffix; the .base copy is found by the
        // same id.
        const QString id = QFileInfo(path).completeBaseName();
        JournalFolder::Offer offer{std::make_shared<JournalFile>(folder, id), {}, {}, {}};
        return JournalFolder(folder).replay(offer);
    }
    // Hidden files are included so that dot-named temporaries are counted too; names are sorted so
    // lists compare directly.
    QStringList filesOnDisk() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// ---- the records themselves -------------------------------------------------------------------

TEST(JournalCodec, StateAndSplicesRoundTrip)
{
    JournalState state = stateOf("ftp://host/dir/a.txt", 7);
    state.remote = R"({"server":"host"})";
    state.stamp = {123, -5, 42, 7};
    state.encoding = DocumentEncoding::utf16(true);
    state.tabPosition = 3;
    QByteArray records;
    JournalCodec::appendState(records, state);
    // A Put stores the line index, the length of the kept prefix, the number of bytes removed and
    // the inserted bytes: "hello world" to "hello brave world" keeps 6, removes 0 and inserts
    // "brave ".
    JournalCodec::appendPut(records, 3, "hello world", "hello brave world");
    JournalCodec::appendPut(records, 0, "aaaa", "aa");   // what is shared may overlap: no negative spans

    JournalCodec::Reader reader(records);
    JournalCodec::Record kind;
    // An empty reader that next() fills with each record's body.
    JournalCodec::Reader body{QByteArrayView()};
    ASSERT_TRUE(reader.next(kind, body));
    JournalState read;
    ASSERT_TRUE(JournalCodec::readState(body, read));
    EXPECT_EQ(read, state);
    ASSERT_TRUE(reader.next(kind, body));
    EXPECT_EQ(kind, JournalCodec::Record::Put);
    EXPECT_EQ(body.varint(), 3u);
    EXPECT_EQ(body.varint(), 6u);   // "hello " kept
    EXPECT_EQ(body.varint(), 0u);   // nothing removed
    EXPECT_EQ(body.bytes(), "brave ");
    ASSERT_TRUE(reader.next(kind, body));
    EXPECT_EQ(body.varint(), 0u);
    // For "aaaa" to "aa" the removed span must end at the old line's end: offset + removed is 4
    // with 2 removed, so the offset is 2 and nothing is inserted.
    const quint64 offset = body.varint();
    const quint64 removed = body.varint();
    EXPECT_EQ(offset + removed, 4u);
    EXPECT_EQ(removed, 2u);
    EXPECT_TRUE(body.bytes().isEmpty());
    // Exactly two records were written, so a third is not found.
    EXPECT_FALSE(reader.next(kind, body));
}

TEST(JournalCodec, OnlyWholeIntactFramesCount)
{
    QByteArray file = JournalCodec::Magic.toByteArray();
    file += JournalCodec::frame("first");
    // The length through the first frame: the valid length whenever the second frame is damaged.
    const qsizetype good = file.size();
    file += JournalCodec::frame("second");
    QByteArray damaged = file;
    // Overwrites a byte inside the second frame, which must then be rejected while the first stays
    // valid.
    damaged[damaged.size() - 2] = 'X';
    const struct {
        const char* name;
        QByteArray content;
        QList<QByteArray> payloads;
        qsizetype validLength;
    } cases[] = {
        {"intact", file, {"first", "second"}, file.size()},
        {"cut inside the last frame's header", file.left(good + 5), {"first"}, good},
        {"cut inside the last frame's payload", file.chopped(1), {"first"}, good},
        {"a bit flipped in the last frame", damaged, {"first"}, good},
        {"not a journal", QByteArray("plain text"), {}, 0},
    };
    for (const auto& c : cases) {
        const JournalCodec::Frames frames = JournalCodec::splitFrames(c.content);
        QList<QByteArray> payloads;
        for (QByteArrayView p : frames.payloads) payloads << p.toByteArray();
        EXPECT_EQ(payloads, c.payloads) << c.name;
        EXPECT_EQ(frames.validLength, c.validLength) << c.name;
    }
}

// ---- recording and reading back ---------------------------------------------------------------

// Random edits of every kind the buffer offers, ticks and compactions in between; at each
// checkpoint the journal on disk must give back exactly the buffer's lines and state.
TEST_F(JournalTest, ARandomRunOfEditsReadsBackExactly)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // A fixed seed makes each run repeatable, so a failing seed can be rerun as it is.
        std::mt19937 rng(seed);
        // Yields a value in [0, n); for n below 1 it uses 1, so pick(0) gives 0.
        auto pick = [&](int n) { return int(rng() % unsigned(qMax(n, 1))); };
        auto randomText = [&](int maxLength) {
            QByteArray s;
            const int n = pick(maxLength + 1);
            for (int i = 0; i < n; ++i) {
                const int r = pick(40);
                // Now and then a NUL, a byte that is not UTF-8, or a break inside a line.
                s += r == 0 ? '\0' : r == 1 ? char(0xE9) : r == 2 ? '\n' : r == 3 ? '\r' : char('a' + r % 26);
            }
            return s;
        };
        TEditorStringList buffer;
        const QString file = dir.filePath(QStringLiteral("base%1.txt").arg(seed));
        // Half the runs start from a file copied by the writer, half from snapshots.
        const bool fromFile = seed % 2 == 0;
        // The starting file mixes LF, CRLF and CR breaks.
        WriteFileBytes(file, "one\ntwo\r\nthree\rfour\n");
        buffer.LoadFromBytes(ReadFileBytes(file), file);
        auto journal = std::make_unique<DocumentJournal>(*writer, buffer);
        journal->setCompactionMinimum(3000);
        journal->setBaseFileMinimum(0);
        if (fromFile)
            journal->reset(DocumentJournal::BaseFile{file, FileStamp::of(file)});
        JournalState state = stateOf(file);
        for (int step = 0; step < 1500; ++step) {
            const int count = buffer.Count();
            // Cases 0 to 3 make in-line edits 4 times in 12; the whole-text replacement and
            // clearing below are further thinned to 1 in 20 and 1 in 30.
            switch (pick(12)) {
            case 0: case 1: case 2: case 3:
                if (count > 0) {
                    const int i = pick(count);
                    QByteArray line = buffer.Get(i);
                    const int at = pick(int(line.size()) + 1);
                    // Replaces 0 to 3 bytes at a random point with up to 4 random bytes; mid past
                    // the end just gives an empty tail.
                    line = line.left(at) + randomText(4) + line.mid(at + pick(4));
                    buffer.Put(i, line);
                }
                break;
            // The inserted text may hold line breaks, so one inserted line can carry bytes that a
            // reload would split.
            case 4: buffer.Insert(pick(count + 1), randomText(30)); break;
            case 5: buffer.InsertLines(pick(count + 1), 1 + pick(3)); break;
            case 6: if (count > 0) buffer.DeleteLines(pick(count), 1 + pick(4)); break;
            case 7: if (count > 1) buffer.Exchange(pick(count), pick(count)); break;
            case 8: buffer.AddStrings(QList<QByteArray>{randomText(10), randomText(10)}); break;
            case 9: if (pick(20) == 0) buffer.SetText(randomText(60)); break;
            case 10: if (pick(30) == 0) buffer.Clear(); break;
            case 11: buffer.Put(count, randomText(8)); break;   // appends
            }
            // A tick every 37 steps, with the caret line changed, so state records are interleaved
            // with the edits.
            if (step % 37 == 0) {
                state.caretLine = step;
                journal->tick(state);
            }
            // At steps 499, 999 and 1499 all pending edits are flushed and the journal on disk
            // must match the buffer; ASSERT ends the whole test at the first mismatch.
            if (step % 500 == 499) {
                journal->tick(state);
                const JournalFolder::Recovered back = read(journal->path());
                ASSERT_TRUE(back.complete);
                ASSERT_EQ(linesOf(back), linesOf(buffer)) << "step " << step;
                EXPECT_EQ(back.state, state);
            }
        }
        journal->discard();
        // Removal also runs on the writer's thread, so it must be finished before the folder is
        // listed.
        writer->waitUntilIdle();
        EXPECT_EQ(filesOnDisk(), QStringList()) << "a discarded journal leaves nothing behind";
    }
}

// Every way the editor changes text reaches the buffer, so the journal sees it: typing,
// deleting, line breaks, undo and redo, replace all, a column paste, clearing everything.
TEST_F(JournalTest, EveryKindOfEditorEditIsRecorded)
{
    EditorFixture f("alpha beta\ngamma|\ndelta");
    TEditorSearch search;
    // FindAndReplace below needs a search engine.
    f.ed.SetSearchEngine(&search);
    DocumentJournal journal(*writer, f.ed.Lines());
    const JournalState state = stateOf("Untitled");
    // Each check flushes, then replays the journal from disk and compares it with the editor's
    // lines.
    auto check = [&](const char* what) {
        journal.tick(state);
        EXPECT_EQ(linesOf(read(journal.path())), linesOf(f.ed.Lines())) << what;
    };
    f.type("!");
    journal.tick(state);   // the first tick takes the snapshot; the edits below are recorded
    f.type(" typed");
    f.cmd(ecLineBreak);
    f.type("new line");
    check("typing");
    f.cmd(ecDeleteLastChar);
    f.cmd(ecDeleteWord);
    f.cmd(ecDeleteLine);
    check("deleting");
    f.ed.Undo();
    f.ed.Undo();
    check("undo");
    f.ed.Redo();
    check("redo");
    f.ed.FindAndReplace("a", "AA", SearchOption::Replace | SearchOption::ReplaceAll | SearchOption::EntireScope);
    check("replace all");
    // Clipboard data for a column block: a smColumn byte, then lines separated by CRLF, ended by a
    // NUL, alongside the plain text.
    QByteArray block(1, char(smColumn));
    block += QByteArray("x\r\ny\r\nz") + '\0';
    f.clipboard.setContents("x\ny\nz", block);
    f.ed.SetCaretXY({2, 1});
    f.cmd(ecPaste);
    check("column paste");
    f.cmd(ecClearAll);
    f.type("after clearing");
    check("clear all");
}

TEST_F(JournalTest, ALargeFileStartsFromACopySoTheFirstEditCopiesNothingHere)
{
    const QString file = dir.filePath("big.log");
    QByteArray content;
    for (int i = 0; i < 2000; ++i) content += "line " + QByteArray::number(i) + '\n';
    WriteFileBytes(file, content);
    TEditorStringList buffer;
    buffer.LoadFromBytes(ReadFileBytes(file), file);
    DocumentJournal journal(*writer, buffer);
    // 2000 lines exceed the 1000 set here, so the reset has the writer copy the file as the
    // journal's starting point.
    journal.setBaseFileMinimum(1000);
    journal.reset(DocumentJournal::BaseFile{file, FileStamp::of(file)});
    buffer.Put(1999, "edited at the end");
    journal.tick(stateOf(file));
    writer->waitUntilIdle();
    EXPECT_LT(QFileInfo(journal.path()).size(), 200) << "the journal holds the edit, not the text";
    // The copy is stored beside the journal as id.base and holds the file as it was loaded.
    EXPECT_EQ(ReadFileBytes(folder + "/" + QFileInfo(journal.path()).completeBaseName() + ".base"), content);

    // The file is replaced afterwards (a checkout): the copy still gives the document back.
    WriteFileBytes(file, "something else entirely\n");
    // Replay uses the copy, not the file now on disk.
    EXPECT_EQ(linesOf(read(journal.path())), linesOf(buffer));
}

TEST_F(JournalTest, AFileChangedSinceItWasLoadedIsNotTakenAsTheStartingPoint)
{
    const QString file = dir.filePath("changed.txt");
    WriteFileBytes(file, "as loaded\n");
    TEditorStringList buffer;
    buffer.LoadFromBytes(ReadFileBytes(file), file);
    DocumentJournal journal(*writer, buffer);
    journal.setBaseFileMinimum(0);
    // The stamp records the file as loaded; a later write makes it differ.
    journal.reset(DocumentJournal::BaseFile{file, FileStamp::of(file)});
    WriteFileBytes(file, "written by another program meanwhile\n");
    buffer.Put(0, "as loaded, then edited");
    journal.tick(stateOf(file));   // the writer finds the file changed and cannot copy it
    writer->waitUntilIdle();
    journal.tick(stateOf(file));   // so the journal starts over from a snapshot
    EXPECT_EQ(linesOf(read(journal.path())), QList<QByteArray>{"as loaded, then edited"});
    // The failed copy leaves no .base file.
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + QFileInfo(journal.path()).completeBaseName() + ".base"));
}

TEST_F(JournalTest, AJournalReadsAsOfItsLastCompleteFlushWhenTheTailIsTorn)
{
    TEditorStringList buffer;
    buffer.SetText("first");
    DocumentJournal journal(*writer, buffer);
    journal.tick(stateOf("Untitled"));
    buffer.Put(0, "first flush");
    // After this flush the file holds the snapshot of "first" and the edit to "first flush".
    journal.tick(stateOf("Untitled"));
    writer->waitUntilIdle();
    const qint64 complete = QFileInfo(journal.path()).size();
    buffer.Put(0, "second flush, cut short by a power loss");
    journal.tick(stateOf("Untitled"));
    writer->waitUntilIdle();
    QFile f(journal.path());
    // Keeps only 9 bytes of the next flush, a torn frame that must be ignored, so replay ends at
    // "first flush".
    ASSERT_TRUE(f.resize(complete + 9));
    EXPECT_EQ(linesOf(read(journal.path())), QList<QByteArray>{"first flush"});
}

TEST_F(JournalTest, ALoadEndsTheJournalAndRecordsNothing)
{
    TEditorStringList buffer;
    DocumentJournal journal(*writer, buffer);
    buffer.SetText("typed");
    journal.tick(stateOf("Untitled"));
    writer->waitUntilIdle();
    ASSERT_TRUE(QFileInfo::exists(journal.path()));
    const QString path = journal.path();
    // Loading replaces the whole buffer; with the state then unmodified, the journal's file is
    // removed and the journal becomes inactive.
    buffer.LoadFromBytes(QByteArray(100000, 'x'), "a file");
    journal.tick([] { JournalState s = stateOf("a file"); s.modified = false; return s; }());
    writer->waitUntilIdle();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(journal.isActive());
}

// ---- leftovers of a crashed run -------------------------------------------------------------------

TEST_F(JournalTest, OnlyJournalsNobodyHoldsAreOfferedAndEmptyOrUnmodifiedOnesGo)
{
    TEditorStringList live, crashed, undone;
    live.SetText("still being edited");
    crashed.SetText("left behind");
    undone.SetText("changes undone");
    auto liveJournal = std::make_unique<DocumentJournal>(*writer, live);
    auto crashedJournal = std::make_unique<DocumentJournal>(*writer, crashed);
    auto undoneJournal = std::make_unique<DocumentJournal>(*writer, undone);
    liveJournal->tick(stateOf("/live.txt"));
    crashedJournal->tick(stateOf("/crashed.txt"));
    JournalState unmodified = stateOf("/undone.txt");
    undoneJournal->tick(unmodified);
    // The edit is recorded, then a state marked unmodified becomes the last record, so scan treats
    // this journal as having nothing to recover.
    undone.Put(0, "changes undone!");
    undoneJournal->tick(unmodified);
    unmodified.modified = false;
    undoneJournal->tick(unmodified);
    // A run that crashed: its journals are released, not removed (the lock goes with the process).
    crashedJournal->release();
    undoneJournal->release();
    writer->waitUntilIdle();
    // A stray temporary file of an old crashed write.
    const QString stray = folder + "/.0123.journal-abcdef";
    WriteFileBytes(stray, "half");
    QFile strayFile(stray);
    ASSERT_TRUE(strayFile.open(QIODevice::ReadWrite));
    // Dated a day back, so scan treats the temporary as left by an old crash and deletes it.
    strayFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    strayFile.close();

    const QList<JournalFolder::Offer> offers = JournalFolder(folder).scan();
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].state.fileName, "/crashed.txt");
    // The first scan keeps the offer locked, so a second scan finds nothing.
    EXPECT_EQ(JournalFolder(folder).scan().size(), 0) << "an offer is locked for the copy that found it";
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_EQ(filesOnDisk().size(), 2) << filesOnDisk().join(", ").toStdString();   // live and crashed

    EXPECT_EQ(linesOf(JournalFolder(folder).replay(offers[0])), QList<QByteArray>{"left behind"});
    // Removing an accepted journal goes through the writer; only the live one is left afterwards.
    writer->remove(offers[0].file);
    writer->waitUntilIdle();
    EXPECT_EQ(filesOnDisk(), QStringList{QFileInfo(liveJournal->path()).fileName()});
}

TEST_F(JournalTest, LeftoversComeInTheOrderOfTheirTabsAndJournalsThatDoNotKnowItLast)
{
    // Journalled in another order than their tabs stood (as edits come); -1: a journal of an
    // earlier version, whose state has no position.
    for (const int position : {2, 0, -1, 1}) {
        TEditorStringList buffer;
        const QString name = QStringLiteral("/tab%1.txt").arg(position);
        buffer.SetText(name.toUtf8());
        DocumentJournal journal(*writer, buffer);
        JournalState state = stateOf(name);
        state.tabPosition = position;
        journal.tick(state);
        // Released, so the file stays for scan as if left by a crashed run.
        journal.release();
        writer->waitUntilIdle();
    }
    QStringList order;
    for (const JournalFolder::Offer& offer : JournalFolder(folder).scan()) {
        order << offer.state.fileName;
        EXPECT_EQ(linesOf(JournalFolder(folder).replay(offer)), QList<QByteArray>{offer.state.fileName.toUtf8()});
    }
    // Offers come in ascending tab position, and the journal with position -1 comes last.
    EXPECT_EQ(order, QStringList({"/tab0.txt", "/tab1.txt", "/tab2.txt", "/tab-1.txt"}));
}

// ---- faults -----------------------------------------------------------------------------------------

TEST_F(JournalTest, AFullDiskIsReportedAndTheJournalKeepsItsLastCompleteFrame)
{
    TEditorStringList buffer;
    buffer.SetText("saved before the disk filled up");
    DocumentJournal journal(*writer, buffer);
    journal.tick(stateOf("Untitled"));
    writer->waitUntilIdle();
    // takeError returns an empty string while all writes succeed.
    EXPECT_TRUE(writer->takeError().isEmpty());
    {
        // Limits file size to 100 bytes more than the journal now holds, which the 5000-byte line
        // below cannot fit in; the limit ends with the block.
        ScopedFileSizeLimit diskFull(QFileInfo(journal.path()).size() + 100);
        buffer.Insert(1, QByteArray(5000, 'y'));
        journal.tick(stateOf("Untitled"));
        writer->waitUntilIdle();
    }
    EXPECT_TRUE(writer->takeError().startsWith("Crash recovery cannot write")) << "a journal that fails is never silent";
    // The failed write must not damage what was already on disk, so replay still gives the text of
    // the last complete flush.
    EXPECT_EQ(linesOf(read(journal.path())), QList<QByteArray>{"saved before the disk filled up"});
}

} // namespace
