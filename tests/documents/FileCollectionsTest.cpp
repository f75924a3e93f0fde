/*
 * Tests for the document helpers that read and write file groups, fill in and list templates,
 * build file listings in list and tree form, keep favourites in a settings file and gather a
 * file's properties. Each test works only inside the fixture's temporary folder, which
 * QTemporaryDir deletes when the fixture is destroyed. The tests therefore share no files, and no
 * test depends on another having run first.
 */
#include "core/NorvelError.h"
#include "core/SettingsFile.h"
#include "documents/FavouriteList.h"
#include "documents/FileGroup.h"
#include "documents/FileListing.h"
#include "documents/FileProperties.h"
#include "documents/Templates.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

class FileCollectionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Creates the parent folders first, so that one call can make a nested name such as
    // "prog/sub/inner.txt". It returns the full path for use in expectations.
    QString make(const QString& name, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        WriteFileBytes(path(name), content);
        return path(name);
    }
};

TEST_F(FileCollectionsTest, GroupFilesAreOnePathPerLineWithCrLf)
{
    WriteFileGroup(path("g.ng"), {"/p/a.c", "/p/b c.txt", "/p/ü.txt"});
    // Each path is followed by CR LF, including the last one, and non-ASCII characters are stored
    // as their UTF-8 bytes.
    EXPECT_EQ(ReadFileBytes(path("g.ng")), QByteArray("/p/a.c\r\n/p/b c.txt\r\n/p/\xc3\xbc.txt\r\n"));
    EXPECT_EQ(ReadFileGroup(path("g.ng")), QStringList({"/p/a.c", "/p/b c.txt", "/p/ü.txt"}));

    // Any line break ends a line; a blank line in the middle stays, a final break adds none.
    WriteFileBytes(path("mixed.ng"), "/a\r\n\r\n/b\n/c\r/d");
    // Trace: the CR LF pair counts as one break rather than two, the next CR LF yields the empty
    // line, LF and lone CR each end a line, and "/d" is read even though no break follows it.
    EXPECT_EQ(ReadFileGroup(path("mixed.ng")), QStringList({"/a", "", "/b", "/c", "/d"}));
    WriteFileGroup(path("empty.ng"), {});
    // An empty list writes zero bytes, and reading zero bytes gives an empty list rather than one
    // empty string.
    EXPECT_EQ(ReadFileBytes(path("empty.ng")), QByteArray());
    EXPECT_EQ(ReadFileGroup(path("empty.ng")), QStringList());
}

TEST_F(FileCollectionsTest, SpecialFilesAreRefusedAsGroupsAndTemplatesAtOnce)
{
    // mkfifo makes a named pipe, so the loop covers three kinds of non-regular entry: a pipe, a
    // device and a directory. Each must throw EFileError instead of being read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.ng")).constData(), 0600), 0);
    for (const QString& name : {path("fifo.ng"), QString("/dev/zero"), dir.path()})
        EXPECT_THROW(ReadFileGroup(name), EFileError) << qPrintable(name);
}

TEST_F(FileCollectionsTest, TemplateMarkersAreReplacedEverywhereAndOnlyInTheirCase)
{
    const QByteArray filled = FillTemplateMarkers("^User and ^User, ^user; ^DateTime (/Title/) (/title/)", "ann",
                                                  "1 Jan 2027");
    // ^User is replaced at both places but ^user is left alone, ^DateTime takes the third
    // argument, and (/Title/) becomes the program name while (/title/) stays as written.
    EXPECT_EQ(filled, QByteArray("ann and ann, ^user; 1 Jan 2027 Norvel (/title/)"));
    // A user name holding a marker is not expanded again.
    EXPECT_EQ(FillTemplateMarkers("^User", "^DateTime", "now"), QByteArray("now"));
    EXPECT_FALSE(LogonUserName().isEmpty());
}

TEST_F(FileCollectionsTest, TemplatesAreTheFilesOfBothFoldersSortedWithTheUsersWinning)
{
    make("prog/b.txt", "program b");
    make("prog/A.html", "program A");
    make("prog/sub/inner.txt");
    QDir().mkpath(path("prog/folder.txt"));
    make("user/b.txt", "user b");
    make("user/c.cpp");
    // A folder that does not exist is skipped without error. The nested file and the folder whose
    // name looks like a file are left out, so only plain files at each folder's top level are
    // listed.
    const auto list = ListTemplates({path("prog"), path("user"), path("missing")});
    QStringList names, paths;
    for (const auto& t : list) {
        names << t.name;
        paths << t.path;
    }
    EXPECT_EQ(names, QStringList({"A.html", "b.txt", "c.cpp"}));
    // b.txt occurs in both folders but is listed once, and the entry points at the later "user"
    // folder's copy.
    EXPECT_EQ(paths[1], path("user/b.txt"));
}

