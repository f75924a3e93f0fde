/*
 * Runs one document's crash journal through three phases: the buffer's observer calls encode each
 * edit into pending_ with JournalCodec, and tick() hands those bytes to the writer or replaces the
 * journal with a snapshot. The first edit after Off calls start(), which chooses between starting
 * from a copy of the base file and waiting for a snapshot at the next tick. reset(), discard() and
 * textLoaded() return to Off. release() writes what is pending and keeps the file on disk.
 */
#include "recovery/DocumentJournal.h"

#include "editor/TEditorStringList.h"
#include "recovery/JournalCodec.h"
#include "recovery/JournalWriter.h"

namespace {

// After a failed write, a new snapshot is tried this often rather than at every tick.
constexpr qint64 RetryMs = 10000;

} // namespace

DocumentJournal::DocumentJournal(JournalWriter& writer, TEditorStringList& lines) : writer_(writer), lines_(&lines)
{
    // Registering here is how linePutting and the other callbacks receive every edit of this
    // buffer.
    lines_->SetObserver(this);
}

DocumentJournal::~DocumentJournal()
{
    // lines_ is null after forgetBuffer(); the Observer() check leaves alone an observer installed
    // on the buffer after this one.
    if (lines_ && lines_->Observer() == this)
        lines_->SetObserver(nullptr);
}

QString DocumentJournal::path() const
{
    return file_ ? file_->path() : QString();
}

void DocumentJournal::forgetBuffer()
{
    lines_ = nullptr;
}

void DocumentJournal::reset(const std::optional<BaseFile>& base)
{
    // The base is stored after discarding, so the next first edit's start() can journal from a
    // copy of that file.
    discard();
    base_ = base;
}

void DocumentJournal::discard()
{
    // Unlike release(), this asks the writer to remove the journal file from disk.
    if (file_)
        writer_.remove(file_);
    file_.reset();
    pending_.clear();
    phase_ = Phase::Off;
    written_.reset();
    copyBasePending_ = false;
}

void DocumentJournal::release()
{
    // Pending edits are handed over first, so they reach the disk before the file is released.
    if (phase_ == Phase::Logging)
        handOver();
    if (file_)
        writer_.release(file_);
    file_.reset();
    pending_.clear();
    phase_ = Phase::Off;
}

void DocumentJournal::start()
{
    // With the default 8 MB minimum, a 10 MB base file starts Logging at once. A 1 MB file waits
    // in NeedsSnapshot, and its first edit is not recorded because the next snapshot contains it.
    if (base_ && base_->stamp.size >= baseFileMinimum_) {
        // The writer copies the file before it writes anything recorded after this.
        file_ = writer_.newFile();
        JournalCodec::appendBase(pending_, file_->id() + QStringLiteral(".base"), base_->stamp.size);
        copyBasePending_ = true;
        // Compaction in tick() is measured against the base file's size, as no snapshot exists
        // yet.
        startBytes_ = base_->stamp.size;
        recordedBytes_ = 0;
        written_.reset();
        phase_ = Phase::Logging;
    } else {
        phase_ = Phase::NeedsSnapshot;
    }
}

void DocumentJournal::tick(const JournalState& state)
{
    switch (phase_) {
    case Phase::Off:
        // Modified without an edit of the text (a change of line breaks alone).
        if (!state.modified)
            return;
        phase_ = Phase::NeedsSnapshot;
        [[fallthrough]];
    case Phase::NeedsSnapshot:
        if (!state.modified) {
            // Edits that left an unmodified document (a template filled in): nothing to keep.
            discard();
            return;
        }
        // retry_ restarts at every snapshot, so after a failed write the next attempt waits 10 s
        // from the last one.
        if (file_ && file_->failed() && retry_.isValid() && retry_.elapsed() < RetryMs)
            return;
        takeSnapshot(state);
        return;
    case Phase::Logging:
        break;
    }
    // For example, a 1 MB snapshot is replaced once recorded edits exceed the 4 MB minimum, but a
    // 20 MB base only after 20 MB. A failed base copy forces a snapshot at once.
    if (file_->baseFailed() || recordedBytes_ + pending_.size() > qMax(compactionMinimum_, startBytes_)) {
        takeSnapshot(state);
        return;
    }
    if (file_->failed()) {
        // What is pending will be part of the next snapshot.
        pending_.clear();
        if (!retry_.isValid() || retry_.elapsed() >= RetryMs)
            takeSnapshot(state);
        return;
    }
    // A state record is written only when the state differs from the last one recorded.
    if (!written_ || !(*written_ == state)) {
        JournalCodec::appendState(pending_, state);
        written_ = state;
    }
    handOver();
}

void DocumentJournal::snapshotNow(const JournalState& state)
{
    takeSnapshot(state);
}

void DocumentJournal::takeSnapshot(const JournalState& state)
{
    // After forgetBuffer() there is no text to snapshot.
    if (!lines_)
        return;
    // A snapshot is the whole text: a file still loading is read in full first.
    lines_->FinishLoad();
    if (!file_)
        file_ = writer_.newFile();
    QByteArray records;
    JournalCodec::appendSnapshot(records, *lines_);
    // startBytes_ counts only the snapshot record, not the state record that follows it.
    startBytes_ = records.size();
    JournalCodec::appendState(records, state);
    writer_.rewrite(file_, std::move(records));
    pending_.clear();
    copyBasePending_ = false;
    recordedBytes_ = 0;
    written_ = state;
    phase_ = Phase::Logging;
    retry_.start();
}

void DocumentJournal::handOver()
{
    if (pending_.isEmpty() || !file_)
        return;
    // The copy is requested before the first append, so the writer copies the file before any
    // recorded edit. It is requested only once.
    if (copyBasePending_ && base_) {
        writer_.copyBase(file_, base_->path, base_->stamp);
        copyBasePending_ = false;
    }
    // recordedBytes_ counts only what was handed over; tick() adds pending_ when deciding to
    // compact.
    recordedBytes_ += pending_.size();
    writer_.append(file_, std::move(pending_));
    // The array is reassigned so the next edits start in a known empty array, whatever the move
    // left behind.
    pending_ = QByteArray();
}

// ---- the buffer's changes ----------------------------------------------------------------

void DocumentJournal::linePutting(int index, QByteArrayView oldText, QByteArrayView newText)
{
    // In NeedsSnapshot recording() returns false, because the coming snapshot will contain this
    // edit.
    if (recording())
        JournalCodec::appendPut(pending_, index, oldText, newText);
}

void DocumentJournal::linesInserted(int index, int count)
{
    // appendInsert reads the new lines from the buffer, so this call must come after the lines are
    // inserted.
    if (recording())
        JournalCodec::appendInsert(pending_, *lines_, index, count);
}

void DocumentJournal::linesDeleted(int index, int count)
{
    if (recording())
        JournalCodec::appendDelete(pending_, index, count);
}

void DocumentJournal::linesExchanged(int first, int second)
{
    if (recording())
        JournalCodec::appendExchange(pending_, first, second);
}

void DocumentJournal::linesCleared()
{
    if (recording())
        JournalCodec::appendClear(pending_);
}

void DocumentJournal::textLoaded()
{
    // The base is dropped because the loaded text no longer matches any known file until the next
    // reset().
    discard();
    base_.reset();
}
