/*
 * Checks the byte model behind the hex viewer: whole and clipped reads, per-byte Changed and
 * Unreadable flags, edits and undo, saving over the file with a .bak or to another path, failed
 * and cancelled saves, refused non-regular files, and sparse files past 4 GB. Every test writes
 * its input into the fixture's temporary directory and opens it in the fixture's single model.
 * Tests that save then list the directory through entries(), so a leftover temporary or back-up
 * file makes them fail.
 */
#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "hexview/HexByteModel.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HexByteModelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    HexByteModel model;

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QString file(const QString& name, const QByteArray& content)
    {
        WriteFileBytes(path(name), content);
        return path(name);
    }
    // Expects the read to return the full size, so a short read fails here instead of passing as
    // trailing zero bytes.
    QByteArray all() const
    {
        QByteArray bytes(model.size(), 0);
        EXPECT_EQ(model.read(0, model.size(), reinterpret_cast<quint8*>(bytes.data())), model.size());
        return bytes;
    }
    // Hidden is included so that a dot-named file left behind by a save is also listed.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

QByteArray pattern(int size)
{
    QByteArray bytes(size, 0);
    // The value i * 7 + 3 wraps modulo 256 as a char, so neighbouring bytes always differ and a
    // shifted byte shows up. For example, i = 0 gives 3, i = 1 gives 10 and i = 37 gives 262,
    // which wraps to 6.
    for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
    return bytes;
}

TEST_F(HexByteModelTest, SmallFilesReadWholeAndClipAtTheirEnd)
{
    // The sizes are an empty file, one byte, an odd size and one page plus 5, which makes the last
    // read reach into a second page.
    for (int size : {0, 1, 17, int(HexByteModel::PageSize) + 5}) {
        const QByteArray content = pattern(size);
        model.open(file("f.bin", content));
        EXPECT_EQ(model.size(), size);
        EXPECT_EQ(all(), content) << size;
        quint8 buffer[32] = {};
        EXPECT_EQ(model.read(size, 8, buffer), 0) << "past the end";
        // Reads up to 32 bytes starting 3 before the end, so the count returned is the bytes left.
        // Size 17 reads from 14 and gets 3; size 1 reads from 0 and gets 1; size 0 gets 0.
        EXPECT_EQ(model.read(qMax(size - 3, 0), 32, buffer), qMin(size, 3)) << "clipped at the end";
        EXPECT_FALSE(model.isModified());
    }
}

TEST_F(HexByteModelTest, ChangedBytesAreFlaggedAndSettingTheOldValueBackUnmarksThem)
{
    model.open(file("f.bin", "ABCDEFGHIJKLMNOPQ"));
    model.setByte(0, 'a');
    model.setByte(16, 'q');
    // Writing the value the file already holds is not counted, which is why changeCount is 2
    // (offsets 0 and 16) and not 3.
    model.setByte(5, 'F');   // the file's own value
    // Offset 17 equals the size of the 17-byte file, so it lies outside and leaves both the bytes
    // and the count unchanged.
    model.setByte(17, 'x');  // past the end: ignored
    EXPECT_EQ(all(), QByteArray("aBCDEFGHIJKLMNOPq"));
    quint8 bytes[17], flags[17];
    model.read(0, 17, bytes, flags);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(flags[i], (i == 0 || i == 16) ? HexByteModel::Changed : 0) << i;
    EXPECT_EQ(model.changeCount(), 2);
    // Putting the file's own 'A' back unmarks offset 0, so only offset 16 stays changed.
    model.setByte(0, 'A');
    EXPECT_EQ(model.changeCount(), 1);
}

TEST_F(HexByteModelTest, UndoStepsBackThroughEveryChange)
{
    model.open(file("f.bin", "0123"));
    model.setByte(1, 'x');
    model.setByte(1, 'y');
    model.setByte(2, 'z');
    // Each undo returns the offset it restored. The two edits at offset 1 are undone separately,
    // from 'y' back to 'x' and then back to '0'. Once nothing is left, undo returns -1.
    EXPECT_EQ(model.undo(), 2);
    EXPECT_EQ(all(), QByteArray("0y23"));
    EXPECT_EQ(model.undo(), 1);
    EXPECT_EQ(all(), QByteArray("0x23"));
    EXPECT_EQ(model.undo(), 1);
    EXPECT_EQ(all(), QByteArray("0123"));
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(model.undo(), -1);
}

