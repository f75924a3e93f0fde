// What identifies one version of a file on disk, to notice when another program changes it.
#pragma once

#include <QString>

// The size, modification time (in nanoseconds), inode and device of a file when it was
// looked at. Writing a file changes its time (and usually its size); replacing it by
// renaming another file over it, as atomic savers and version control do, changes its
// inode. A missing file has size -1 and nothing else. Two stamps of the same file are
// equal only when nothing of this changed in between.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool exists() const { return size >= 0; }
    // The stamp of what path names now, symbolic links followed; a missing one for a
    // path that names nothing (or nothing that can be looked at).
    static FileStamp of(const QString& path);
    // The stamp of an open file.
    static FileStamp ofOpen(int fd);

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
