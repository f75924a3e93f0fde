/*
 * Tests file-kind checks, whole-file reads, path comparison and a folder walker against real files
 * made in a per-test temporary folder. FileAccessTest supplies the folder and small helpers.
 * FolderWalkTest builds on it a fixed tree with links, a dangling link and a named pipe. Its
 * walk() helper runs a FolderWalk with an entry callback and returns what was seen as sortable
 * text.
 */
#include "core/FileAccess.h"
#include "core/FolderWalker.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class FileAccessTest : public ::testing::Test {
protected:
    // The QTemporaryDir is removed with the fixture, so each test starts from an empty folder.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // ASSERT_EQ inside a void helper returns only from the helper, but a failed mkfifo still marks
    // the test as failed.
    void mkfifoAt(const QString& name) { ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0); }
};

TEST_F(FileAccessTest, RegularFilesAreReadWhole)
{
    // The nine bytes include a NUL and a CR LF pair, so the read must be byte-exact.
    WriteFileBytes(path("a.txt"), QByteArray("one\0two\r\n", 9));
    EXPECT_EQ(ReadRegularFile(path("a.txt")), QByteArray("one\0two\r\n", 9));
    WriteFileBytes(path("empty"), {});
    EXPECT_EQ(ReadRegularFile(path("empty")), QByteArray());
    // A link to a file is read as the file.
    ASSERT_TRUE(QFile::link(path("a.txt"), path("link")));
    EXPECT_EQ(ReadRegularFile(path("link")).size(), 9);
    EXPECT_TRUE(SamePath(path("link"), path("a.txt")));
}

TEST_F(FileAccessTest, SpecialFilesAreRefusedAtOnceWithAMessageThatSaysWhatTheyAre)
{
    mkfifoAt("pipe");
    const struct {
        QString path;
        FileKind kind;
        const char* words;
    } cases[] = {
        {path("pipe"), FileKind::Fifo, "is a named pipe, not a file."},
        {"/dev/zero", FileKind::CharDevice, "is a device, not a file."},
        {"/dev/null", FileKind::CharDevice, "is a device, not a file."},
        {dir.path(), FileKind::Folder, "is a folder, not a file."},
    };
    // Every special kind must be refused both by the kind checks and by RegularFileReader's
    // constructor. The constructor must throw ENotRegularFile carrying the kind and a message that
    // names the path.
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfFile(c.path), c.kind) << qPrintable(c.path);
        EXPECT_FALSE(IsRegularFile(c.path));
        try {
            RegularFileReader reader(c.path);
            ADD_FAILURE() << "opened " << qPrintable(c.path);
        } catch (const ENotRegularFile& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_TRUE(e.message().endsWith(QLatin1String(c.words))) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(c.path));
        }
    }
}

TEST_F(FileAccessTest, MissingFilesNameThemselves)
{
    EXPECT_EQ(KindOfFile(path("nope")), FileKind::Missing);
    try {
        ReadRegularFile(path("nope"));
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_TRUE(e.message().contains(path("nope")));
    }
}

TEST_F(FileAccessTest, PathsCompareExactlyAfterBeingMadeCanonical)
{
    WriteFileBytes(path("Case.txt"), "x");
    WriteFileBytes(path("case.txt"), "y");
    // Two names that differ only in case are both created, so the comparison must stay
    // case-sensitive.
    EXPECT_FALSE(SamePath(path("Case.txt"), path("case.txt")));
    // The sub folder does not exist, yet the paths compare equal, so ".." is resolved on the text.
    // Likewise, CanonicalPath of a missing path equals QDir::cleanPath of it.
    EXPECT_TRUE(SamePath(path("./sub/../Case.txt"), path("Case.txt")));
    EXPECT_EQ(CanonicalPath(path("missing/../x")), QDir::cleanPath(path("x")));
}

// A fixture tree: files, a dotted folder, an empty folder, a link back to the root and
// a link to a file.
class FolderWalkTest : public FileAccessTest {
protected:
    void SetUp() override
    {
        QDir root(dir.path());
        root.mkpath("top/sub.d");
        root.mkpath("top/empty");
        root.mkpath("top/deep/deeper");
        WriteFileBytes(path("top/a.txt"), "a");
        WriteFileBytes(path("top/sub.d/b.txt"), "b");
        WriteFileBytes(path("top/deep/deeper/c.txt"), "c");
        ASSERT_TRUE(QFile::link(path("top"), path("top/deep/loop")));
        ASSERT_TRUE(QFile::link(path("top/a.txt"), path("top/alink")));
        // The link points at a name that is never created, so it stays dangling.
        ASSERT_TRUE(QFile::link(path("nowhere"), path("top/dangling")));
        mkfifoAt("top/pipe");
    }

