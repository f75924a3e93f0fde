/*
 * Exercises `TEditorStringList` from its public calls only: loading and saving through files and
 * streams, change notifications, index checks, per-line objects and ranges, capacity growth, tab
 * and UTF-8 expansion, the longest-line cache and storage reuse. Most tests drive the list through
 * a sequence of edits and compare it after each step with a plain `QList` or `std::vector` holding
 * the expected lines. `linesOf` copies the lines out for those comparisons, and `NotificationLog`
 * records the callbacks in order so that tests can check which notifications wrap each change.
 * File tests work inside a `QTemporaryDir` and check the bytes on disk with the `TestSupport`
 * helpers.
 */
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Copies each line with `Get`, so the whole list compares against a `QList` in one assertion.
QList<QByteArray> linesOf(const TEditorStringList& list)
{
    QList<QByteArray> lines;
    for (int i = 0; i < list.Count(); ++i) lines << list.Get(i);
    return lines;
}

// Records every notification as text, in order.
struct NotificationLog {
    QStringList events;
    // Replaces any handlers already set, so only one log can listen to a list at a time.
    void attach(TEditorStringList& list)
    {
        list.OnLinesChanging = [this](TEditorStringList*) { events << "changing"; };
        list.OnLinesChanged = [this](TEditorStringList*) { events << "changed"; };
        list.OnLinesCleared = [this](TEditorStringList*) { events << "cleared"; };
        list.OnLinesInserted = [this](TEditorStringList*, int i, int n) { events << QString("inserted %1 %2").arg(i).arg(n); };
        list.OnLinesDeleted = [this](TEditorStringList*, int i, int n) { events << QString("deleted %1 %2").arg(i).arg(n); };
        list.OnLinesPut = [this](TEditorStringList*, int i, int n) { events << QString("put %1 %2").arg(i).arg(n); };
    }
    // Returns the events and empties the log, so each check sees only what happened since the
    // previous `take`.
    QStringList take() { return std::exchange(events, {}); }
};

// --- loading and saving --------------------------------------------------------------

struct RoundTripCase {
    // `file` holds the bytes written to disk, `lines` and `style` what loading them should give,
    // and `saved` the bytes that saving back should write.
    const char* name;
    QByteArray file;
    QList<QByteArray> lines;
    LineBreakStyle style;
    QByteArray saved;
};

class LoadSaveTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    // Each parameter gets its own directory, which is deleted when the test ends.
    QTemporaryDir dir;
};

// Loads the file, saves it back over itself, saves to a stream as well and loads the result again.
// So detection, writing and stream loading are all checked on the same case.
TEST_P(LoadSaveTest, SplitsAtEachBreakAndWritesTheStyleBack)
{
    const RoundTripCase& c = GetParam();
    const QString path = dir.filePath("f.txt");
    WriteFileBytes(path, c.file);

    TEditorStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(linesOf(list), c.lines);
    EXPECT_EQ(list.LineBreak(), c.style);

    list.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path), c.saved);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    list.SaveToStream(stream);
    EXPECT_EQ(stream.data(), c.saved);
    TEditorStringList fromStream;
    fromStream.LoadFromStream(stream);
    EXPECT_EQ(linesOf(fromStream), c.lines);
}

// Passing the length 7 keeps both NUL bytes. Built from the literal alone, the array would stop at
// the first NUL.
const QByteArray Binary("\0\x01\xFF\xC3\x28\t\0", 7);

