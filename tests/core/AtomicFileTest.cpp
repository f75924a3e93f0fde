/*
 * Tests for the atomic file writer and the file-kind helpers on a temporary directory. They cover
 * skipped bytes stored as holes, keeping the replaced file as a backup, a failed backup leaving
 * the target alone, and refusing to replace a named pipe.
 */
#include "core/AtomicFile.h"
#include "core/FileAccess.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Hidden entries are listed too, so a temporary file left behind would show up in the checks.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

TEST_F(AtomicFileTest, SkippedBytesAreZerosLeftAsAHoleEvenAtTheEnd)
{
    AtomicFileWriter writer(path("sparse"));
    writer.write("ab", 2);
    writer.skip(1 << 20);
    writer.write("c", 1);
    writer.skip(3 << 20);
    writer.commit();
    const QByteArray bytes = ReadFileBytes(path("sparse"));
    // 2 bytes, a 1 MiB skip, 1 byte and a 3 MiB skip give 2 + 4 MiB + 1 bytes.
    ASSERT_EQ(bytes.size(), 2 + (4 << 20) + 1);
    EXPECT_EQ(bytes.left(3), QByteArray("ab\0", 3));
    EXPECT_EQ(bytes.at(2 + (1 << 20)), 'c');
    EXPECT_EQ(bytes.count('\0'), bytes.size() - 3);
    // The skipped megabytes take no room on disk, and the reader finds the hole.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("sparse")).constData(), &st), 0);
    // st_blocks counts 512-byte units, so less than 1 MiB allocated means the skips were not
    // written out.
    EXPECT_LT(qint64(st.st_blocks) * 512, 1 << 20);
    RegularFileReader reader(path("sparse"));
    EXPECT_EQ(reader.nextData(0), 0);
    EXPECT_LT(reader.nextHole(0), 1 << 20);
    EXPECT_GE(reader.nextData(reader.nextHole(0)), 1 << 20);
    // Asking for data in the trailing hole gives the file size.
    EXPECT_EQ(reader.nextData(3 << 20), bytes.size()) << "only a hole follows";
}

TEST_F(AtomicFileTest, TheReplacedFileStaysAsTheBackUpAndAnOlderBackUpGoes)
{
    WriteFileBytes(path("f"), "old");
    WriteFileBytes(path("f.bak"), "older");
    AtomicFileWriter writer(path("f"));
    writer.setBackupPath(path("f.bak"));
    writer.write("new", 3);
    writer.commit();
    EXPECT_EQ(ReadFileBytes(path("f")), "new");
    EXPECT_EQ(ReadFileBytes(path("f.bak")), "old");
    // A new file has nothing to back up.
    AtomicFileWriter fresh(path("g"));
    fresh.setBackupPath(path("g.bak"));
    fresh.write("g", 1);
    fresh.commit();
    // Writing g with no earlier file creates no g.bak.
    EXPECT_EQ(entries(), QStringList({"f", "f.bak", "g"}));
}

TEST_F(AtomicFileTest, ABackUpThatCannotBeKeptFailsTheSaveAndLeavesTheTargetAlone)
{
    WriteFileBytes(path("f"), "old");
    // A non-empty directory at the backup path cannot be replaced, so the backup step fails.
    QDir().mkpath(path("f.bak/inside"));
    AtomicFileWriter writer(path("f"));
    writer.setBackupPath(path("f.bak"));
    writer.write("new", 3);
    EXPECT_THROW(writer.commit(), EFileWriteError);
    EXPECT_EQ(ReadFileBytes(path("f")), "old");
    // The failed commit leaves no temporary file next to f.
    EXPECT_EQ(entries(), QStringList({"f", "f.bak"}));
}

TEST_F(AtomicFileTest, SpecialFilesAreNeverReplaced)
{
    // A named pipe stands for any special file (a device would need root and a real node).
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // Writing to a special file must throw instead of putting a regular file in its place.
    EXPECT_THROW(WriteFileAtomically(path("pipe"), "data", "Unable to write to %1: %2"), EFileWriteError);
    EXPECT_EQ(KindOfFile(path("pipe")), FileKind::Fifo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"pipe"}));   // and no temporary file left
}

} // namespace
