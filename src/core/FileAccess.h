// Reading files whose names come from outside: only regular files are read, and nothing blocks.
#pragma once

#include "core/NorvelError.h"

#include <QByteArray>
#include <QString>

// What a path names on disk, symbolic links followed.
enum class FileKind { Missing, Regular, Folder, Fifo, CharDevice, BlockDevice, Socket, Other };

// The kind of what path names, following symbolic links; Missing also for a dangling
// link or a path that cannot be looked at.
FileKind KindOfFile(const QString& path);
bool IsRegularFile(const QString& path);

// "\"<path>\" is a named pipe, not a file." and the like: the message shown when
// something other than a regular file is offered as a document, group, template, insert,
// hex view or search candidate. Empty for Regular.
QString NotRegularFileMessage(const QString& path, FileKind kind);

// Raised when a path names something other than a regular file; the message says what.
class ENotRegularFile : public EFileError {
public:
    ENotRegularFile(const QString& path, FileKind kind)
        : EFileError(NotRegularFileMessage(path, kind)), kind_(kind) {}
    FileKind kind() const { return kind_; }

private:
    FileKind kind_;
};

// An open regular file for reading, closed on destruction. Opening never blocks: the
// file is opened without waiting (a FIFO with no writer, a device that waits for a
// carrier) and checked before anything is read, so a FIFO, a device, a socket or a
// folder gives ENotRegularFile at once. Other failures give EFileError naming the file
// and the system's reason.
class RegularFileReader {
public:
    explicit RegularFileReader(const QString& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // The size and the last change (milliseconds since the epoch, UTC) when it was opened.
    qint64 size() const { return size_; }
    qint64 modified() const { return modified_; }
    int handle() const { return fd_; }
    const QString& path() const { return path_; }

    // Up to max bytes; 0 at the end of the file. Throws EFileError on a read error.
    qint64 read(char* buffer, qint64 max);
    // The whole file (a file that grows while it is read gives what is there at the end).
    QByteArray readAll();
    // Up to max bytes from offset, without moving the position read() uses; fewer only
    // at the end of the file. Throws EFileError on a read error.
    qint64 readAt(qint64 offset, char* buffer, qint64 max) const;
    // Where the next data at or after from starts, and where the next hole starts (the
    // end of the file counts as a hole), so that a sparse file's holes can be skipped.
    // A file system that cannot tell reports data everywhere.
    qint64 nextData(qint64 from) const;
    qint64 nextHole(qint64 from) const;

private:
    [[noreturn]] void fail(int error) const;
    qint64 seekFor(qint64 from, int whence) const;

    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 modified_ = 0;
};

// The whole content of a regular file; see RegularFileReader for the errors.
QByteArray ReadRegularFile(const QString& path);

// A path in its canonical form (absolute, "." and ".." resolved, links resolved) when it
// exists, else its cleaned absolute form. Paths compare exactly: Linux names differ by case.
QString CanonicalPath(const QString& path);
// Whether two paths name the same file, after making both canonical.
bool SamePath(const QString& a, const QString& b);