// The cases show the rules the detector follows. An LF followed by a CR ends two lines. Mixed
// breaks, no breaks and an empty file all report CR LF. Saving always ends the last line with a
// break. Each case is named after its `name` field.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LoadSaveTest,
    ::testing::Values(
        RoundTripCase{"CrLfKeepsItsBytes", "a\r\nb\r\n", {"a", "b"}, LineBreakStyle::CrLf, "a\r\nb\r\n"},
        RoundTripCase{"LfWithoutFinalBreakGainsOne", "a\nb", {"a", "b"}, LineBreakStyle::Lf, "a\nb\n"},
        RoundTripCase{"LoneCrLfIsOneEmptyLine", "\r\n", {""}, LineBreakStyle::CrLf, "\r\n"},
        RoundTripCase{"LfCrEndsTwoLines", "a\n\rb", {"a", "", "b"}, LineBreakStyle::CrLf, "a\r\n\r\nb\r\n"},
        RoundTripCase{"CrOnlyStaysCr", "a\rb\rc\r", {"a", "b", "c"}, LineBreakStyle::Cr, "a\rb\rc\r"},
        RoundTripCase{"MixedBecomesCrLf", "a\nb\r\nc\n", {"a", "b", "c"}, LineBreakStyle::CrLf, "a\r\nb\r\nc\r\n"},
        RoundTripCase{"EmptyFileHasNoLines", "", {}, LineBreakStyle::CrLf, ""},
        RoundTripCase{"NoBreakAtAllIsCrLf", "abc", {"abc"}, LineBreakStyle::CrLf, "abc\r\n"},
        RoundTripCase{"EmptyLinesSurvive", "\n\n\n", {"", "", ""}, LineBreakStyle::Lf, "\n\n\n"},
        RoundTripCase{"BinaryBytesSurvive", Binary + "\n" + Binary, {Binary, Binary}, LineBreakStyle::Lf, Binary + "\n" + Binary + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TEditorStringList, LoadFindsBreaksAcrossEveryScanBoundary)
{
    // Lines of every length around the scanner's 16- and 64-byte strides, with CR LF
    // pairs that straddle a stride.
    QByteArray file;
    QList<QByteArray> expected;
    // Line lengths run from 0 to 139, and the break cycles through CR LF, LF and CR with len % 3.
    // Lengths 0, 3, 6 and so on end in CR LF, so the pairs fall at many offsets across the
    // strides.
    for (int len = 0; len < 140; ++len) {
        expected << QByteArray(len, char('a' + len % 26));
        file += expected.back() + (len % 3 == 0 ? "\r\n" : len % 3 == 1 ? "\n" : "\r");
    }
    // The `QBuffer` reads the bytes of `file` in place.
    QBuffer stream(&file);
    stream.open(QIODevice::ReadOnly);
    TEditorStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(linesOf(list), expected);
}

TEST(TEditorStringList, SaveReplacesTheFileAtomicallyAndKeepsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    WriteFileBytes(path, "old\n");
    // The old file gets owner read, write and execute plus group read, and nothing for others. The
    // save is expected to carry this exact set over.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup);

    TEditorStringList list;
    list.SetText("new");
    list.SetLineBreak(LineBreakStyle::Lf);
    list.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path), "new\n");
    // Only the bits that differ from common defaults are checked: owner execute and group read
    // must survive, and other read must stay off.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ExeOwner | QFile::ReadGroup);
    // Any temporary file used for the replacement must be gone; the directory holds only the
    // document.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

TEST(TEditorStringList, SaveThroughASymlinkKeepsTheLink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    WriteFileBytes(target, "old\n");
    ASSERT_TRUE(QFile::link(target, link));
    TEditorStringList list;
    list.SetText("new");
    list.SetLineBreak(LineBreakStyle::Lf);
    list.SaveToFile(link);
    // The link is still a link after the save, and the new bytes reach its target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), "new\n");
}