TEST_F(HexByteModelTest, SavingOverTheFileKeepsTheOldOneAsBakAndShowsTheNewOne)
{
    const QString f = file("disk.img", pattern(70000));
    model.open(f);
    model.setByte(3, 0xAB);
    model.setByte(69999, 0xCD);
    ASSERT_TRUE(model.save(f));
    QByteArray expected = pattern(70000);
    expected[3] = char(0xAB);
    expected[69999] = char(0xCD);
    EXPECT_EQ(ReadFileBytes(f), expected);
    // The back-up holds the bytes from before the save, and the saved file holds both edits.
    EXPECT_EQ(ReadFileBytes(f + ".bak"), pattern(70000));
    EXPECT_FALSE(model.isModified());
    // A successful save also clears the undo history, so the saved bytes become the new starting
    // point.
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(all(), expected);
    // A second save replaces the back-up; no temporary file stays behind.
    model.setByte(0, 0);
    ASSERT_TRUE(model.save(f));
    EXPECT_EQ(ReadFileBytes(f + ".bak"), expected);
    // Exactly two names remain: the second .bak replaced the first and no temporary file is left.
    EXPECT_EQ(entries(), QStringList({"disk.img", "disk.img.bak"}));
}

TEST_F(HexByteModelTest, SavingUnchangedBytesElsewhereGivesIdenticalBytesAndShowsThatFile)
{
    for (int size : {0, 1, 17, 3 * int(HexByteModel::PageSize) + 1}) {
        model.open(file("src.bin", pattern(size)));
        ASSERT_TRUE(model.save(path("copy.bin")));
        EXPECT_EQ(ReadFileBytes(path("copy.bin")), pattern(size)) << size;
        // After saving to another path, the model shows the copy, so later edits go to that file.
        EXPECT_EQ(model.fileName(), path("copy.bin"));
    }
}

