// A document's save under faults: a full disk, a folder that refuses new files, a write failing part way.
#include "core/NorvelError.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "recovery/FileStamp.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Saved = 0;
constexpr int Refused = 1;

// A document whose text is long enough to need several writes.
struct Document {
    TCustomEditor editor;
    EncodedDocument encoding{editor};

    Document(const QString& path, const DocumentEncoding& as)
    {
        encoding.load(path, as);
        QByteArray text;
        for (int i = 0; i < 4000; ++i) text += "a new line of text number " + QByteArray::number(i) + "\r\n";
        editor.SetText(text);
        editor.SetModified(true);
    }
    // Saved, or Refused with the error's message in *message.
    int save(const QString& path, QString* message = nullptr)
    {
        try {
            encoding.save(path, true);
            return Saved;
        } catch (const EFileError& e) {
            if (message) *message = e.message();
            return Refused;
        }
    }
};

struct EncodingCase {
    const char* name;
    DocumentEncoding encoding;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
// UTF-8 goes through the buffer's own writer, UTF-16 through the converting one.
const EncodingCase Encodings[] = {
    {"UTF-8", DocumentEncoding::utf8()},
    {"UTF-16 LE", DocumentEncoding::utf16(true)},
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs body as a user without special rights, in a child process when this one is root
// (root writes into any folder, whatever its permissions say); returns what it returned.
int asOrdinaryUser(const std::function<int()>& body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped ? body() : 99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class SaveIntegrityTest : public ::testing::TestWithParam<EncodingCase> {
protected:
    QTemporaryDir dir;
    QString original = QStringLiteral("the original content\n").repeated(10);
};

TEST_P(SaveIntegrityTest, AFullDiskIsReportedAndTheOriginalStaysIntact)
{
    const QString path = dir.filePath("doc.txt");
    WriteFileBytes(path, original.toUtf8());
    Document doc(path, GetParam().encoding);
    QString message;
    int result;
    {
        ScopedFileSizeLimit diskFull(8192);
        result = doc.save(path, &message);
    }
    EXPECT_EQ(result, Refused) << "a save that could not be written must not pass as done";
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(ReadFileBytes(path), original.toUtf8());
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"doc.txt"}) << "no half-written file left beside it";
    EXPECT_TRUE(doc.editor.Modified());
}

TEST_P(SaveIntegrityTest, AFullFileSystemIsReportedAndTheOriginalStaysIntact)
{
    // A real small file system, where one can be mounted (root with the right to mount).
    const QString mountPoint = dir.filePath("small");
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{mountPoint};
    const QString path = mountPoint + "/doc.txt";
    WriteFileBytes(path, original.toUtf8());
    // Fill what is left, but for a little: the new text needs more.
    QFile filler(mountPoint + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {}
    filler.close();
    ASSERT_TRUE(filler.resize(filler.size() - 3 * 4096));

    Document doc(path, GetParam().encoding);
    QString message;
    EXPECT_EQ(doc.save(path, &message), Refused);
    EXPECT_TRUE(message.contains("No space left")) << message.toStdString();
    EXPECT_EQ(ReadFileBytes(path), original.toUtf8());
    EXPECT_EQ(entriesOf(mountPoint), QStringList({"doc.txt", "filler"}));
}

TEST_P(SaveIntegrityTest, AFolderThatRefusesNewFilesIsWrittenInPlace)
{
    const QString folder = dir.filePath("locked");
    QDir().mkpath(folder);
    const QString path = folder + "/doc.txt";
    WriteFileBytes(path, original.toUtf8());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const FileStamp before = FileStamp::of(path);
    Document doc(path, GetParam().encoding);
    const int result = asOrdinaryUser([&] { return doc.save(path); });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(result, Saved);
    Document expected(path, GetParam().encoding);   // reads what was written
    EXPECT_EQ(expected.editor.Text(), doc.editor.Text());
    EXPECT_EQ(FileStamp::of(path).inode, before.inode) << "written in place, not replaced";
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::WriteOther, QFile::WriteOther) << "permissions kept";
    EXPECT_EQ(entriesOf(folder), QStringList{"doc.txt"});
}

TEST_P(SaveIntegrityTest, AnInPlaceWriteThatFailsPartWayPutsTheOriginalBack)
{
    const QString folder = dir.filePath("locked");
    QDir().mkpath(folder);
    const QString path = folder + "/doc.txt";
    WriteFileBytes(path, original.toUtf8());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    Document doc(path, GetParam().encoding);
    const int result = asOrdinaryUser([&] {
        // The new text does not fit, the old one does.
        ScopedFileSizeLimit limit(20000);
        return doc.save(path);
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(result, Refused);
    EXPECT_EQ(ReadFileBytes(path), original.toUtf8());
    EXPECT_EQ(entriesOf(folder), QStringList{"doc.txt"});
}

INSTANTIATE_TEST_SUITE_P(Encodings, SaveIntegrityTest, ::testing::ValuesIn(Encodings),
                         [](const auto& info) { return QString(info.param.name).remove(' ').remove('-').toStdString(); });

} // namespace