TEST(TEditorStringList, FailedSaveReportsAndLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    WriteFileBytes(path, "precious\n");
    TEditorStringList list;
    // 1000 lines of 100 bytes come to about 100 KB, far above the 4096 passed to
    // `ScopedFileSizeLimit` below, so the save is expected to fail partway.
    for (int i = 0; i < 1000; ++i) list.Add(QByteArray(100, 'x'));
    {
        ScopedFileSizeLimit diskFull(4096);
        try {
            list.SaveToFile(path);
            FAIL() << "a save that could not be written must not pass as done";
        } catch (const EFileError& e) {
            // The error message has to name the file.
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    // After the failure, the old content and the lone file in the directory show that nothing
    // replaced the document.
    EXPECT_EQ(ReadFileBytes(path), "precious\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

TEST(TEditorStringList, LoadErrorsKeepTheOldText)
{
    TEditorStringList list;
    list.SetText("keep me");
    try {
        list.LoadFromFile("/nonexistent/folder/file.txt");
        FAIL();
    } catch (const EFileError& e) {
        // The message starts with the quoted path; whatever follows it is not checked.
        EXPECT_TRUE(e.message().startsWith("Cannot open file \"/nonexistent/folder/file.txt\"."));
    }
    EXPECT_EQ(linesOf(list), QList<QByteArray>{"keep me"});
}

// --- list operations and notifications ----------------------------------------------

TEST(TEditorStringList, EachChangeIsBracketedByChangingAndChanged)
{
    TEditorStringList list;
    NotificationLog log;
    log.attach(list);
    list.Add("a");
    // A single `Add` is wrapped in its own "changing" and "changed" pair.
    EXPECT_EQ(log.take(), QStringList({"changing", "inserted 0 1", "changed"}));
    list.Put(0, "b");
    EXPECT_EQ(log.take(), QStringList({"changing", "put 0 1", "changed"}));

    // Inside `BeginUpdate` and `EndUpdate`, all the changes share one pair. `Exchange` and
    // `SetLineRange` report to none of these handlers. `DeleteLines(2, 100)` on 5 lines removes
    // the 3 that exist, which is why the log shows "deleted 2 3".
    list.BeginUpdate();
    list.Insert(0, "c");
    list.InsertLines(1, 3);
    list.DeleteLines(2, 100);
    list.Exchange(0, 1);
    list.SetLineRange(0, 5);
    list.EndUpdate();
    EXPECT_EQ(log.take(), QStringList({"changing", "inserted 0 1", "inserted 1 3", "deleted 2 3", "changed"}));

    list.Clear();
    EXPECT_EQ(log.take(), QStringList({"changing", "cleared", "changed"}));
    // Clearing a list that is already empty reports nothing at all.
    list.Clear();
    EXPECT_EQ(log.take(), QStringList());
}

TEST(TEditorStringList, PutAtCountAppendsAndBeyondCountFails)
{
    TEditorStringList list;
    NotificationLog log;
    log.attach(list);
    // `Put` at the count appends and reports an insertion, not a put.
    list.Put(0, "first");   // empty buffer: an Add
    list.Put(1, "second");  // i == count: an Add
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"first", "second"}));
    EXPECT_EQ(log.take().filter("inserted"), QStringList({"inserted 0 1", "inserted 1 1"}));
    try {
        // Index 5 on a two-line list is past the count and throws with the index in the message.
        list.Put(5, "x");
        FAIL();
    } catch (const EEditorStringList& e) {
        EXPECT_EQ(e.message(), "Invalid stringlist index 5");
    }
}

TEST(TEditorStringList, IndexErrorsChangeNothing)
{
    TEditorStringList list;
    list.Add("a");
    list.Add("b");
    EXPECT_THROW(list.Insert(3, "x"), EEditorStringList);
    EXPECT_THROW(list.Insert(-1, "x"), EEditorStringList);
    EXPECT_THROW(list.Delete(2), EEditorStringList);
    EXPECT_THROW(list.Exchange(0, 2), EEditorStringList);
    EXPECT_THROW(list.PutObject(2, 1), EEditorStringList);
    EXPECT_THROW(list.SetLineRange(-1, 1), EEditorStringList);
    EXPECT_THROW(list.InsertLines(3, 1), EEditorStringList);
    EXPECT_THROW(list.DeleteLines(2, 1), EEditorStringList);
    // The update count is back at 0 after each throw, so a failed call leaves no open update
    // behind.
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"a", "b"}));
    // Reads outside the range quietly give nothing.
    EXPECT_EQ(list.Get(7), QByteArray());
    EXPECT_EQ(list.GetObject(-1), 0u);
    EXPECT_EQ(list.LineRange(9), 0);
    EXPECT_EQ(list.ExpandedLine(9), QByteArray());
    EXPECT_EQ(list.ExpandedLineLength(-2), 0);
    // n <= 0 does nothing, even with a bad index.
    list.InsertLines(99, 0);
    list.DeleteLines(99, -1);
    EXPECT_EQ(list.Count(), 2);
}