    // "depth:type:relative path" for every entry, sorted (the file system's order varies).
    QStringList walk(FolderWalk w)
    {
        QStringList seen;
        w.onEntry = [&](const FolderEntry& e, int depth) {
            // mid skips the temporary folder path plus the five characters of "/top/". For
            // example, ".../top/sub.d/b.txt" becomes "sub.d/b.txt".
            seen << QStringLiteral("%1:%2:%3").arg(depth).arg(int(e.type)).arg(e.path.mid(dir.path().size() + 5));
            return WalkAction::Continue;
        };
        EXPECT_TRUE(w.run(path("top")));
        seen.sort();
        return seen;
    }
};

TEST_F(FolderWalkTest, WalksTheTreeWithoutEnteringLinksToFolders)
{
    // Top's direct children have depth 0. The link to a file has the same type number as a file.
    // The link back to top has its own type and nothing under it is listed. The pipe and the
    // dangling link each get a further type.
    const QStringList seen = walk({});
    const QStringList expected = {
        "0:0:a.txt", "0:0:alink", "0:1:deep", "0:1:empty", "0:1:sub.d", "0:3:pipe", "0:4:dangling",
        "1:0:sub.d/b.txt", "1:1:deep/deeper", "1:2:deep/loop", "2:0:deep/deeper/c.txt",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(FolderWalkTest, DepthLimitSkipAndStop)
{
    FolderWalk limited;
    limited.maxDepth = 0;
    // With maxDepth 0, only top's seven direct children are reported.
    EXPECT_EQ(walk(limited).size(), 7);

    FolderWalk skipping;
    QStringList folders;
    // onFolder gets each folder's listing before its entries are walked. Returning Skip for deep
    // keeps its entries and subfolders out, so deeper never shows up, while deep itself is
    // recorded with its two entries.
    skipping.onFolder = [&](const QString& folder, int, const std::vector<FolderEntry>& entries) {
        folders << folder.mid(dir.path().size()) + "=" + QString::number(entries.size());
        return folder.endsWith("deep") ? WalkAction::Skip : WalkAction::Continue;
    };
    const QStringList seen = walk(skipping);
    EXPECT_FALSE(seen.join(' ').contains("deeper"));
    folders.sort();
    EXPECT_EQ(folders, QStringList({"/top/deep=2", "/top/empty=0", "/top/sub.d=1", "/top=7"}));

    FolderWalk stopping;
    int visited = 0;
    // Returning Stop on the second entry ends the whole walk: run returns false and no third entry
    // is seen.
    stopping.onEntry = [&](const FolderEntry&, int) { return ++visited == 2 ? WalkAction::Stop : WalkAction::Continue; };
    EXPECT_FALSE(stopping.run(path("top")));
    EXPECT_EQ(visited, 2);
}

TEST_F(FolderWalkTest, AFolderHasAnEntryWhenOneIsAcceptedAndNothingUnreadableHasOne)
{
    const auto folders = [](const FolderEntry& e) { return e.type == FolderEntry::Folder; };
    EXPECT_TRUE(FolderHasEntry(path("top")));
    EXPECT_TRUE(FolderHasEntry(path("top/sub.d")));
    // sub.d holds only a file, so the folder-only filter finds nothing there, while deep has
    // deeper.
    EXPECT_FALSE(FolderHasEntry(path("top/sub.d"), folders));
    EXPECT_TRUE(FolderHasEntry(path("top/deep"), folders));
    EXPECT_FALSE(FolderHasEntry(path("top/empty")));
    // A plain file and a missing path both count as having no entry rather than failing.
    EXPECT_FALSE(FolderHasEntry(path("top/a.txt")));
    EXPECT_FALSE(FolderHasEntry(path("gone")));
}

TEST_F(FolderWalkTest, UnreadableFoldersAreReportedAndTheWalkGoesOn)
{
    FolderWalk w;
    QStringList errors;
    int files = 0;
    w.onError = [&](const QString& folder, const QString& reason) { errors << folder; EXPECT_FALSE(reason.isEmpty()); };
    // A folder that vanishes between the listing and its turn cannot be read.
    w.onEntry = [&](const FolderEntry& e, int) {
        // Removing deep while its entry is reported works only because all of top's entries are
        // reported before deep is opened.
        if (e.name == "deep") QDir(e.path).removeRecursively();
        if (e.type == FolderEntry::File) ++files;
        return WalkAction::Continue;
    };
    // run still returns true after an unreadable folder; only Stop makes it false.
    EXPECT_TRUE(w.run(path("top")));
    EXPECT_EQ(errors, QStringList({path("top/deep")}));
    EXPECT_EQ(files, 3);   // a.txt, alink, sub.d/b.txt

    errors.clear();
    // A start path that is a file or is missing goes to onError with that path, and run still
    // returns true.
    EXPECT_TRUE(w.run(path("top/a.txt")));   // not a folder
    EXPECT_TRUE(w.run(path("gone")));
    EXPECT_EQ(errors, QStringList({path("top/a.txt"), path("gone")}));
}

} // namespace
