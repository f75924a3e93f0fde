/*
 * Tests the folder listing function and the tree model built on it, using real files in a
 * temporary folder. FileTreeTest creates one QCoreApplication per suite and gives helpers that
 * make folders and files under its QTemporaryDir; its tests call ListFileTreeFolder directly and
 * check the order, child state, type and error of each entry. FileTreeModelTest adds a
 * FileTreeModel, fills its root with places through Refresh, and expands items with canFetchMore
 * and fetchMore. It then pumps the event loop until isLoading turns false, because rows arrive
 * asynchronously and in chunks.
 */
#include "sidepanel/FileTreeListing.h"
#include "sidepanel/FileTreeModel.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // argc and argv are static because QCoreApplication keeps references to them for its whole
        // life, and locals would dangle once SetUpTestSuite returns.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // Created only when none exists and never deleted, so later suites in the same process
        // reuse the same instance.
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    // Each test gets a fresh temporary folder, removed along with the fixture; every helper below
    // takes names relative to it.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // mkpath also creates missing parents, so folder("a/b") makes both levels.
    void folder(const QString& name) { QDir().mkpath(path(name)); }
    // Writes the single byte "x", so each touched file is non-empty.
    void touch(const QString& name) { WriteFileBytes(path(name), "x"); }

    // Flattens a listing to its entry names in listing order, which is what the ordering
    // assertions compare.
    static QStringList names(const FileTreeListing& listing)
    {
        QStringList out;
        for (const FileTreeEntry& e : listing.entries) out << e.name;
        return out;
    }
};

TEST_F(FileTreeTest, FoldersComeFirstThenNamesInUpperCase)
{
    // Names are created in an order unlike the expected one, so the sorting decides the result and
    // creation order does not.
    for (const char* f : {"b", "A", "dir_", "dirB"}) folder(f);
    for (const char* f : {"z.txt", "B.txt", "a", "A.txt", "a.txt"}) touch(f);
    // The second argument asks for files as well; with false only folders are listed, as the next
    // test shows.
    const FileTreeListing listing = ListFileTreeFolder(dir.path(), true);
    ASSERT_TRUE(listing.ok);
    // "_" sorts after the letters in upper case ("DIR_" > "DIRB"), before them in lower case.
    EXPECT_EQ(names(listing), QStringList({"A", "b", "dirB", "dir_", "a", "A.txt", "a.txt", "B.txt", "z.txt"}));
    // Every entry's path is the listed folder and its name, joined by a single slash.
    for (const FileTreeEntry& e : listing.entries)
        EXPECT_EQ(e.path, path(e.name));
}

// Sets up one of each case: an empty folder, a folder holding only hidden entries, a folder
// holding only a file, a hidden file, a symlink to a folder and a named pipe.
TEST_F(FileTreeTest, FoldersKnowWhetherTheyHoldAnythingTheTreeWouldList)
{
    folder("empty");
    folder("hidden/.only");
    touch("hidden/.secret");
    folder("filesOnly");
    touch("filesOnly/f");
    touch(".dotfile");
    // The link points at filesOnly, so it is expected among the folders with the type
    // LinkToFolder.
    ASSERT_TRUE(QFile::link(path("filesOnly"), path("link")));
    // mkfifo returns 0 on success; the pipe is listed after the files with the type Special.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);

    const FileTreeListing all = ListFileTreeFolder(dir.path(), true);
    // Folders, the link included, come first, then the dotfile and the pipe in name order.
    ASSERT_EQ(names(all), QStringList({"empty", "filesOnly", "hidden", "link", ".dotfile", "pipe"}));
    using C = FileTreeEntry::Children;
    EXPECT_EQ(all.entries[0].children, C::None);
    EXPECT_EQ(all.entries[1].children, C::Some);
    EXPECT_EQ(all.entries[2].children, C::Some) << "hidden entries count";
    EXPECT_EQ(all.entries[3].type, FolderEntry::LinkToFolder);
    EXPECT_TRUE(all.entries[4].hidden);
    // A folder is hidden only by its own name, even when everything inside it is hidden.
    EXPECT_FALSE(all.entries[2].hidden);
    EXPECT_EQ(all.entries[5].type, FolderEntry::Special);

    // In folders-only mode the dotfile and the pipe drop out, and children is judged by what this
    // mode would list: filesOnly becomes None, while hidden keeps Some through its hidden
    // subfolder.
    const FileTreeListing folders = ListFileTreeFolder(dir.path(), false);
    EXPECT_EQ(names(folders), QStringList({"empty", "filesOnly", "hidden", "link"}));
    EXPECT_EQ(folders.entries[1].children, C::None) << "its files are not listed";
    EXPECT_EQ(folders.entries[2].children, C::Some);

    // No time to look: the folders stay Unknown.
    EXPECT_EQ(ListFileTreeFolder(dir.path(), true, -1).entries[0].children, C::Unknown);
}