TEST(TEditorStringList, NewLinesStartAsDocumented)
{
    TEditorStringList list;
    list.Add("added");
    // Lines from `InsertLines` start with range 0 and flags 0. A line from `Add` starts with
    // `NoRange`, and its expanded length is marked stale.
    list.InsertLines(0, 2);
    EXPECT_EQ(list.LineRange(0), 0);
    EXPECT_EQ(list.LineFlags(0), 0);
    EXPECT_EQ(list.ExpandedLineLength(0), 0);
    EXPECT_EQ(list.LineRange(2), NoRange);
    EXPECT_EQ(list.LineFlags(2), TEditorStringList::ExpandedLengthStale);

    list.SetLineRange(2, 42);
    list.PutObject(2, 7);
    // `Put` replaces only the text, and `Exchange` moves the range and the object along with it.
    list.Put(2, "changed");
    EXPECT_EQ(list.LineRange(2), 42) << "Put keeps the range";
    EXPECT_EQ(list.GetObject(2), 7u) << "Put keeps the object";

    list.Exchange(0, 2);
    EXPECT_EQ(list.Get(0), "changed");
    EXPECT_EQ(list.LineRange(0), 42);
    EXPECT_EQ(list.GetObject(0), 7u);
}

TEST(TEditorStringList, TextJoinsWithCrLfAndSetTextSplitsAnyBreak)
{
    TEditorStringList list;
    list.SetLineBreak(LineBreakStyle::Cr);
    list.Add("a");
    list.Add("b");
    // `Text` joins with CR LF even though the style is CR.
    EXPECT_EQ(list.Text(), "a\r\nb");
    list.SetText("x\ry\n");
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"x", "y"}));
    EXPECT_EQ(list.LineBreak(), LineBreakStyle::Cr) << "assigning text keeps the style";
    // A NUL is an ordinary byte: nothing after it is lost.
    list.SetText(QByteArray("p\0q\nr", 5));
    // The NUL stays inside the first line, and "r" still becomes a line of its own.
    EXPECT_EQ(linesOf(list), QList<QByteArray>({QByteArray("p\0q", 3), "r"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(TEditorStringList, DeleteLinesClampsToTheEnd)
{
    TEditorStringList list;
    NotificationLog log;
    for (const char* s : {"0", "1", "2", "3"}) list.Add(s);
    log.attach(list);
    // Four lines, deleting 50 from index 2, removes the 2 that exist and reports "deleted 2 2".
    list.DeleteLines(2, 50);
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"0", "1"}));
    EXPECT_EQ(log.take(), QStringList({"changing", "deleted 2 2", "changed"}));
}

TEST(TEditorStringList, AssignAndAddStringsCopyTextAndObjects)
{
    TEditorStringList source;
    source.Add("one");
    source.PutObject(0, 9);
    source.Add("two");
    TEditorStringList list;
    list.Add("old");
    NotificationLog log;
    log.attach(list);
    list.Assign(source);
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"one", "two"}));
    EXPECT_EQ(list.GetObject(0), 9u);
    // `Assign` clears first and then inserts all source lines in one notification, all inside one
    // pair of "changing" and "changed".
    EXPECT_EQ(log.take(), QStringList({"changing", "cleared", "inserted 0 2", "changed"}));
    EXPECT_EQ(list.Capacity() % 16, 0);
    // The source here is the list itself, and the call is expected to double it rather than loop
    // forever.
    list.AddStrings(list);   // adding itself doubles the lines
    EXPECT_EQ(linesOf(list), QList<QByteArray>({"one", "two", "one", "two"}));
}

