// Writes a whole file so that readers and crashes only ever see the old or the new content.
#pragma once

#include "core/NorvelError.h"

#include <QByteArray>
#include <QString>

// Raised when a file cannot be written; the message names the file and the reason.
class EFileWriteError : public EFileError {
public:
    using EFileError::EFileError;
};

// Streams bytes into a temporary file beside the target and, on commit(), flushes it to
// disk and renames it over the target, keeping the target's permissions (and owner,
// where allowed). If anything fails, or commit() is never reached, the target is left
// untouched and the temporary file removed. A symbolic link is followed, so the file it
// points to is replaced and the link survives.
//
// When the folder refuses new files but the target itself is writable, the file is
// written in place instead (allowDirectFallback), because refusing to save at all would
// be worse for the user than losing atomicity.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, bool allowDirectFallback = false);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Both throw EFileWriteError built from the error format: %1 is the path and %2 the
    // system's reason.
    void write(const char* data, qint64 size);
    // Adds size zero bytes as a hole, so that a sparse file stays sparse.
    void skip(qint64 size);
    void commit();

    void setErrorFormat(const QString& format) { errorFormat_ = format; }
    // The written file is readable and writable by its owner only (mode 0600), whatever
    // the old file's mode was: for files that may hold logins.
    void setOwnerOnly(bool on) { ownerOnly_ = on; }
    // On commit, the file being replaced stays behind under this name, replacing any
    // older file of that name: a second link to it where the file system allows, else
    // it is renamed there the moment before the new file takes its place. Failing to
    // keep it fails the commit, leaving the target untouched. Not for in-place writes.
    void setBackupPath(const QString& path) { backupPath_ = path; }

private:
    [[noreturn]] void fail(const QString& reason);
    void ensureOpen();
    void discard();
    // True when the old file was moved to the back-up name rather than linked there.
    bool keepBackup(const QByteArray& target);

    QString path_;
    QString target_;       // path_ with symbolic links resolved
    QString tempPath_;     // empty when writing in place
    QString errorFormat_;
    QString backupPath_;
    int fd_ = -1;
    bool allowDirectFallback_;
    bool ownerOnly_ = false;
};

// Replaces the file at path with data in one atomic step.
enum class FileAccessMode { Default, OwnerOnly };
void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& errorFormat,
                         FileAccessMode mode = FileAccessMode::Default);