// A missing path and a regular file both fail the same way: ok is false, error carries a message
// and entries stays empty.
TEST_F(FileTreeTest, AFolderThatCannotBeReadListsNothingAndSaysWhy)
{
    touch("file");
    for (const QString& unreadable : {path("gone"), path("file")}) {
        const FileTreeListing listing = ListFileTreeFolder(unreadable, true);
        EXPECT_FALSE(listing.ok);
        EXPECT_FALSE(listing.error.isEmpty());
        EXPECT_TRUE(listing.entries.empty());
    }
}

TEST_F(FileTreeTest, ALockedFolderListsNothingAndHasNoArrow)
{
    // Root ignores the permission bits, so the locked folder would still be readable and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    // The mode is set back to 0700 at the end so that QTemporaryDir can remove the folder and its
    // contents.
    folder("locked/inside");
    ::chmod(QFile::encodeName(path("locked")).constData(), 0);
    // With mode 0 the folder itself cannot be listed.
    EXPECT_FALSE(ListFileTreeFolder(path("locked"), true).ok);
    const FileTreeListing parent = ListFileTreeFolder(dir.path(), true);
    EXPECT_EQ(parent.entries.at(0).name, "locked");
    // Seen from its parent, a folder that cannot be opened reports None rather than Unknown, so no
    // expand arrow is drawn for it.
    EXPECT_EQ(parent.entries.at(0).children, FileTreeEntry::Children::None);
    ::chmod(QFile::encodeName(path("locked")).constData(), 0700);
}

// Adds a model and helpers that drive it the way a view would.
class FileTreeModelTest : public FileTreeTest {
protected:
    FileTreeModel model;

    // Places are the rows under the model's single root item; row 0 is the first place passed to
    // Refresh.
    QModelIndex place(int row = 0) { return model.index(row, 0, model.rootItem()); }
    // Expands an item as a view would and waits for all its rows.
    void load(const QModelIndex& index)
    {
        // The item must still be unread, and fetchMore must start an asynchronous read, so
        // isLoading is already true right after the call.
        ASSERT_TRUE(model.canFetchMore(index));
        model.fetchMore(index);
        EXPECT_TRUE(model.isLoading(index));
        // Allows the read up to ten seconds, handling events in 10 ms slices so that queued row
        // inserts get delivered.
        const QDeadlineTimer deadline(10000);
        while (model.isLoading(index) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Fails if the deadline ran out while the item was still loading.
        ASSERT_FALSE(model.isLoading(index));
    }
    // Collects the display text of each row under parent, in row order.
    QStringList rows(const QModelIndex& parent)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(parent); ++r) out << model.index(r, 0, parent).data().toString();
        return out;
    }
};