// Objects live apart from the line records once one is put: every structural change
// must move them with their lines, checked against a plain list after each step.
TEST(TEditorStringList, ObjectsFollowTheirLinesThroughEveryChange)
{
    TEditorStringList list;
    QList<QPair<QByteArray, TLineObject>> model;
    for (int k = 0; k < 6; ++k) {
        list.Add(QByteArray::number(k));
        model.append({QByteArray::number(k), 0});
    }
    // Compares both the text and the object of every line against the model, with the step named
    // in any failure.
    auto check = [&](const char* step) {
        ASSERT_EQ(list.Count(), model.size()) << step;
        for (int k = 0; k < model.size(); ++k) {
            EXPECT_EQ(list.Get(k), model[k].first) << step << " line " << k;
            EXPECT_EQ(list.GetObject(k), model[k].second) << step << " line " << k;
        }
    };
    list.PutObject(1, 11);
    list.PutObject(4, 44);
    list.PutObject(5, 55);
    model[1].second = 11;
    model[4].second = 44;
    model[5].second = 55;
    check("put");
    list.Insert(2, "new");
    model.insert(2, {"new", 0});
    check("insert");
    list.Put(5, "four");
    model[5].first = "four";
    check("put text");
    list.InsertLines(1, 3);
    for (int k = 0; k < 3; ++k) model.insert(1, {QByteArray(), 0});
    check("insert lines");
    list.Delete(0);
    model.removeAt(0);
    check("delete");
    list.DeleteLines(1, 3);
    model.remove(1, 3);
    check("delete lines");
    list.Exchange(0, 4);
    std::swap(model[0], model[4]);
    check("exchange");
    list.AddStrings(QList<QByteArray>({"x", "y"}));
    model.append({"x", 0});
    model.append({"y", 0});
    check("add strings");
    list.AddStrings(list);
    model.append(model);
    check("add itself");
    TEditorStringList copy;
    copy.Add("old");
    copy.PutObject(0, 99);
    copy.Assign(list);
    for (int k = 0; k < model.size(); ++k) EXPECT_EQ(copy.GetObject(k), model[k].second) << k;
    // Loading replaces every line, so all objects go back to 0.
    list.LoadFromBytes("p\nq\n", QStringLiteral("bytes"));
    model = {{"p", 0}, {"q", 0}};
    check("load");
    list.PutObject(1, 7);
    list.Clear();
    list.Add("again");
    EXPECT_EQ(list.GetObject(0), 0u) << "a cleared list keeps no object";
}

TEST(TEditorStringList, CapacityGrowsByTheDocumentedSteps)
{
    TEditorStringList list;
    EXPECT_EQ(list.Capacity(), 0);
    list.Add("x");
    // The first record allocated makes room for 16.
    EXPECT_EQ(list.Capacity(), 16);
    while (list.Count() < 80) list.Add("x");
    // Reaching 80 lines gives a capacity of exactly 80. Past 64, the capacity grows by a quarter,
    // 64 + 16.
    EXPECT_EQ(list.Capacity(), 80);
    list.Add("x");
    EXPECT_EQ(list.Capacity(), 100);   // above 64: grows by a quarter
    list.InsertLines(0, 50);
    // 81 lines plus 50 need 131, more than the quarter step would give (100 + 25 = 125), so the
    // larger need wins.
    EXPECT_EQ(list.Capacity(), 131);   // at least what InsertLines needs
    list.InsertLines(0, 1);
    // 132 lines need one more record, and the capacity grows by a quarter of 131 (integer 32) to
    // 163.
    EXPECT_EQ(list.Capacity(), 163);   // then a quarter more, not one record at a time
    try {
        list.SetCapacity(10);
        FAIL();
    } catch (const EEditorStringList& e) {
        EXPECT_EQ(e.message(), "Stringlist capacity cannot be smaller than count");
    }
    // The rejected `SetCapacity` call leaves the capacity as it was.
    EXPECT_EQ(list.Capacity(), 163);
}

// --- tabs and the longest line -------------------------------------------------------

TEST(TEditorStringList, TabExpansion)
{
    TEditorStringList list;
    list.Add("\tx\ty");
    list.Add("no tabs");
    list.Add("");
    list.Add(QByteArray("\0\tz", 3));   // tabs after a NUL still expand

    list.SetTabWidth(4);
    // At tab width 4, the first tab fills columns 0 to 3, "x" sits at column 4, the second tab
    // fills 5 to 7 and "y" sits at 8, for a length of 9. The expanded text pads with tab bytes.
    EXPECT_EQ(list.ExpandedLine(0), "\t\t\t\tx\t\t\ty");
    EXPECT_EQ(list.ExpandedLineLength(0), 9);
    EXPECT_EQ(list.LineFlags(0), TEditorStringList::TabsPresent);
    EXPECT_EQ(list.ExpandedLine(1), "no tabs");
    EXPECT_EQ(list.LineFlags(1), TEditorStringList::TabsAbsent);
    EXPECT_EQ(list.ExpandedLineLength(2), 0);
    EXPECT_EQ(list.LineFlags(2), TEditorStringList::TabsAbsent);
    EXPECT_EQ(list.ExpandedLine(3), QByteArray("\0\t\t\tz", 5));

    list.SetTabWidth(1);
    // Changing the tab width marks every line's expanded length as stale and keeps its tab flag.
    EXPECT_EQ(list.LineFlags(0), TEditorStringList::TabsPresent | TEditorStringList::ExpandedLengthStale);
    EXPECT_EQ(list.LineFlags(1), TEditorStringList::ExpandedLengthStale);
    // At width 1, each tab shows as a single space.
    EXPECT_EQ(list.ExpandedLine(0), " x y");
    EXPECT_EQ(list.ExpandedLineLength(0), 4);

    list.SetTabWidth(3);   // not a power of two
    // At width 3, the tabs take 3 and then 2 columns.
    EXPECT_EQ(list.ExpandedLine(0), "\t\t\tx\t\ty");
}

