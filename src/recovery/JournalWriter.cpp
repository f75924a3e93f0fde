/*
 * Writes crash journals and the base copies of documents' files on one background thread. Callers
 * post commands to a mutex-guarded queue. run takes the whole queue as one batch, carries the
 * commands out in posting order, fdatasyncs each file appended to or copied for once per batch,
 * and signals idle when no more work is waiting. Each JournalFile carries its locked descriptor,
 * the length of its valid content and flags for failed writes and removal, which the worker
 * changes as it carries out commands. New files get their real name only by a rename of a locked,
 * fully written and synced temporary file. The first error message is kept for takeError.
 */
#include "recovery/JournalWriter.h"

#include "core/FileAccess.h"
#include "recovery/JournalCodec.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Loops over partial writes of at most 1 GiB a call, retrying on EINTR. A write that reports 0
// bytes is taken as ENOSPC so the loop cannot spin; *error is set only on failure.
bool writeAll(int fd, const char* data, qint64 size, int* error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

// ---- JournalFile --------------------------------------------------------------------------

JournalFile::JournalFile(QString folder, QString id, int fd) : folder_(std::move(folder)), id_(std::move(id)), fd_(fd)
{
    // For a descriptor handed over by scan, length_ starts at the file's end so appends go after
    // what is there; a failed lseek gives -1 and so 0.
    if (fd_ >= 0) {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        length_ = end > 0 ? qint64(end) : 0;
    }
}

JournalFile::~JournalFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString JournalFile::path() const
{
    return folder_ + u'/' + id_ + QStringLiteral(".journal");
}

QString JournalFile::basePath() const
{
    return folder_ + u'/' + id_ + QStringLiteral(".base");
}

// ---- JournalWriter --------------------------------------------------------------------------

JournalWriter::JournalWriter(QString folder) : folder_(std::move(folder))
{
    // The worker starts at once and runs until the destructor sets stop_.
    thread_ = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    {
        // stop_ is set under the mutex so run cannot miss it between checking its predicate and
        // waiting. run returns only once the queue is empty, so commands already posted are still
        // carried out before join.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_ptr<JournalFile> JournalWriter::newFile() const
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    // 128 random bits as 32 hex digits, each word zero-padded to 16. No file exists yet; create or
    // createLocked makes it when the first writing command runs.
    const QString id = QStringLiteral("%1%2").arg(words[0], 16, 16, QLatin1Char('0')).arg(words[1], 16, 16, QLatin1Char('0'));
    return std::make_shared<JournalFile>(folder_, id);
}

void JournalWriter::append(const std::shared_ptr<JournalFile>& file, QByteArray records)
{
    post({Command::Append, file, std::move(records), {}, {}});
}

void JournalWriter::rewrite(const std::shared_ptr<JournalFile>& file, QByteArray records)
{
    post({Command::Rewrite, file, std::move(records), {}, {}});
}

void JournalWriter::copyBase(const std::shared_ptr<JournalFile>& file, const QString& source, const FileStamp& stamp)
{
    post({Command::CopyBase, file, {}, source, stamp});
}

void JournalWriter::remove(const std::shared_ptr<JournalFile>& file)
{
    post({Command::Remove, file, {}, {}, {}});
}

void JournalWriter::release(const std::shared_ptr<JournalFile>& file)
{
    post({Command::Release, file, {}, {}, {}});
}

void JournalWriter::post(Command command)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(command));
    }
    // Notified after the lock is released, so the worker does not wake only to block on the mutex.
    wake_.notify_one();
}

void JournalWriter::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    // busy_ covers the time after run has moved the queue into its batch but before it has
    // finished; the queue alone would report idle too early.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

QString JournalWriter::takeError()
{
    std::lock_guard lock(mutex_);
    QString error;
    // swap hands out the first error and leaves error_ empty, so fail records the next one.
    error.swap(error_);
    return error;
}

void JournalWriter::run()
{
    for (;;) {
        std::deque<Command> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The queue is empty here only when stop_ woke the thread.
            if (queue_.empty())
                return;   // stopping, and nothing left to do
            // Commands posted while this batch runs collect in a fresh queue for the next round.
            batch.swap(queue_);
            busy_ = true;
        }
        // Example: an Append and then a Remove of one file in one batch leave its fd_ at -1, and
        // the sync below skips it.
        std::vector<std::shared_ptr<JournalFile>> touched;
        for (Command& command : batch) {
            carryOut(command);
            if (command.kind == Command::Append || command.kind == Command::CopyBase)
                touched.push_back(command.file);
            // Each command gives up its file once done; files appended to or copied for stay alive
            // in touched until they are synced.
            command.file.reset();
        }
        // Durable against a power loss, once per batch rather than once per frame.
        for (const auto& file : touched)
            if (file->fd_ >= 0)
                ::fdatasync(file->fd_);
        touched.clear();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            // Idle is signalled only when no command arrived during the batch; otherwise the next
            // round follows at once.
            if (queue_.empty())
                idle_.notify_all();
        }
    }
}

