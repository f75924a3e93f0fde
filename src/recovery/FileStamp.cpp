/*
 * Builds a FileStamp from stat or fstat; an empty path, a negative descriptor or a failed call
 * gives the default stamp, whose size of -1 marks a missing file.
 */
#include "recovery/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileStamp fromStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds combine into one count: 5 s plus 250 ns gives 5000000250.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    stamp.device = quint64(st.st_dev);
    return stamp;
}

} // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
}

FileStamp FileStamp::ofOpen(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return fromStat(st);
}
