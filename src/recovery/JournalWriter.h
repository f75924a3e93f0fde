// The thread that writes every document's crash journal, so that typing never waits for a disk.
#pragma once

#include "recovery/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// One journal on disk ("<id>.journal" in the journal folder, and "<id>.base" when its text
// starts from a copy of the document's file). Shared by the document that fills it, on
// the user-interface thread, and the writer: only the writer touches the file; the
// document reads the outcome through failed() and baseFailed().
//
// A journal is locked (flock) by the process that writes it from the moment it appears
// under its name until it is removed or released, so another running copy of the
// program never takes it for the leftover of a crash.
class JournalFile {
public:
    // fd: the open, locked journal of a crashed run found at start-up; -1 for a new one,
    // which appears on disk with the writer's first command for it.
    JournalFile(QString folder, QString id, int fd = -1);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    const QString& id() const { return id_; }
    QString path() const;
    QString basePath() const;

    // The last write failed: the file holds what was written before it (intact), and
    // later appends are skipped until a rewrite succeeds.
    bool failed() const { return failed_.load(); }
    // The document's file could not be copied as the journal's starting point.
    bool baseFailed() const { return baseFailed_.load(); }

private:
    friend class JournalWriter;
    QString folder_;
    QString id_;
    // Writer thread only.
    int fd_ = -1;
    qint64 length_ = 0;
    bool removed_ = false;
    std::atomic<bool> failed_{false};
    std::atomic<bool> baseFailed_{false};
};

// Commands are carried out in the order they are given, on a thread of the writer's own;
// each batch ends with the touched journals flushed to the disk (fdatasync), so a journal
// survives a power loss, not only a crash of the program. A failed write is cut back off
// the file, so the journal stays readable up to its last complete frame.
class JournalWriter {
public:
    // folder: where the journals live; created (owner only) with the first journal.
    explicit JournalWriter(QString folder);
    // Carries out everything already given, then stops.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    const QString& folder() const { return folder_; }
    // A journal with a fresh random id, not yet on disk.
    std::shared_ptr<JournalFile> newFile() const;

    // Appends a frame of records.
    void append(const std::shared_ptr<JournalFile>& file, QByteArray records);
    // Replaces the journal with a new one whose first frame is records (a snapshot), in
    // one atomic step; its base copy, if any, goes.
    void rewrite(const std::shared_ptr<JournalFile>& file, QByteArray records);
    // Copies source, the document's file, to the journal's base, provided it still is the
    // version stamp describes (also after the copy); otherwise the file is marked
    // baseFailed and its appends are skipped.
    void copyBase(const std::shared_ptr<JournalFile>& file, const QString& source, const FileStamp& stamp);
    // Deletes the journal and its base.
    void remove(const std::shared_ptr<JournalFile>& file);
    // Closes the journal (and so unlocks it), leaving it on disk for a later start.
    void release(const std::shared_ptr<JournalFile>& file);

    // Returns once everything given so far is on disk.
    void waitUntilIdle();
    // The first failure not yet reported ("Crash recovery cannot write ...: reason"),
    // cleared by taking it; empty when there is none.
    QString takeError();

private:
    struct Command {
        enum Kind { Append, Rewrite, CopyBase, Remove, Release } kind;
        std::shared_ptr<JournalFile> file;
        QByteArray records;
        QString source;
        FileStamp stamp;
    };
    void post(Command command);
    void run();
    void carryOut(Command& command);
    bool create(JournalFile& file);
    void doAppend(JournalFile& file, const QByteArray& records);
    void doRewrite(JournalFile& file, const QByteArray& records);
    void doCopyBase(JournalFile& file, const QString& source, const FileStamp& stamp);
    void doRemove(JournalFile& file);
    void fail(JournalFile& file, const QString& what, int error);
    bool ensureFolder();
    // A new locked file beside the journals (its name from pattern, a mkstemp pattern)
    // holding content, flushed; -1 with *error set on failure.
    int createLocked(const QString& pattern, const QByteArray& content, QString* tempPath, int* error);
    void syncFolder();

    QString folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Command> queue_;
    bool busy_ = false;
    bool stop_ = false;
    QString error_;
    std::thread thread_;
};