TEST(TEditorStringList, Utf8ExpansionCountsDisplayCells)
{
    TEditorStringList list;
    list.Add("\xC3\xA9\tx");        // é, tab, x
    list.Add("\xE6\xBC\xA2\ty");    // a wide character, tab, y
    list.Add("\xC3\xA9\xFF");        // é and an invalid byte: two cells
    list.SetTabWidth(4);
    // Without a character set, each byte counts as one column, so 3 bytes give 3.
    EXPECT_EQ(list.ExpandedLineLength(2), 3) << "bytes, before the character set is known";
    list.SetCharacterSet(&CharacterSet::utf8());
    // With UTF-8, é takes one cell, so the tab fills columns 1 to 3 and "x" sits at column 4, for
    // a length of 5.
    EXPECT_EQ(list.ExpandedLine(0), "\xC3\xA9\t\t\tx");
    EXPECT_EQ(list.ExpandedLineLength(0), 5);
    EXPECT_EQ(list.ExpandedLine(1), "\xE6\xBC\xA2\t\ty");
    // The wide character takes two cells, so the tab fills columns 2 and 3, for a length of 5.
    EXPECT_EQ(list.ExpandedLineLength(1), 5);
    // The invalid byte counts as one cell after é, for a length of 2.
    EXPECT_EQ(list.ExpandedLineLength(2), 2);
    EXPECT_EQ(list.LongestLineLength(), 5);
}

TEST(TEditorStringList, KnownLongestLineStaysExactThroughEdits)
{
    // Every edit must leave the same answer as a fresh walk over all lines.
    std::mt19937 rng(7);
    TEditorStringList list;
    for (int i = 0; i < 50; ++i) list.Add(QByteArray(int(rng() % 30), 'x'));
    for (int step = 0; step < 2000; ++step) {
        // Asking for the longest line first makes it known before the edit, so the check
        // afterwards tests how the edit updates a known value.
        ASSERT_GE(list.LongestLineLength(), 0);   // makes the longest line known
        const int n = list.Count();
        // One line in five is made of tabs, which changes the expanded length more than its byte
        // count.
        const QByteArray text(int(rng() % 40), rng() % 5 ? 'y' : '\t');
        switch (rng() % 5) {
        case 0: list.Put(int(rng() % n), text); break;
        case 1: list.Insert(int(rng() % (n + 1)), text); break;
        case 2: if (n > 1) list.DeleteLines(int(rng() % n), int(rng() % 3) + 1); break;
        case 3: list.InsertLines(int(rng() % (n + 1)), 2); break;
        case 4: list.Exchange(int(rng() % n), int(rng() % n)); break;
        }
        // The list is kept non-empty, because the next step takes `rng() % n`.
        if (list.Count() == 0) list.Add("z");
        int expected = 0;
        for (int i = 0; i < list.Count(); ++i) expected = qMax(expected, list.ExpandedLineLength(i));
        ASSERT_EQ(list.LongestLineLength(), expected) << "step " << step;
    }
}

TEST(TEditorStringList, LongestLineFollowsChanges)
{
    TEditorStringList list;
    EXPECT_EQ(list.LongestLineLength(), 0);
    list.Add("");
    EXPECT_EQ(list.LongestLineLength(), 0);
    list.Add("abc");
    // At tab width 8, the tab fills columns 0 to 7 and "ab" adds 2, for a length of 10.
    list.Add("\tab");   // 10 columns at tab width 8
    list.Add("abcdefghij");
    EXPECT_EQ(list.LongestLineLength(), 10);
    list.Put(3, "abc");
    EXPECT_EQ(list.LongestLineLength(), 10);   // now the tab line
    list.SetTabWidth(2);
    // At tab width 2, "\tab" measures 2 + 2 = 4.
    EXPECT_EQ(list.LongestLineLength(), 4);
    // After the exchange and the delete, the lines are "", "\tab" and "abc", and the longest is
    // still 4. Deleting "\tab" leaves "abc" at 3.
    list.Exchange(1, 2);
    list.Delete(2);
    EXPECT_EQ(list.LongestLineLength(), 4);
    list.Delete(1);
    EXPECT_EQ(list.LongestLineLength(), 3);
}

