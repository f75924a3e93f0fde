// Find in files: masks, dates, the phrase scanner, and the search over a real folder tree.
#include "search/FileMask.h"
#include "search/TFindFile.h"
#include "search/TPhraseScanner.h"

#include "core/FileAccess.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The cases show that matching ignores case, including a non-ASCII letter. `*.*` also matches a
// name with no dot, and `*` matches a leading dot. `?` takes exactly one character. A mask must
// match the whole name. For `*ab*ab`, `xabyabzab` matches only because the second `*` can run on
// to the last `ab`, while `xabyabz` fails since the name does not end in `ab`.
TEST(FileMask, MatchesLikeTheShell)
{
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.txt", "notes.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.*", "Makefile", true},
        {"*", ".hidden", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*ab*ab", "xabyabzab", true},
        {"*ab*ab", "xabyabz", false},
        {"report", "Report", true},
        {"Ä*", "äpfel", true},
    };
    // Both strings are read as UTF-8 so the `Ä` case compares letters rather than bytes.
    for (const auto& c : cases)
        EXPECT_EQ(FileMask(QString::fromUtf8(c.mask)).matches(QString::fromUtf8(c.name)), c.matches) << c.mask << " " << c.name;
}

TEST(FindFileDates, EachBoundComparesItsOwnPart)
{
    // A value of 0.5 has no whole-day part, and the cases treat it as 12:00 on any day. A bound of
    // 0 means no bound.
    const TDateTime noon = 0.5;
    // Midnight with no time part is a date alone. As a before bound it covers the whole day, so
    // 18:00 on 10 March is within it, while 09:30 on 11 March is past it.
    const TDateTime day = ToDateTime(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    const TDateTime morning = ToDateTime(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
    const TDateTime evening = ToDateTime(QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
    const TDateTime nextMorning = ToDateTime(QDateTime(QDate(2024, 3, 11), QTime(9, 30)));
    const TDateTime exactlyNoon = ToDateTime(QDateTime(QDate(2023, 1, 1), QTime(12, 0)));
    const struct {
        const char* name;
        TDateTime value, after, before;
        bool within;
    } cases[] = {
        {"a time alone is a time of day on any day", nextMorning, 0, noon, true},
        {"after noon fails before-noon bound", evening, 0, noon, false},
        {"the bound itself is within", exactlyNoon, 0, noon, true},
        {"a date alone is the whole day", evening, 0, day, true},
        {"the next day is past it", nextMorning, 0, day, false},
        {"after a day includes that day", morning, day, 0, true},
        {"a moment compares fully", evening, morning, ToDateTime(QDateTime(QDate(2024, 3, 10), QTime(17, 59))), false},
        {"no bounds", evening, 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinDateBounds(c.value, c.after, c.before), c.within) << c.name;
    // `FromDateTime` turns the value back into the same local date and time.
    EXPECT_EQ(FromDateTime(evening), QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
}

// --- the phrase scanner -------------------------------------------------------------------

TContentCriteria phrase(const char* text, bool ignoreCase = false, bool wholeWord = false, bool regex = false)
{
    // Builds search criteria for one phrase, with case folding, whole word and regular expression
    // all off unless asked for.
    TContentCriteria c;
    c.Phrase = QString::fromUtf8(text);
    c.IgnoreCase = ignoreCase;
    c.WholeWord = wholeWord;
    c.RegularExpression = regex;
    return c;
}

// "line:column" for every matching line.
QByteArray found(const TPhraseScanner::Result& r)
{
    // Lines count from 1 and columns from 0: `"a foo"` gives `1:2`. The trailing space is trimmed,
    // and no match gives an empty string.
    QByteArray out;
    for (const TFoundLine& l : r.lines)
        out += QByteArray::number(l.Line) + ':' + QByteArray::number(l.Column) + ' ';
    return out.trimmed();
}

TEST(PhraseScanner, CaseWholeWordAndScripts)
{
    const struct {
        const char* name;
        TContentCriteria criteria;
        const char* text;
        const char* expected;
    } cases[] = {
        {"exact", phrase("foo"), "a foo\nFOO\nfoo", "1:2 3:0"},
        {"ignoring case", phrase("foo", true), "a foo\nFOO\nxfoo", "1:2 2:0 3:1"},
        {"whole word at the start and end of the file", phrase("foo", false, true), "foo x\ny foo", "1:0 2:2"},
        {"an underscore is a delimiter", phrase("foo", false, true), "foo_bar\nfoobar", "1:0"},
        {"letters of every script are word characters", phrase("caf", false, true), "café\ncaf!", "2:0"},
        {"digits too", phrase("x", false, true), "x1 1x\n(x)", "2:1"},
        {"a later occurrence inside a failed one", phrase("aa", false, true), "aaa aa", "1:4"},
        {"UTF-8 letters fold", phrase("ÉTÉ", true), "un été", "1:3"},
        {"no match inside the bytes of another character", phrase("é", true), "\xE3\xA9\x80 \xE3\x89\x80", ""},
        {"Kelvin sign and k are one letter", phrase("kilo", true), "\u212Ailo", "1:0"},
        {"regular expression", phrase("[A-Z]+_RESUME", false, false, true), "x = PM_RESUME;\nno_resume", "1:4"},
        {"regular expression whole word", phrase("\\d+", false, true, true), "a1 22 b", "1:3"},
        {"line breaks of every kind", phrase("x"), "a\r\nx\ra\rx\nx", "2:0 4:0 5:0"},
        {"regex metacharacters in a phrase are literal", phrase("a.b(c)"), "axb(c) a.b(c)", "1:7"},
    };
    for (const auto& c : cases) {
        // A new scanner per case, since each case carries its own criteria.
        TPhraseScanner scanner(c.criteria);
        EXPECT_EQ(found(scanner.ScanText(c.text)), c.expected) << c.name;
    }
}

TEST(PhraseScanner, BadRegularExpressionIsReported)
{
    try {
        // Building the scanner is enough to raise the error: the pattern is checked when the
        // scanner is made, before any scan.
        TPhraseScanner scanner(phrase("a(b", false, false, true));
        ADD_FAILURE() << "no error";
    } catch (const ERegex& e) {
        EXPECT_EQ(e.ErrorNumber(), RegexError::UnmatchedOpen);
    }
}

// Each `write` makes a new file, `f1`, `f2` and so on, in the test's own folder. `scan` reads it
// through a file reader rather than scanning in memory.
class ScannerFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(++count));
        WriteFileBytes(path, content);
        return path;
    }
    TPhraseScanner::Result scan(const QString& path, const TContentCriteria& criteria, bool firstOnly = false)
    {
        RegularFileReader reader(path);
        TPhraseScanner scanner(criteria);
        return scanner.ScanPhrase(reader, nullptr, firstOnly);
    }
    int count = 0;
};

// Lines that cross a block boundary are completed before they are matched.
TEST_F(ScannerFiles, MatchesAcrossTheBlockBoundary)
{
    // `BlockSize` is the scanner's own block length, so the texts below can place bytes exactly
    // around its boundary.
    const qint64 block = TPhraseScanner::BlockSize;
    // `"needle"` starts `cut` bytes before the boundary. With `cut` 3 it spans the boundary, and
    // the expected column is `BlockSize - 3`.
    for (const qint64 cut : {1, 3, 5}) {
        // "needle" starts `cut` bytes before the boundary.
        QByteArray text(block - cut, 'x');
        text += "needle\n";
        const TPhraseScanner::Result r = scan(write(text), phrase("needle"));
        EXPECT_EQ(found(r), "1:" + QByteArray::number(block - cut)) << cut;
    }
    // A partial match that fails across the boundary must not swallow the real one,
    // which starts inside it: "aab" in "...aa|ab".
    QByteArray partial(block - 2, 'x');
    partial += "aaab";
    EXPECT_EQ(found(scan(write(partial), phrase("aab"))), "1:" + QByteArray::number(block - 1));
    // A CR LF split by the boundary is one line break.
    QByteArray crlf(block - 1, 'x');
    crlf += "\r\nfind me";
    EXPECT_EQ(found(scan(write(crlf), phrase("find"))), "2:0");
    // Many blocks, many lines: numbers stay right.
    QByteArray lines;
    // 20000 lines alternate between LF and CR LF endings. `i % 7000 == 0` holds only for 7000 and
    // 14000, so exactly those two lines start with `"hit"`.
    for (int i = 1; i <= 20000; ++i)
        lines += (i % 7000 == 0 ? "hit " : "line ") + QByteArray::number(i) + (i % 2 ? "\n" : "\r\n");
    EXPECT_EQ(found(scan(write(lines), phrase("hit"))), "7000:0 14000:0");
}

TEST_F(ScannerFiles, BinaryFilesAreSkippedUnlessAsked)
{
    // The length is given explicitly because of the embedded NUL byte. The NUL marks the file as
    // binary, and `"needle"` sits 8 bytes in, at column 8.
    const QString path = write(QByteArray("abc\0def needle", 14));
    EXPECT_EQ(scan(path, phrase("needle")).outcome, TPhraseScanner::Outcome::Binary);
    TContentCriteria binary = phrase("needle");
    binary.SearchBinary = true;
    EXPECT_EQ(found(scan(path, binary)), "1:8");
}

TEST_F(ScannerFiles, FirstOnlyStopsAtTheFirstLine)
{
    const TPhraseScanner::Result r = scan(write("a\nb\na\n"), phrase("a"), true);
    EXPECT_EQ(r.outcome, TPhraseScanner::Outcome::Found);
    EXPECT_EQ(found(r), "1:0");
}

// --- the search over a folder tree ----------------------------------------------------------

// Root may read and write everything; the tests that need permissions to mean something
// run as an ordinary user then (the tree is made over to that user).
class AsOrdinaryUser {
public:
    // The effective user and group the tests switch to when they run as root.
    static constexpr uid_t Nobody = 65534;
    AsOrdinaryUser()
    {
        // The group goes first: once the effective user is no longer root, the group can no longer
        // be changed.
        if (geteuid() == 0)
            switched_ = setegid(Nobody) == 0 && seteuid(Nobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        // Back in reverse order: root must be regained before the group can be set back.
        if (switched_) {
            [[maybe_unused]] const int a = seteuid(0);
            [[maybe_unused]] const int b = setegid(0);
        }
    }

private:
    bool switched_ = false;
};

class FindFileTree : public ::testing::Test {
protected:
    // The threaded tests need an application object for their events. The static `argc` and `argv`
    // outlive it, since it keeps references to them, and it is created only once per process.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char arg0[] = "test";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // root/
    //   a.txt  b.pas  C.TXT  .hidden.txt  readonly.txt  big.bin (5 GiB, sparse)
    //   link.txt -> a.txt    loop -> .    pipe.txt (a named pipe)
    //   sub/ d.txt  sub/deeper/ e.txt    locked/ (unreadable) f.txt    z/ z.txt
    void SetUp() override
    {
        root = QDir(dir.path()).filePath("root");
        QDir().mkpath(root + "/sub/deeper");
        QDir().mkpath(root + "/locked");
        QDir().mkpath(root + "/z");
        put("a.txt", "alpha needle\n");
        put("b.pas", "program needle;\n");
        put("C.TXT", "NEEDLE\n");
        put(".hidden.txt", "needle\n");
        put("readonly.txt", "needle\n");
        put("sub/d.txt", "needle in d\n");
        put("sub/deeper/e.txt", "needle in e\n");
        put("locked/f.txt", "needle in f\n");
        put("z/z.txt", "none\n");
        // `ftruncate` to `5 << 30` bytes, 5,368,709,120, gives a sparse file past any 32-bit size
        // without writing data.
        const int fd = ::open(QFile::encodeName(root + "/big.bin").constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
        ::close(fd);
        ASSERT_EQ(::symlink("a.txt", QFile::encodeName(root + "/link.txt").constData()), 0);
        // A link to its own folder: following it while descending would never end.
        ASSERT_EQ(::symlink(".", QFile::encodeName(root + "/loop").constData()), 0);
        // Opening a named pipe for reading waits for a writer, so a content search must pass over
        // it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.txt").constData(), 0644), 0);
        // Everything belongs to the user the search runs as; two entries are closed to it.
        if (geteuid() == 0) {
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            // Every entry is handed over to the ordinary user, so the permissions below are what
            // restrict it.
            for (const QString& p : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                chownTree(root + "/" + p);
            ::lchown(QFile::encodeName(root).constData(), AsOrdinaryUser::Nobody, AsOrdinaryUser::Nobody);
        }
        ::chmod(QFile::encodeName(root + "/readonly.txt").constData(), 0444);
        ::chmod(QFile::encodeName(root + "/locked").constData(), 0);
    }
    // Restores the permissions of `locked`, so the temporary folder and everything in it can be
    // removed afterwards.
    void TearDown() override { ::chmod(QFile::encodeName(root + "/locked").constData(), 0755); }

    void put(const QString& name, const QByteArray& content) { WriteFileBytes(root + "/" + name, content); }
    static void chownTree(const QString& path)
    {
        ::lchown(QFile::encodeName(path).constData(), AsOrdinaryUser::Nobody, AsOrdinaryUser::Nobody);
        // Links to folders are not descended into, so `loop` does not make the walk endless.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            for (const QString& p : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                chownTree(path + "/" + p);
    }

    // The entries reported, relative to the root, in order.
    QStringList search(TSearchCriteria criteria)
    {
        // With no location given, the search starts at the tree's root.
        if (criteria.Files.Location.isEmpty())
            criteria.Files.Location = root;
        // The user switch lasts through `Execute` only and is undone when `search` returns.
        AsOrdinaryUser user;
        TFindFile find;
        find.Criteria = criteria;
        QStringList out;
        // Paths are made relative to the root, giving entries such as `sub/d.txt`.
        find.OnFileMatch = [&](const TFoundFile& f) { out << QDir(root).relativeFilePath(f.Path()); };
        find.Execute();
        return out;
    }
    static TSearchCriteria names(const QString& masks)
    {
        TSearchCriteria c;
        c.Files.FileName = masks;
        return c;
    }

    QTemporaryDir dir;
    QString root;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST_F(FindFileTree, MasksAndTheirOrder)
{
    // Each folder's entries are taken mask by mask, the last mask first.
    const QStringList pasFirst = search(names("*.txt;*.pas"));
    // With the last mask taken first, `*.pas` is tried before `*.txt`, so `b.pas` comes first.
    ASSERT_FALSE(pasFirst.isEmpty());
    EXPECT_EQ(pasFirst.first(), "b.pas");
    // An entry that fits two masks is reported once.
    const QStringList twice = search(names("*.*;*.txt"));
    EXPECT_EQ(twice.count("a.txt"), 1);
    EXPECT_EQ(twice.size(), QSet<QString>(twice.begin(), twice.end()).size());
    // Without case, in every folder it can read; the link to a folder is never entered.
    EXPECT_EQ(sorted(search(names("*.txt"))),
              sorted({"a.txt", "C.TXT", ".hidden.txt", "readonly.txt", "link.txt", "pipe.txt", "sub/d.txt",
                      "sub/deeper/e.txt", "z/z.txt"}));
}

TEST_F(FindFileTree, LocationsAndLevels)
{
    TSearchCriteria c = names("*.txt");
    c.Files.Subfolders = false;
    EXPECT_FALSE(search(c).contains("sub/d.txt"));
    // ">" descends and "<" does not, whatever Subfolders says.
    c.Files.Location = ">" + root + "/sub";
    EXPECT_EQ(sorted(search(c)), sorted({"sub/d.txt", "sub/deeper/e.txt"}));
    c.Files.Subfolders = true;
    // `<` stays in its folder even with `Subfolders` on, and the locations are searched in the
    // order written.
    c.Files.Location = "<" + root + "/sub;" + root + "/z";
    EXPECT_EQ(search(c), QStringList({"sub/d.txt", "z/z.txt"}));
    // Depth 1 is the start folder.
    c = names("*.txt");
    // Level 1 is the root, so level 2 alone gives the direct subfolders: `sub` and `z`. `deeper`
    // is level 3, and `locked` cannot be read.
    c.Files.MinLevel = 2;
    c.Files.MaxLevel = 2;
    EXPECT_EQ(sorted(search(c)), sorted({"sub/d.txt", "z/z.txt"}));
    // A location that does not exist yields no entries and raises no error.
    c.Files.Location = root + "/does-not-exist";
    EXPECT_TRUE(search(c).isEmpty());
    // Folders whose names differ only in case are two folders, searched in the order written.
    QDir().mkpath(root + "/SUB");
    put("SUB/s.txt", "s\n");
    c = names("*.txt");
    // `SUB` is named twice but its file is reported once, and `sub` is searched as a separate
    // folder.
    c.Files.Location = "<" + root + "/SUB;<" + root + "/sub;<" + root + "/SUB";
    EXPECT_EQ(search(c), QStringList({"SUB/s.txt", "sub/d.txt"}));
}

TEST_F(FindFileTree, Attributes)
{
    TSearchCriteria c = names("*.txt");
    c.Attribute.Attributes &= ~TFileAttributes(TFileAttribute::Hidden);
    EXPECT_FALSE(search(c).contains(".hidden.txt"));
    c = names("*.txt");
    c.Attribute.Attributes &= ~TFileAttributes(TFileAttribute::ReadOnly);
    const QStringList writable = search(c);
    EXPECT_FALSE(writable.contains("readonly.txt"));
    EXPECT_TRUE(writable.contains("a.txt"));
    // Exactly archive: writable regular files without a leading dot.
    c = names("*");
    c.Attribute.Attributes = TFileAttribute::Archive;
    c.Attribute.ExactMatch = true;
    c.Files.Subfolders = false;
    EXPECT_EQ(sorted(search(c)), sorted({"a.txt", "b.pas", "C.TXT", "big.bin", "link.txt"}));
    // Folders (and links to them) only with Directory.
    c = names("*");
    c.Files.Subfolders = false;
    EXPECT_FALSE(search(c).contains("sub"));
    c.Attribute.Attributes |= TFileAttribute::Directory;
    const QStringList withFolders = search(c);
    EXPECT_TRUE(withFolders.contains("sub"));
    EXPECT_TRUE(withFolders.contains("loop"));
}

TEST_F(FindFileTree, SizesAreSixtyFourBit)
{
    TSearchCriteria c = names("*");
    // Only the 5,368,709,120-byte sparse file is at least one byte short of 5 GiB.
    c.Size.Min = (5LL << 30) - 1;
    EXPECT_EQ(search(c), QStringList({"big.bin"}));
    c.Size.Min = 0;
    // The bound is inclusive: `z/z.txt` holds `"none\n"`, exactly 5 bytes. The pipe has size 0.
    c.Size.Max = 5;
    EXPECT_EQ(sorted(search(c)), sorted({"z/z.txt", "pipe.txt"}));
}

TEST_F(FindFileTree, Dates)
{
    auto setTime = [&](const char* name, const QDateTime& t) {
        // Both the access time and the modification time are set to the same moment.
        utimbuf times{t.toSecsSinceEpoch(), t.toSecsSinceEpoch()};
        ASSERT_EQ(::utime(QFile::encodeName(root + "/" + name).constData(), &times), 0);
    };
    setTime("a.txt", QDateTime(QDate(2020, 1, 15), QTime(10, 0)));
    setTime("b.pas", QDateTime(QDate(2021, 6, 1), QTime(15, 0)));
    TSearchCriteria c = names("a.txt;b.pas");
    // A date alone as the before bound covers the whole of 15 January, so `a.txt`, modified at
    // 10:00 that day, is in and `b.pas` is out.
    c.TimeStamp.ModifiedBefore = ToDateTime(QDateTime(QDate(2020, 1, 15), QTime(0, 0)));   // that day
    EXPECT_EQ(search(c), QStringList({"a.txt"}));
    c.TimeStamp.ModifiedBefore = 0;
    c.TimeStamp.ModifiedAfter = ToDateTime(QDateTime(QDate(2020, 1, 16), QTime(0, 0)));
    EXPECT_EQ(search(c), QStringList({"b.pas"}));
    c.TimeStamp.ModifiedAfter = 0;
    // `a.txt` was accessed at 10:00 and `b.pas` at 15:00, so only `a.txt` falls before noon.
    c.TimeStamp.AccessedBefore = 0.5;   // noon on any day
    EXPECT_EQ(search(c), QStringList({"a.txt"}));
    c.TimeStamp.AccessedBefore = 0;
    // No file in the tree can have been created two days from now.
    c.TimeStamp.CreatedAfter = ToDateTime(QDateTime::currentDateTime().addDays(2));
    EXPECT_TRUE(search(c).isEmpty());
}

TEST_F(FindFileTree, ContentPassesOverPipesFoldersAndBinaries)
{
    TSearchCriteria c = names("*");
    c.Content.Phrase = "needle";
    c.Content.IgnoreCase = false;
    // `C.TXT` holds only `"NEEDLE"` and fails the case-sensitive search. `big.bin` holds only zero
    // bytes, `pipe.txt` is passed over, `locked/f.txt` cannot be read, and `z.txt` has no needle.
    EXPECT_EQ(sorted(search(c)), sorted({"a.txt", "b.pas", ".hidden.txt", "readonly.txt", "link.txt", "sub/d.txt",
                                         "sub/deeper/e.txt"}));
    c.Content.IgnoreCase = true;
    EXPECT_TRUE(search(c).contains("C.TXT"));
}

// The window's way: on a worker, events arriving through the event loop.
class ThreadedSearch {
public:
    explicit ThreadedSearch(TFindFile& find) : find_(find)
    {
        // Matches and the finish arrive as events, so `run` must run the event loop after
        // `Execute` to receive them.
        find.Threaded = true;
        find.OnFileMatch = [this](const TFoundFile& f) {
            EXPECT_FALSE(finished) << "a match after the finish";
            EXPECT_FALSE(find_.Aborted()) << "a match after the abort";
            files << f.Name;
            if (onMatch)
                onMatch();
        };
        // Counts the finishes, so a test can check that there was exactly one.
        find.OnSearchFinish = [this] { ++finished; };
    }
    // False when the search did not finish in time.
    bool run(int timeoutMs = 20000)
    {
        find_.Execute();
        QElapsedTimer t;
        t.start();
        // Events are processed for at most 10 ms at a time, until the finish arrives or the
        // timeout passes.
        while (!finished && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return finished > 0;
    }

    QStringList files;
    int finished = 0;
    std::function<void()> onMatch;

private:
    TFindFile& find_;
};

TEST_F(FindFileTree, ThreadedSearchGivesTheSameOrder)
{
    TFindFile find;
    find.Criteria = names("*");
    find.Criteria.Files.Location = root;
    find.Criteria.Content.Phrase = "needle";
    ThreadedSearch threaded(find);
    // The switch covers the threaded run. Inside `search`, the effective user is no longer root,
    // so its own switch does nothing.
    AsOrdinaryUser user;
    ASSERT_TRUE(threaded.run());
    EXPECT_EQ(threaded.finished, 1);
    QStringList names;
    // Only file names are compared, because the threaded handler records `f.Name` rather than the
    // full path.
    for (const QString& p : search(find.Criteria))
        names << QFileInfo(p).fileName();
    EXPECT_EQ(threaded.files, names);
}

// Stop in the middle of a long scan: the rows found stay, nothing arrives after it, and the
// search finishes once.
TEST(FindFileStop, KeepsWhatWasFoundAndDeliversNothingAfter)
{
    // A plain test has no suite setup, so it creates the application object itself if there is
    // none.
    static int argc = 1;
    static char arg0[] = "test";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    QTemporaryDir dir;
    // Each file has 100000 bytes before its one match, so the search is still running when it is
    // aborted.
    const QByteArray content = QByteArray(100000, 'x') + "\nneedle\n";
    for (int i = 0; i < 100; ++i)
        WriteFileBytes(dir.filePath(QStringLiteral("f%1.txt").arg(i, 3, 10, QChar('0'))), content);
    TFindFile find;
    find.Criteria.Files.Location = dir.path();
    find.Criteria.Content.Phrase = "needle";
    ThreadedSearch threaded(find);
    // The abort is issued from inside the third match's handler, so exactly three matches may ever
    // be recorded.
    threaded.onMatch = [&] {
        if (threaded.files.size() == 3)
            find.Abort();
    };
    ASSERT_TRUE(threaded.run());
    EXPECT_TRUE(find.Aborted());
    EXPECT_EQ(threaded.files.size(), 3);
    EXPECT_EQ(threaded.finished, 1);
    EXPECT_FALSE(find.Busy());
    // Events queued before the stop are not delivered later either.
    QElapsedTimer t;
    t.start();
    // Events are processed for another 100 ms, so that any match queued before the abort would
    // show up here.
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(threaded.files.size(), 3);
}

} // namespace