void JournalWriter::carryOut(Command& command)
{
    JournalFile& file = *command.file;
    // Remove and Release set removed_, so every later command on that file is ignored, a Rewrite
    // included.
    if (file.removed_)
        return;
    switch (command.kind) {
    case Command::Append: doAppend(file, command.records); break;
    case Command::Rewrite: doRewrite(file, command.records); break;
    case Command::CopyBase: doCopyBase(file, command.source, command.stamp); break;
    case Command::Remove: doRemove(file); break;
    case Command::Release:
        if (file.fd_ >= 0) ::close(file.fd_);
        file.fd_ = -1;
        file.removed_ = true;   // nothing more is written to a released journal
        break;
    }
}

void JournalWriter::fail(JournalFile& file, const QString& what, int error)
{
    // failed_ stops further appends until a Rewrite clears it; only the first message since the
    // last takeError is kept.
    file.failed_ = true;
    std::lock_guard lock(mutex_);
    if (error_.isEmpty())
        error_ = QStringLiteral("Crash recovery cannot write %1: %2").arg(what, reason(error));
}

bool JournalWriter::ensureFolder()
{
    // An existing folder counts as made, and its permissions are left as they are.
    return ::mkdir(encoded(folder_).constData(), 0700) == 0 || errno == EEXIST;
}

