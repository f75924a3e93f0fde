#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a path finally names, following symbolic links (also dangling ones).
QString resolveLinks(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 32 && info.isSymLink(); ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path, bool allowDirectFallback)
    : path_(path), errorFormat_(QStringLiteral("Unable to write to %1: %2")),
      allowDirectFallback_(allowDirectFallback)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        if (!tempPath_.isEmpty())
            ::unlink(QFile::encodeName(tempPath_).constData());
    }
}

void AtomicFileWriter::fail(const QString& reason)
{
    discard();
    QString message = errorFormat_;
    message.replace(QLatin1String("%1"), path_);
    message.replace(QLatin1String("%2"), reason);
    throw EFileWriteError(message);
}

void AtomicFileWriter::ensureOpen()
{
    if (fd_ >= 0)
        return;
    target_ = resolveLinks(path_);
    const QByteArray target = QFile::encodeName(target_);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(systemReason(EISDIR));
    // A device, pipe or socket is never replaced by a file: renaming over /dev/null as
    // root would take the device away from every program.
    if (exists && !S_ISREG(existing.st_mode))
        fail(QStringLiteral("not a regular file"));

    const QFileInfo info(target_);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".norvel-XXXXXX"));
    fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        if (allowDirectFallback_ && exists && (error == EACCES || error == EPERM)) {
            fd_ = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ >= 0) {
                tempPath_.clear();
                return;
            }
        }
        fail(systemReason(error));
    }
    tempPath_ = QFile::decodeName(temp);
    // The new file takes the old one's permissions and owner; a new file gets the
    // permissions any newly created file would get.
    if (ownerOnly_) {
        ::fchmod(fd_, 0600);
        if (exists && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Not the owner: the file becomes ours.
        }
    } else if (exists) {
        ::fchmod(fd_, existing.st_mode & 07777);
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Not the owner: the file becomes ours, as any rewrite by us would.
        }
    } else {
        ::fchmod(fd_, 0666 & ~currentUmask());
    }
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    ensureOpen();
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(systemReason(errno));
        }
        if (n == 0)
            fail(systemReason(ENOSPC));
        data += n;
        size -= n;
    }
}

void AtomicFileWriter::skip(qint64 size)
{
    ensureOpen();
    if (size > 0 && ::lseek(fd_, off_t(size), SEEK_CUR) < 0)
        fail(systemReason(errno));
}

bool AtomicFileWriter::keepBackup(const QByteArray& target)
{
    struct stat existing {};
    if (backupPath_.isEmpty() || ::stat(target.constData(), &existing) != 0)
        return false;
    const QByteArray backup = QFile::encodeName(QFileInfo(backupPath_).absoluteFilePath());
    if (::unlink(backup.constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        ::unlink(QFile::encodeName(tempPath_).constData());
        fail(QStringLiteral("cannot replace the back-up %1: %2").arg(backupPath_, systemReason(error)));
    }
    if (::link(target.constData(), backup.constData()) == 0)
        return false;
    // No hard links here (or too many): the old file itself becomes the back-up; the
    // rename that follows puts the new one in its place at once.
    if (::rename(target.constData(), backup.constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(tempPath_).constData());
        fail(QStringLiteral("cannot keep the back-up %1: %2").arg(backupPath_, systemReason(error)));
    }
    return true;
}

void AtomicFileWriter::commit()
{
    ensureOpen();
    // A hole at the end needs the length set; otherwise this changes nothing.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= 0 && ::ftruncate(fd_, end) != 0)
        fail(systemReason(errno));
    if (::fsync(fd_) != 0 && errno != EINVAL)
        fail(systemReason(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        if (!tempPath_.isEmpty())
            ::unlink(QFile::encodeName(tempPath_).constData());
        fail(systemReason(error));
    }
    if (tempPath_.isEmpty())
        return;   // written in place
    const QByteArray temp = QFile::encodeName(tempPath_);
    const QByteArray target = QFile::encodeName(target_);
    const bool movedAway = keepBackup(target);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        if (movedAway)
            ::rename(QFile::encodeName(QFileInfo(backupPath_).absoluteFilePath()).constData(), target.constData());
        fail(systemReason(error));
    }
    // Make the rename itself durable.
    const int dir = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& errorFormat,
                         FileAccessMode mode)
{
    AtomicFileWriter writer(path);
    writer.setErrorFormat(errorFormat);
    writer.setOwnerOnly(mode == FileAccessMode::OwnerOnly);
    writer.write(data.constData(), data.size());
    writer.commit();
}