// --- storage under long random edit sequences ----------------------------------------

TEST(TEditorStringList, RandomEditsMatchAPlainModel)
{
    std::mt19937 rng(20261215);
    TEditorStringList list;
    std::vector<std::string> model;
    auto randomLine = [&] {
        // About one line in eight can be up to 3000 bytes long, and the rest up to 40. The bytes
        // are random, so NULs, CRs and LFs appear inside lines.
        std::uniform_int_distribution<int> len(0, rng() % 8 == 0 ? 3000 : 40);
        std::string s(len(rng), '\0');
        for (char& c : s) c = char(rng() % 256);
        return s;
    };
    // Passing the size keeps the embedded NULs.
    auto bytes = [](const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); };
    for (int step = 0; step < 20000; ++step) {
        const int n = int(model.size());
        switch (rng() % 8) {
        case 0: case 1: {
            const int i = int(rng() % (n + 1));
            const std::string s = randomLine();
            list.Insert(i, bytes(s));
            model.insert(model.begin() + i, s);
            break;
        }
        case 2: case 3:
            if (n > 0) {
                const int i = int(rng() % n);
                std::string s = randomLine();
                // Sometimes the new text is the old line plus one byte, as typing does.
                if (rng() % 4 == 0) s = model[i] + "x";   // typing at the end of a line
                list.Put(i, bytes(s));
                model[i] = s;
            }
            break;
        case 4:
            if (n > 0) {
                const int i = int(rng() % n);
                const int k = int(rng() % 5) + 1;
                list.DeleteLines(i, k);
                // The model's erase is clamped with min(n, i + k), matching how `DeleteLines`
                // clamps at the end.
                model.erase(model.begin() + i, model.begin() + std::min(n, i + k));
            }
            break;
        case 5: {
            const int i = int(rng() % (n + 1));
            const int k = int(rng() % 4) + 1;
            list.InsertLines(i, k);
            model.insert(model.begin() + i, k, std::string());
            break;
        }
        case 6:
            if (n > 1) {
                const int i = int(rng() % n), j = int(rng() % n);
                list.Exchange(i, j);
                std::swap(model[i], model[j]);
            }
            break;
        case 7:
            if (n > 0) {   // copy one line onto another from the buffer's own storage
                const int i = int(rng() % n), j = int(rng() % n);
                // The view points into the list's own storage, and the list must still write the
                // right text while reading from it.
                list.Put(j, list.LineView(i));
                model[j] = model[i];
            }
            break;
        }
        ASSERT_EQ(list.Count(), int(model.size())) << "step " << step;
        // The full comparison runs only every 97 steps and over the last 100, to keep 20000 steps
        // quick. The count is checked on every step.
        if (step % 97 == 0 || step > 19900) {
            for (int i = 0; i < list.Count(); ++i)
                ASSERT_EQ(list.Get(i), bytes(model[i])) << "step " << step << " line " << i;
        }
    }
    // Edits left unreferenced bytes behind; storage stays proportional to the live text.
    qint64 live = 0;
    for (const std::string& s : model) live += qint64(s.size());
    // The storage may be at most twice the live bytes plus 8 MiB, however much text was replaced
    // along the way.
    EXPECT_LE(list.ArenaBytes(), 2 * live + (8 << 20));
}

TEST(TEditorStringList, SpaceOfReplacedTextIsReclaimed)
{
    TEditorStringList list;
    list.Add("before");
    list.Add("");
    list.Add("after");
    for (int k = 1; k <= 40; ++k) {
        const QByteArray big(k * 100000, char('a' + k % 26));
        list.Put(1, big);
        ASSERT_EQ(list.Get(1), big);
    }
    EXPECT_EQ(list.Get(0), "before");
    EXPECT_EQ(list.Get(2), "after");
    // 82 MB were written in all; only the last 4 MB are live.
    EXPECT_LT(list.ArenaBytes(), 16 << 20);
}

} // namespace