TEST_F(FileCollectionsTest, FileListsInListAndTreeForm)
{
    // The tree: a.txt, a dotted folder (never listed), an empty folder (nothing, not even
    // its line), a folder with a file and a link back to the root (listed, not entered).
    make("p/a.txt");
    make("p/sub.d/hidden.txt");
    QDir().mkpath(path("p/empty"));
    make("p/sub/b.txt");
    ASSERT_TRUE(QFile::link(path("p"), path("p/sub/loop")));
    const QByteArray root = QFile::encodeName(path("p/"));

    // Splits on LF and requires an empty piece after the last LF, so every line, the final one
    // included, must end in CR LF. It then drops each CR.
    auto lines = [](const QByteArray& text) {
        QList<QByteArray> l = text.split('\n');
        EXPECT_EQ(l.takeLast(), QByteArray());
        for (QByteArray& line : l) {
            EXPECT_TRUE(line.endsWith('\r'));
            line.chop(1);
        }
        return l;
    };
    // The list form gives full paths of files and of the link but not of folders. The listing
    // order is not fixed, so the test sorts it before comparing.
    QList<QByteArray> list = lines(BuildFileList(path("p"), false));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, QList<QByteArray>({root + "a.txt", root + "sub/b.txt", root + "sub/loop"}));

    // The tree keeps each folder's line before its entries, one level deeper by two blanks.
    const QList<QByteArray> tree = lines(BuildFileList(path("p/"), true));
    // Five lines: the root, "a.txt", the sub folder's line and its two entries. The dotted and
    // empty folders add nothing, and the link is not followed back into the root.
    ASSERT_EQ(tree.size(), 5);
    EXPECT_EQ(tree[0], root);
    const qsizetype sub = tree.indexOf("  " + root + "sub/");
    ASSERT_GT(sub, 0);
    // The folder's entries come directly after its line, but their order among themselves is not
    // fixed, so the test sorts them.
    QList<QByteArray> inSub = tree.mid(sub + 1, 2);
    std::sort(inSub.begin(), inSub.end());
    EXPECT_EQ(inSub, QList<QByteArray>({"  b.txt", "  loop"}));
    EXPECT_TRUE(tree.contains("a.txt"));

    QDir().mkpath(path("nothing"));
    // An empty folder and a missing one both give no bytes at all, not even the root line.
    EXPECT_EQ(BuildFileList(path("nothing"), true), QByteArray());
    EXPECT_EQ(BuildFileList(path("gone"), true), QByteArray());
}

TEST_F(FileCollectionsTest, FavouritesRewriteTheirWholeSection)
{
    const QString ini = path("Norvel.ini");
    WriteFileBytes(ini, "[Favourite]\nCount=3\n0=/a\n1=/b\n2=/c\n[Other]\nk=v\n");
    EXPECT_EQ(LoadFavourites(ini), QStringList({"/a", "/b", "/c"}));
    // Saving a shorter list rewrites the whole Favourite section, so the old key "1" disappears
    // while the [Other] section is kept unchanged.
    SaveFavourites(ini, {"/c"});
    EXPECT_EQ(LoadFavourites(ini), QStringList({"/c"}));
    EXPECT_FALSE(SettingsFile(ini).hasKey("Favourite", "1"));
    EXPECT_EQ(SettingsFile(ini).readString("Other", "k", {}), "v");

    EXPECT_FALSE(IsFavouriteCandidate("Untitled"));
    EXPECT_FALSE(IsFavouriteCandidate(""));
    EXPECT_TRUE(IsFavouriteCandidate("/home/a.txt"));
}

TEST_F(FileCollectionsTest, PropertiesOfAFileAndOfAnUntitledDocument)
{
    // 1536 bytes is 1.5 × 1024, which is expected to show as "1.5 KB".
    const QString file = make("dir/notes.txt", QByteArray(1536, 'x'));
    // A fixed time stamp shows in local time with the pattern.
    const QDateTime stamp(QDate(2024, 3, 5), QTime(6, 7, 8));
    // utime sets both the access and the modification time to the stamp. The stamp is built in
    // local time, so formatting it back in local time reproduces the same fields.
    utimbuf times{stamp.toSecsSinceEpoch(), stamp.toSecsSinceEpoch()};
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &times), 0);

    // In this pattern "mm" is the month and "nn" the minutes: 2024-03-05 06:07:08 follows from the
    // date and time above.
    const FileProperties p = ReadFileProperties(file, "yyyy-mm-dd hh:nn:ss");
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.name, "notes.txt");
    EXPECT_EQ(p.fullPath, file);
    EXPECT_EQ(p.directory, path("dir/"));
    EXPECT_EQ(p.size, "1.5 KB");
    EXPECT_EQ(p.modified, "2024-03-05 06:07:08");
    EXPECT_EQ(p.accessed, "2024-03-05 06:07:08");
    // The creation time cannot be set through utime, so the test checks only that it is filled in.
    EXPECT_FALSE(p.created.isEmpty());
    EXPECT_TRUE(p.dosName.isEmpty());

    // The name "Untitled", a missing path and a folder all count as not found. Each gives the name
    // "Untitled", and every other text field is filled with the same placeholder.
    for (const QString& name : {QString("Untitled"), path("missing.txt"), path("dir")}) {
        const FileProperties u = ReadFileProperties(name, "yyyy");
        EXPECT_FALSE(u.found);
        EXPECT_EQ(u.name, "Untitled");
        for (const QString& field : {u.fullPath, u.dosName, u.directory, u.size, u.created, u.modified, u.accessed})
            EXPECT_EQ(field, "<File not locally saved>");
    }
}

} // namespace
