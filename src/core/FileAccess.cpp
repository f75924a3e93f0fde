/*
 * Classifies paths with stat and reads regular files through a descriptor that is opened without
 * blocking and checked with fstat before anything is read. KindOfFile and NotRegularFileMessage
 * supply the kind and the user's message, which RegularFileReader raises as ENotRegularFile; other
 * failures become EFileError carrying the strerror text. readAll builds on read, which advances
 * the descriptor's position, while readAt and the data/hole queries leave that position as it was.
 * CanonicalPath and SamePath compare paths after resolving links where the path exists.
 */
#include "core/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode)) return FileKind::CharDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FileKind KindOfFile(const QString& path)
{
    struct stat st {};
    // stat follows links, so a dangling link reads as Missing; an empty path is Missing without
    // any system call.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return kindOfMode(st.st_mode);
}

bool IsRegularFile(const QString& path)
{
    return KindOfFile(path) == FileKind::Regular;
}

QString NotRegularFileMessage(const QString& path, FileKind kind)
{
    const char* what = nullptr;
    switch (kind) {
    case FileKind::Regular: return {};
    case FileKind::Missing: return QStringLiteral("\"%1\" does not exist.").arg(path);
    case FileKind::Folder: what = "a folder"; break;
    case FileKind::Fifo: what = "a named pipe"; break;
    case FileKind::CharDevice:
    case FileKind::BlockDevice: what = "a device"; break;
    case FileKind::Socket: what = "a socket"; break;
    case FileKind::Other: what = "a special file"; break;
    }
    return QStringLiteral("\"%1\" is %2, not a file.").arg(path, QLatin1String(what));
}

RegularFileReader::RegularFileReader(const QString& path) : path_(path)
{
    // O_NONBLOCK makes the open itself return at once for a FIFO without a writer; the
    // check below then refuses it before a read could wait or never end.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // fail always throws, so fstat never sees a descriptor of -1.
    if (fd_ < 0)
        fail(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(errno);
    const FileKind kind = kindOfMode(st.st_mode);
    // The kind comes from the open descriptor, so it describes the very object that would be read;
    // the descriptor is closed here because a destructor does not run when a constructor throws.
    if (kind != FileKind::Regular) {
        ::close(fd_);
        fd_ = -1;
        throw ENotRegularFile(path, kind);
    }
    // O_NONBLOCK has no effect on a regular file's reads, so it may stay set.
    size_ = qint64(st.st_size);
    // Seconds times 1000 plus the nanoseconds cut to whole milliseconds: 5 s and 1,500,000 ns give
    // 5001.
    modified_ = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
}

RegularFileReader::~RegularFileReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RegularFileReader::fail(int error) const
{
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path_, systemReason(error)));
}

qint64 RegularFileReader::read(char* buffer, qint64 max)
{
    for (;;) {
        // Each request is capped at 1 GiB, so a call may return less than max; an interrupted read
        // is retried instead of reported.
        const ssize_t n = ::read(fd_, buffer, size_t(qMin<qint64>(max, 1 << 30)));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throw EFileError(QStringLiteral("Error reading file \"%1\". %2").arg(path_, systemReason(errno)));
    }
}

QByteArray RegularFileReader::readAll()
{
    // Starts from the size seen at open. Once the buffer is full it grows by half, at least 4096
    // bytes, before the read that finds the end: a 10000-byte file reads into 15000 bytes and is
    // cut back to 10000, and an empty file grows to 4096 and comes back empty.
    QByteArray data(size_, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == data.size())
            data.resize(data.size() + qMax<qint64>(4096, data.size() / 2));   // the file grew
        const qint64 n = read(data.data() + got, data.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

qint64 RegularFileReader::readAt(qint64 offset, char* buffer, qint64 max) const
{
    qint64 got = 0;
    while (got < max) {
        // pread takes its own offset, so the loop resumes at offset + got after a short read; 0
        // means the end of the file.
        const ssize_t n = ::pread(fd_, buffer + got, size_t(qMin<qint64>(max - got, 1 << 30)), off_t(offset + got));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError(QStringLiteral("Error reading file \"%1\". %2").arg(path_, systemReason(errno)));
        }
        got += n;
    }
    return got;
}

// lseek with SEEK_DATA or SEEK_HOLE moves the descriptor's shared position, so it is saved and put
// back, and errno is captured before the restoring call can change it.
qint64 RegularFileReader::seekFor(qint64 from, int whence) const
{
    // read() goes on from where it was.
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    const off_t at = ::lseek(fd_, off_t(from), whence);
    const int error = errno;
    ::lseek(fd_, position, SEEK_SET);
    if (at >= 0)
        return qint64(at);
    // ENXIO: nothing but a hole follows; anything else: the file system cannot say.
    if (whence == SEEK_DATA)
        return error == ENXIO ? qMax(from, size_) : from;
    return qMax(from, size_);
}

qint64 RegularFileReader::nextData(qint64 from) const
{
    return seekFor(from, SEEK_DATA);
}

qint64 RegularFileReader::nextHole(qint64 from) const
{
    return seekFor(from, SEEK_HOLE);
}

QByteArray ReadRegularFile(const QString& path)
{
    RegularFileReader reader(path);
    return reader.readAll();
}

QString CanonicalPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty when the path does not exist; the fallback resolves "." and ".."
    // only as text, without following links.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool SamePath(const QString& a, const QString& b)
{
    // Identical strings match without touching the file system; otherwise two spellings of the
    // same missing path can still match through their cleaned forms.
    if (a == b)
        return true;
    return CanonicalPath(a) == CanonicalPath(b);
}
