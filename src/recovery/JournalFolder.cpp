/*
 * Finds the journals a crashed run left in one folder and rebuilds documents from them. scan lists
 * the folder, deletes old stray temporary files and bases whose journal is gone, and takes an
 * exclusive non-blocking flock on each journal; one it cannot lock belongs to a running copy and
 * is skipped. A locked journal is summarized from its intact frames. It is then either offered,
 * still locked through its JournalFile, or deleted, and the offers are sorted by tab position,
 * then by creation time. replay reads an offered journal again, applies its records in order to a
 * TEditorStringList until one fails its checks, and joins the lines into LF text.
 */
#include "recovery/JournalFolder.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "editor/TEditorStringList.h"
#include "recovery/JournalCodec.h"
#include "recovery/JournalWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace JournalCodec;

namespace {

const QString JournalSuffix = QStringLiteral(".journal");
const QString BaseSuffix = QStringLiteral(".base");
// A temporary file this old is no write in progress.
constexpr qint64 StrayAgeSeconds = 600;

// Sizes the buffer from fstat and fills it with pread at the running offset, so the descriptor's
// own file position is left where it was; EINTR retries, and any other error throws EFileError.
QByteArray readAll(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(data.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        // End of file before the fstat size means the file shrank meanwhile; the truncate below
        // keeps only the bytes actually read.
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

// Locks path for this process; -1 when a running copy holds it or it cannot be opened.
int lockExisting(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW keeps a symbolic link under a journal's name from being opened; without O_CREAT a
    // missing file just fails and nothing is made.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // LOCK_NB makes a lock held by another process fail at once instead of waiting for that
    // process to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // Still the file of that name: not one removed or replaced while it was being locked.
    struct stat open {};
    struct stat named {};
    // Between open and flock another process may rename a new file over the name, as a rewrite
    // does, and close the old one; the lock would then sit on an unlinked inode, so the device and
    // inode of the descriptor and of the name must match.
    if (::fstat(fd, &open) != 0 || ::stat(name.constData(), &named) != 0 || open.st_ino != named.st_ino ||
        open.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What scanning needs of a journal: its last state and whether it holds a text.
struct Summary {
    bool hasState = false;
    bool hasText = false;
    // True when the last text record seen was a Base: the text then lives in the .base file, which
    // must be exactly baseSize bytes long.
    bool needsBase = false;
    qint64 baseSize = 0;
    JournalState state;
};

// Later records override earlier ones, so hasText and needsBase describe the last Snapshot or Base
// seen; a State record that fails to read leaves hasState as it was.
Summary summarize(QByteArrayView content)
{
    Summary s;
    const Frames frames = splitFrames(content);
    for (QByteArrayView payload : frames.payloads) {
        Reader records(payload);
        Record kind;
        Reader body{QByteArrayView()};
        while (records.next(kind, body)) {
            if (kind == Record::State) {
                s.hasState = readState(body, s.state) || s.hasState;
            } else if (kind == Record::Snapshot) {
                s.hasText = true;
                s.needsBase = false;
            } else if (kind == Record::Base) {
                // Skips the base's name; scanning checks only the size.
                body.bytes();
                s.hasText = true;
                s.needsBase = true;
                s.baseSize = qint64(body.varint());
            }
        }
    }
    return s;
}

// Each line is followed by an LF, the last one included, so line i stays line i. A line holding CR
// or LF is left empty in the text and its bytes go to exact: lines "a", "b\rc" and "d" give
// "a\n\nd\n" with exact holding (1, "b\rc"). The first pass sums the lengths plus one per line so
// the text is reserved once.
QByteArray joinLines(const TEditorStringList& lines, QList<std::pair<int, QByteArray>>& exact)
{
    qint64 size = 0;
    for (int i = 0; i < lines.Count(); ++i) size += lines.LineView(i).size() + 1;
    QByteArray text;
    text.reserve(size);
    for (int i = 0; i < lines.Count(); ++i) {
        const QByteArrayView line = lines.LineView(i);
        if (line.contains('\n') || line.contains('\r'))
            exact.append({i, line.toByteArray()});
        else
            text.append(line.data(), line.size());
        text.append('\n');
    }
    return text;
}

} // namespace

JournalFolder::JournalFolder(QString path) : path_(std::move(path)) {}

QList<JournalFolder::Offer> JournalFolder::scan() const
{
    QList<Offer> offers;
    const QDir dir(path_);
    if (!dir.exists())
        return offers;
    const QDateTime now = QDateTime::currentDateTime();
    // Hidden is needed because the writer's temporary files start with a dot; Name order gives the
    // later stable sort a fixed order among equal keys.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.')) {
            // A temporary file of a write that never finished (none of a running copy:
            // those are locked, and young).
            if (entry.lastModified().secsTo(now) < StrayAgeSeconds)
                continue;
            // Deleted only when the lock can be taken: a writer locks its temporary file as it
            // creates it, so a file still being written fails lockExisting and stays.
            const int fd = lockExisting(entry.filePath());
            if (fd >= 0) {
                ::unlink(QFile::encodeName(entry.filePath()).constData());
                ::close(fd);
            }
            continue;
        }
        if (name.endsWith(BaseSuffix)) {
            // A base exists only while its journal does (the journal is made first and
            // removed last).
            if (!dir.exists(name.chopped(BaseSuffix.size()) + JournalSuffix))
                ::unlink(QFile::encodeName(entry.filePath()).constData());
            continue;
        }
        if (!name.endsWith(JournalSuffix))
            continue;
        const int fd = lockExisting(entry.filePath());
        if (fd < 0)
            continue;   // a running copy's journal
        const QString id = name.chopped(JournalSuffix.size());
        // The JournalFile now owns fd and closes it when destroyed, so every continue below drops
        // the lock together with file.
        auto file = std::make_shared<JournalFile>(path_, id, fd);
        Summary summary;
        try {
            summary = summarize(readAll(fd, entry.filePath()));
        } catch (const EFileError&) {
            continue;   // unreadable now; left for a later start
        }
        // The base must still have exactly the recorded size; QFileInfo reports 0 for a missing
        // file.
        const bool baseOk = !summary.needsBase || QFileInfo(file->basePath()).size() == summary.baseSize;
        // Removed while still locked, the base before the journal, so another scanning copy cannot
        // offer it meanwhile.
        if (!summary.hasState || !summary.hasText || !baseOk || !summary.state.modified) {
            ::unlink(QFile::encodeName(file->basePath()).constData());
            ::unlink(QFile::encodeName(file->path()).constData());
            continue;
        }
        const QFileInfo now(entry.filePath());
        // birthTime is invalid where the file system keeps no creation time, and the last write
        // time is used instead.
        const QDateTime born = now.birthTime();
        offers.append({file, summary.state, now.lastModified(), born.isValid() ? born : now.lastModified()});
    }
    // Two runs that crashed both leave positions from 0: their documents interleave, each
    // run's in its own order.
    const auto position = [](const Offer& o) { return o.state.tabPosition >= 0 ? o.state.tabPosition : INT_MAX; };
    // An unknown position, -1, maps to INT_MAX so those journals come last; equal positions go by
    // creation time. Example: run A left positions 0 and 1, and a later run B also left 0 and 1:
    // the order is A0, B0, A1, B1.
    std::stable_sort(offers.begin(), offers.end(), [&](const Offer& a, const Offer& b) {
        return position(a) != position(b) ? position(a) < position(b) : a.created < b.created;
    });
    return offers;
}

JournalFolder::Recovered JournalFolder::replay(const Offer& offer) const
{
    // A read-only descriptor of its own leaves the offer's locked descriptor alone; this one is
    // closed whether readAll returns or throws.
    const QByteArray content = [&] {
        const int fd = ::open(QFile::encodeName(offer.file->path()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw EFileError(QStringLiteral("Cannot read \"%1\": %2")
                                 .arg(offer.file->path(), QString::fromLocal8Bit(std::strerror(errno))));
        try {
            QByteArray bytes = readAll(fd, offer.file->path());
            ::close(fd);
            return bytes;
        } catch (...) {
            ::close(fd);
            throw;
        }
    }();
    Recovered result;
    bool hasState = false;
    TEditorStringList lines;
    const Frames frames = splitFrames(content);
    // Returns false for a record whose fields fail their bounds checks, which marks the replay
    // incomplete. A missing or wrong-size base instead throws EFileError out of replay, since no
    // text can be rebuilt without it.
    auto apply = [&](Record kind, Reader body) -> bool {
        switch (kind) {
        case Record::State:
            hasState = readState(body, result.state) || hasState;
            return true;
        case Record::Snapshot: {
            const quint64 count = body.varint();
            // Lines are indexed by int, so a count above INT32_MAX cannot be valid.
            if (count > quint64(INT32_MAX))
                return false;
            std::vector<QByteArrayView> views;
            // The reserve is capped at 2^20 views, so a damaged count cannot make it allocate far
            // more than the body holds; the reads fail once the body runs out.
            views.reserve(size_t(qMin<quint64>(count, 1 << 20)));
            bool plain = true;
            qint64 size = 0;
            for (quint64 i = 0; i < count && body.ok(); ++i) {
                views.push_back(body.bytes());
                plain = plain && !views.back().contains('\n') && !views.back().contains('\r');
                size += views.back().size() + 1;
            }
            if (!body.ok())
                return false;
            if (plain) {
                // One block the buffer splits again, as a loaded file is.
                QByteArray text;
                text.reserve(size);
                for (QByteArrayView v : views) {
                    text.append(v.data(), v.size());
                    text.append('\n');
                }
                lines.LoadFromBytes(std::move(text), offer.file->path());
            } else {
                // LoadFromBytes would split a line that holds CR or LF, so the lines are assigned
                // one by one.
                QList<QByteArray> list;
                list.reserve(qsizetype(views.size()));
                for (QByteArrayView v : views) list.append(v.toByteArray());
                lines.Assign(list);
            }
            return true;
        }
        case Record::Base: {
            // The name is skipped; the copy is always read from the offer's basePath.
            body.bytes();
            const qint64 size = qint64(body.varint());
            QByteArray bytes = ReadRegularFile(offer.file->basePath());
            if (!body.ok() || bytes.size() != size)
                throw EFileError(QStringLiteral("The copy of the document's file \"%1\" is missing or damaged.")
                                     .arg(offer.file->basePath()));
            lines.LoadFromBytes(std::move(bytes), offer.file->basePath());
            return true;
        }
        case Record::Put: {
            const quint64 line = body.varint();
            const quint64 offset = body.varint();
            const quint64 removed = body.varint();
            const QByteArrayView inserted = body.bytes();
            if (!body.ok() || line >= quint64(lines.Count()))
                return false;
            const QByteArrayView old = lines.LineView(int(line));
            // Written as removed > size - offset so that offset + removed cannot overflow.
            // Example: old "hello", offset 1, removed 3 and inserted "ipp" keep "h", add "ipp" and
            // keep "o", giving "hippo".
            if (offset > quint64(old.size()) || removed > quint64(old.size()) - offset)
                return false;
            QByteArray text;
            text.reserve(old.size() - qsizetype(removed) + inserted.size());
            text.append(old.first(qsizetype(offset)));
            text.append(inserted);
            text.append(old.sliced(qsizetype(offset + removed)));
            lines.Put(int(line), text);
            return true;
        }
        case Record::Insert: {
            const quint64 line = body.varint();
            const quint64 count = body.varint();
            // line may equal Count, which appends at the end; the count bound keeps Count plus
            // count within int. Line k goes to line + k, so the inserted lines keep their order.
            if (!body.ok() || line > quint64(lines.Count()) || count > quint64(INT32_MAX - lines.Count()))
                return false;
            for (quint64 k = 0; k < count; ++k) {
                const QByteArrayView text = body.bytes();
                if (!body.ok())
                    return false;
                lines.Insert(int(line + k), text);
            }
            return true;
        }
        case Record::Delete: {
            const quint64 line = body.varint();
            const quint64 count = body.varint();
            // The range from line to line + count must lie inside the buffer; the subtraction form
            // avoids overflow.
            if (!body.ok() || line >= quint64(lines.Count()) || count > quint64(lines.Count()) - line)
                return false;
            lines.DeleteLines(int(line), int(count));
            return true;
        }
        case Record::Exchange: {
            const quint64 first = body.varint();
            const quint64 second = body.varint();
            if (!body.ok() || first >= quint64(lines.Count()) || second >= quint64(lines.Count()))
                return false;
            lines.Exchange(int(first), int(second));
            return true;
        }
        case Record::Clear:
            lines.Clear();
            return true;
        }
        // The record's body was already cut out by its length, so the next record is still found.
        return true;   // a kind this version does not know
    };
    for (QByteArrayView payload : frames.payloads) {
        Reader records(payload);
        Record kind;
        Reader body{QByteArrayView()};
        // Stops at the first failed record; records before it, in this frame and in earlier ones,
        // stay applied. An EEditorStringList thrown by the buffer counts as a failed record.
        while (result.complete && records.next(kind, body)) {
            try {
                result.complete = apply(kind, body);
            } catch (const EEditorStringList&) {
                result.complete = false;
            }
        }
        // A frame whose record structure itself is malformed also ends the replay.
        if (!records.ok())
            result.complete = false;
        if (!result.complete)
            break;
    }
    // Without a State record there is no name or encoding to restore, so nothing is returned even
    // when text exists.
    if (!hasState)
        throw EFileError(QStringLiteral("\"%1\" holds no document.").arg(offer.file->path()));
    result.text = joinLines(lines, result.exactLines);
    return result;
}