TEST_F(FileTreeModelTest, TheRootHoldsThePlacesAndFoldersAreReadWhenFirstExpanded)
{
    folder("sub/inner");
    touch("sub/file.txt");
    folder("void");
    touch(".hidden");
    // The first argument is the root's label and each pair is a label and a path; the "Gone" place
    // points at a path that does not exist.
    model.Refresh("Computer", {{"Here", dir.path()}, {"Gone", path("gone")}});
    const QModelIndex root = model.rootItem();
    // The model has exactly one top-level row, the root, and the places sit beneath it.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(root.data().toString(), "Computer");
    EXPECT_EQ(model.kindOf(root), FileTreeModel::Kind::Root);
    EXPECT_EQ(rows(root), QStringList({"Here", "Gone"}));
    EXPECT_EQ(model.pathOf(place()), dir.path());
    // An unread place reports children so that an arrow is drawn, even though its rowCount is
    // still 0.
    EXPECT_TRUE(model.hasChildren(place())) << "not read yet";
    EXPECT_EQ(model.rowCount(place()), 0);

    std::vector<QString> loaded;
    // onFolderLoaded receives the index of each finished read; recording the paths shows that it
    // fired exactly once, for this place.
    model.onFolderLoaded = [&](const QModelIndex& i) { loaded.push_back(model.pathOf(i)); };
    load(place());
    // Same order as the listing: folders first, then the files, the hidden one included.
    EXPECT_EQ(rows(place()), QStringList({"sub", "void", ".hidden"}));
    EXPECT_EQ(loaded, std::vector<QString>{dir.path()});
    EXPECT_FALSE(model.canFetchMore(place())) << "read once";
    const QModelIndex sub = model.index(0, 0, place());
    const QModelIndex empty = model.index(1, 0, place());
    const QModelIndex hidden = model.index(2, 0, place());
    EXPECT_EQ(model.pathOf(sub), path("sub"));
    EXPECT_EQ(model.parent(sub), place());
    EXPECT_TRUE(model.hasChildren(sub));
    // void is empty, so it has no arrow even before it has been read.
    EXPECT_FALSE(model.hasChildren(empty));
    EXPECT_TRUE(hidden.data(FileTreeModel::HiddenRole).toBool());
    EXPECT_EQ(model.kindOf(hidden), FileTreeModel::Kind::File);
    // Files can never be fetched.
    EXPECT_FALSE(model.canFetchMore(hidden));

    // Subfolders load the same way as places do.
    load(sub);
    EXPECT_EQ(rows(sub), QStringList({"inner", "file.txt"}));
    EXPECT_EQ(model.pathOf(model.index(1, 0, sub)), path("sub/file.txt"));

    // A place that cannot be read loads with no rows and loses its arrow.
    load(place(1));
    // The unreadable "Gone" place finishes with no rows.
    EXPECT_EQ(model.rowCount(place(1)), 0);
    EXPECT_FALSE(model.hasChildren(place(1)));
}

// 23 files with a chunk size of 5 must arrive in ceil(23/5) = 5 inserts: rows 0-4, 5-9, 10-14,
// 15-19 and 20-22.
TEST_F(FileTreeModelTest, RowsArriveInChunksInTheirOrder)
{
    QStringList expected;
    for (int i = 0; i < 23; ++i) {
        // Zero padding to two digits (f00 to f22) makes name order match creation order, so
        // expected is already sorted.
        const QString name = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        touch(name);
        expected << name;
    }
    // Set before Refresh and the fetch, so that this read uses chunks of 5.
    model.setInsertChunk(5);
    model.Refresh("Computer", {{"Here", dir.path()}});
    int inserts = 0;
    // Connected after Refresh, so only the folder's inserts are counted and the places' are not.
    // The nth insert must begin at row 5n and hold at most 5 rows.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        EXPECT_EQ(first, inserts * 5);
        EXPECT_LE(last - first + 1, 5);
        ++inserts;
    });
    load(place());
    EXPECT_EQ(inserts, 5);
    EXPECT_EQ(rows(place()), expected);
}

// Starts reading folder a, then replaces every place before that read finishes. The late result
// for a must not land under the new place B, which now takes row 0.
TEST_F(FileTreeModelTest, RefreshingWhileAFolderIsReadDropsTheOldRows)
{
    folder("a/old");
    folder("b/new");
    model.Refresh("Computer", {{"A", path("a")}});
    model.fetchMore(place());
    model.Refresh("Computer", {{"B", path("b")}});
    // The new place has not been fetched yet, so load starts the read of b and waits for it.
    load(place());
    // One more pass lets any result still queued from the abandoned read arrive before the rows
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(place()), QStringList{"new"});
    EXPECT_EQ(rows(model.rootItem()), QStringList{"B"});
}

// The file system root comes first and home second, unless home is / itself; the places after
// those two must be in ascending path order.
TEST_F(FileTreeModelTest, SystemPlacesStartWithTheRootAndHome)
{
    const std::vector<FileTreeModel::Place> places = FileTreeModel::SystemPlaces();
    ASSERT_GE(places.size(), 1u);
    EXPECT_EQ(places[0].path, "/");
    EXPECT_EQ(places[0].text, "File System (/)");
    if (QDir::homePath() != "/") {
        ASSERT_GE(places.size(), 2u);
        EXPECT_EQ(places[1].path, QDir::homePath());
    }
    // The loop starts at 2, so the first two places are left out of the order check.
    for (size_t i = 2; i + 1 < places.size(); ++i)
        EXPECT_LT(places[i].path, places[i + 1].path);
}

} // namespace