TEST_F(HexByteModelTest, AFailedSaveLeavesTheTargetAndTheChangesAsTheyWere)
{
    const QString f = file("f.bin", pattern(200000));
    model.open(f);
    model.setByte(10, 0);
    {
        ScopedFileSizeLimit full(100000);
        // The save throws while writing the 200000-byte file, and the checks after the block
        // require that the target, the pending edit and the directory listing are all unchanged.
        EXPECT_THROW(model.save(f), EFileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(f), pattern(200000));
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(model.byteAt(10), 0);
    EXPECT_EQ(entries(), QStringList{"f.bin"});
}

TEST_F(HexByteModelTest, CancellingASaveWritesNothing)
{
    const QString f = file("f.bin", pattern(300000));
    model.open(f);
    model.setByte(0, 1);
    int calls = 0;
    // The progress callback returns whether to continue. The first call makes calls 1, and 1 < 2
    // continues; the second makes it 2, and 2 < 2 stops. Save then returns false and writes
    // nothing.
    EXPECT_FALSE(model.save(f, ".bak", [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        return ++calls < 2;
    }));
    EXPECT_EQ(ReadFileBytes(f), pattern(300000));
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(entries(), QStringList{"f.bin"});
}

TEST_F(HexByteModelTest, OnlyRegularFilesOpenOrAreSavedOverAndTheShownFileStays)
{
    model.open(file("f.bin", "keep"));
    model.setByte(0, 'K');
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A pipe, a character device, a directory and a missing path are each refused with an
    // EFileError. The edited file stays open.
    for (const QString& bad : {fifo, QStringLiteral("/dev/zero"), dir.path(), path("missing")})
        EXPECT_THROW(model.open(bad), EFileError) << qPrintable(bad);
    // Never a real device here: the tests may run as root.
    EXPECT_THROW(model.save(fifo), ENotRegularFile);
    EXPECT_THROW(model.save(dir.path()), ENotRegularFile);
    EXPECT_EQ(KindOfFile(fifo), FileKind::Fifo);
    EXPECT_EQ(model.fileName(), path("f.bin"));
    // The edit 'K' survives all the refused opens and saves.
    EXPECT_EQ(all(), QByteArray("Keep"));
}

TEST_F(HexByteModelTest, AFileCutShortWhileShownReadsAsUnreadableAndIsNeverSavedAsZeros)
{
    const QString f = file("f.bin", pattern(100));
    model.open(f);
    // The file is cut to 40 bytes while the model still has it open at 100. Reads still return 100
    // bytes, but the bytes past the new end come back as zero and are flagged Unreadable.
    ASSERT_EQ(::truncate(QFile::encodeName(f).constData(), 40), 0);
    quint8 bytes[100], flags[100];
    ASSERT_EQ(model.read(0, 100, bytes, flags), 100);
    EXPECT_EQ(flags[99] & HexByteModel::Unreadable, HexByteModel::Unreadable);
    EXPECT_EQ(bytes[99], 0);
    // Saving while bytes are unreadable throws before any output file is created, so those zeros
    // never reach the disk.
    EXPECT_THROW(model.save(path("out.bin")), EFileError);
    EXPECT_FALSE(QFile::exists(path("out.bin")));
}

// A sparse file past 4 GB: opening reads nothing but the pages looked at, edits across a
// page boundary and past 4 GB land where they belong, and the saved copy keeps its holes.
TEST_F(HexByteModelTest, EditsAcrossPagesOfAHugeSparseFileSaveToASparseCopy)
{
    // The size is 5 GiB plus 123 bytes, and "DATA" sits at 2^32, so offsets must be 64-bit
    // throughout.
    const qint64 size = (5LL << 30) + 123;
    const QString f = path("huge.img");
    {
        const int fd = ::open(QFile::encodeName(f).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, "DATA", 4, 1LL << 32), 4);
        ::close(fd);
    }
    struct stat st {};
    ::stat(QFile::encodeName(f).constData(), &st);
    // If more than 1 MiB is allocated, the file system filled in the holes, so the sparseness
    // check below would mean nothing.
    if (qint64(st.st_blocks) * 512 > (1LL << 20))
        GTEST_SKIP() << "the file system keeps no holes";

    model.open(f);
    EXPECT_EQ(model.size(), size);
    // Three pages is a page boundary, so boundary - 1 and boundary fall in different pages.
    const qint64 boundary = HexByteModel::PageSize * 3;
    model.setByte(boundary - 1, 0x11);
    model.setByte(boundary, 0x22);
    // Offset 2^32 + 1 is the 'A' of "DATA", which the copy below must hold as "DaTA".
    model.setByte((1LL << 32) + 1, 'a');
    model.setByte(size - 1, 0x33);
    quint8 bytes[4], flags[4];
    ASSERT_EQ(model.read(boundary - 2, 4, bytes, flags), 4);
    // The read starts two bytes before the boundary, giving an untouched zero, the two edits, then
    // another untouched zero. Only the middle two are flagged.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), 4), QByteArray("\x00\x11\x22\x00", 4));
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], HexByteModel::Changed);
    EXPECT_EQ(flags[2], HexByteModel::Changed);

    const QString copy = path("copy.img");
    ASSERT_TRUE(model.save(copy));
    ::stat(QFile::encodeName(copy).constData(), &st);
    EXPECT_EQ(qint64(st.st_size), size);
    // Fewer than eight pages allocated for a 5 GiB copy means the save wrote only the pages
    // holding data and skipped the holes.
    EXPECT_LT(qint64(st.st_blocks) * 512, 8 * HexByteModel::PageSize) << "the holes stayed holes";
    RegularFileReader reader(copy);
    char got[4];
    ASSERT_EQ(reader.readAt(boundary - 2, got, 4), 4);
    EXPECT_EQ(QByteArray(got, 4), QByteArray("\x00\x11\x22\x00", 4));
    ASSERT_EQ(reader.readAt(1LL << 32, got, 4), 4);
    EXPECT_EQ(QByteArray(got, 4), QByteArray("DaTA"));
    ASSERT_EQ(reader.readAt(size - 2, got, 2), 2);
    EXPECT_EQ(QByteArray(got, 2), QByteArray("\x00\x33", 2));
}

} // namespace