void JournalWriter::syncFolder()
{
    // Syncing the folder makes a rename into it survive a power loss; a folder that cannot be
    // opened is not synced.
    const int dir = ::open(encoded(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int JournalWriter::createLocked(const QString& pattern, const QByteArray& content, QString* tempPath, int* error)
{
    if (!ensureFolder()) {
        *error = errno;
        return -1;
    }
    QByteArray temp = encoded(folder_ + u'/' + pattern);
    // mkostemp replaces the trailing XXXXXX with a unique name and creates the file exclusively,
    // so two writers never share a temporary file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    *tempPath = QFile::decodeName(temp);
    ::fchmod(fd, 0600);
    // Locked before it can be seen under its real name: a running copy that looks at the
    // folder never finds an unlocked journal that is in use.
    ::flock(fd, LOCK_EX);
    // The content is written and synced before the caller renames the file into place, so a real
    // name never points at half-written bytes; on failure the temporary is removed and -1
    // returned.
    if (!writeAll(fd, content.constData(), content.size(), error) || ::fdatasync(fd) != 0) {
        // writeAll sets *error itself; a failed fdatasync leaves it at 0, and errno is used.
        if (*error == 0) *error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return -1;
    }
    return fd;
}

// Does nothing for a journal already open. Otherwise a locked temporary holding just Magic is
// renamed to the journal's name, and length_ becomes 8, the size of Magic.
bool JournalWriter::create(JournalFile& file)
{
    if (file.fd_ >= 0)
        return true;
    QString temp;
    int error = 0;
    const int fd = createLocked(QStringLiteral(".%1.journal-XXXXXX").arg(file.id_),
                                JournalCodec::Magic.toByteArray(), &temp, &error);
    if (fd < 0) {
        fail(file, file.path(), error);
        return false;
    }
    if (::rename(encoded(temp).constData(), encoded(file.path()).constData()) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(encoded(temp).constData());
        fail(file, file.path(), error);
        return false;
    }
    syncFolder();
    file.fd_ = fd;
    file.length_ = JournalCodec::Magic.size();
    return true;
}

void JournalWriter::doAppend(JournalFile& file, const QByteArray& records)
{
    if (!create(file) || file.failed_ || file.baseFailed_)
        return;
    const QByteArray frame = JournalCodec::frame(records);
    int error = 0;
    // Seeks to length_, the end of the last whole frame, rather than to the file's end, so bytes a
    // failed write left past it are overwritten.
    if (::lseek(file.fd_, off_t(file.length_), SEEK_SET) < 0 ||
        !writeAll(file.fd_, frame.constData(), frame.size(), &error)) {
        if (error == 0) error = errno;
        // Cut off what part of the frame got written, so the journal ends on a whole frame.
        if (::ftruncate(file.fd_, off_t(file.length_)) != 0) {
            // The frame's check rejects the partial frame when it is read.
        }
        fail(file, file.path(), error);
        return;
    }
    // length_ grows only after the whole frame is written.
    file.length_ += frame.size();
}

void JournalWriter::doRewrite(JournalFile& file, const QByteArray& records)
{
    QString temp;
    int error = 0;
    // The replacement holds Magic and one frame of records and is renamed over the journal's name;
    // the journal need not have been created before.
    const int fd = createLocked(QStringLiteral(".%1.journal-XXXXXX").arg(file.id_),
                                JournalCodec::Magic.toByteArray() + JournalCodec::frame(records), &temp, &error);
    if (fd < 0) {
        fail(file, file.path(), error);
        return;
    }
    if (::rename(encoded(temp).constData(), encoded(file.path()).constData()) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(encoded(temp).constData());
        fail(file, file.path(), error);
        return;
    }
    syncFolder();
    // The old journal (now unlinked) is closed only after the new one took its name, so the
    // name is never without a lock.
    if (file.fd_ >= 0)
        ::close(file.fd_);
    file.fd_ = fd;
    // Magic plus one frame: for 100 bytes of records, 8 + 12 + 100 = 120.
    file.length_ = JournalCodec::Magic.size() + JournalCodec::FrameHeaderSize + records.size();
    ::unlink(encoded(file.basePath()).constData());
    // The old base is unlinked and both failure flags are cleared, so appends resume on the new
    // journal.
    file.failed_ = false;
    file.baseFailed_ = false;
}

void JournalWriter::doCopyBase(JournalFile& file, const QString& source, const FileStamp& stamp)
{
    // The journal is created first, so a base never exists without its journal.
    if (!create(file))
        return;
    QString temp;
    bool copied = false;
    try {
        RegularFileReader reader(source);
        // Copies only while the source still matches stamp; otherwise no base is made and
        // baseFailed_ is set.
        if (FileStamp::ofOpen(reader.handle()) == stamp) {
            int error = 0;
            const int out = createLocked(QStringLiteral(".%1.base-XXXXXX").arg(file.id_), {}, &temp, &error);
            if (out >= 0) {
                bool ok = true;
                qint64 left = stamp.size;
                off_t offset = 0;
                // Exactly stamp.size bytes are copied, and copy_file_range advances offset itself.
                while (ok && left > 0) {
                    const ssize_t n = ::copy_file_range(reader.handle(), &offset, out, nullptr,
                                                        size_t(qMin<qint64>(left, 1 << 30)), 0);
                    if (n > 0) {
                        left -= n;
                        continue;
                    }
                    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                        // No in-kernel copy between these file systems: through a buffer.
                        QByteArray buffer(1 << 20, Qt::Uninitialized);
                        while (ok && left > 0) {
                            const qint64 got = reader.readAt(offset, buffer.data(), qMin<qint64>(left, buffer.size()));
                            ok = got > 0 && writeAll(out, buffer.constData(), got, &error);
                            offset += got;
                            left -= got;
                        }
                        break;
                    }
                    // copy_file_range returning 0 means the source ended early, which is reported
                    // as EIO; any other error also stops the copy.
                    ok = false;
                    error = n < 0 ? errno : EIO;
                }
                // Still the same version once copied: nobody wrote to it meanwhile.
                ok = ok && left == 0 && ::fdatasync(out) == 0 && FileStamp::ofOpen(reader.handle()) == stamp &&
                     ::rename(encoded(temp).constData(), encoded(file.basePath()).constData()) == 0;
                ::close(out);
                if (ok) syncFolder();
                copied = ok;
            }
        }
    } catch (const std::exception&) {
        copied = false;
    }
    // Any failure, thrown or returned, deletes the temporary file and sets baseFailed_, which
    // stops appends until a Rewrite; unlike fail, this records no error message.
    if (!copied) {
        if (!temp.isEmpty())
            ::unlink(encoded(temp).constData());
        file.baseFailed_ = true;
    }
}

void JournalWriter::doRemove(JournalFile& file)
{
    // The base first: a journal left behind without its base is recognised as unusable,
    // while a base left behind without its journal would be a stray file.
    ::unlink(encoded(file.basePath()).constData());
    // The journal is unlinked when this writer holds it open or when the name exists.
    if (file.fd_ >= 0 || QFile::exists(file.path()))
        ::unlink(encoded(file.path()).constData());
    if (file.fd_ >= 0)
        ::close(file.fd_);
    file.fd_ = -1;
    // From now on carryOut ignores every command for this file.
    file.removed_ = true;
}
