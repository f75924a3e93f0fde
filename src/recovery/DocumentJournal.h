// One document's crash journal: every edit of its text, recorded as it happens.
#pragma once

#include "editor/IEditorBufferObserver.h"
#include "recovery/JournalState.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <optional>

class JournalFile;
class JournalWriter;
class TEditorStringList;

// Observes one buffer. While the document equals its file (just loaded or saved) there is
// no journal. The first edit after that starts one; from then on each edit is encoded
// into a few bytes as it happens (the only work done per keystroke), and tick(), which
// the owner calls a few times a second, hands what was recorded to the writer thread
// together with the document's state when that changed.
//
// A journal starts from a snapshot of the whole text taken at a tick, or, for a large
// document whose buffer holds exactly its file's bytes, from a copy of the file that
// the writer makes, so that the first keystroke in a gigabyte file copies nothing on the
// user-interface thread. When the edits recorded since outgrow the starting point, a
// tick replaces the journal with a fresh snapshot.
//
// Nothing is recorded for a buffer that is loaded; a load ends the journal.
class DocumentJournal : public IEditorBufferObserver {
public:
    // The file a document was loaded from or saved to, when its buffer holds exactly the
    // file's bytes (UTF-8 without a mark, or a single-byte code page).
    struct BaseFile {
        QString path;
        FileStamp stamp;
    };

    DocumentJournal(JournalWriter& writer, TEditorStringList& lines);
    // Detaches from the buffer; the journal stays on disk unless it was discarded.
    ~DocumentJournal() override;
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    // The document now equals its file (loaded, reloaded or saved): the journal goes.
    // base: that file, when a journal may start from a copy of it.
    void reset(const std::optional<BaseFile>& base);
    // The owner's regular call with the document's current state (see the class comment).
    void tick(const JournalState& state);
    // Starts the journal at once from a snapshot (a restored document).
    void snapshotNow(const JournalState& state);
    // The document closed: the journal goes.
    void discard();
    // The document goes away without closing (the program is torn down): what was
    // recorded is written and the journal stays on disk for the next start.
    void release();
    // The buffer is being destroyed: nothing may touch it any more.
    void forgetBuffer();

    bool isActive() const { return phase_ == Phase::Logging; }
    // The journal's file, once there is one.
    QString path() const;

    // Files of at least this many bytes are journalled from a copy rather than a
    // snapshot (default 8 MB).
    void setBaseFileMinimum(qint64 bytes) { baseFileMinimum_ = bytes; }
    // Recorded edits beyond max(this, the starting point's size) make the next tick take a
    // new snapshot (default 4 MB).
    void setCompactionMinimum(qint64 bytes) { compactionMinimum_ = bytes; }

    // ---- IEditorBufferObserver ----
    void linePutting(int index, QByteArrayView oldText, QByteArrayView newText) override;
    void linesInserted(int index, int count) override;
    void linesDeleted(int index, int count) override;
    void linesExchanged(int first, int second) override;
    void linesCleared() override;
    void textLoaded() override;

private:
    enum class Phase {
        Off,            // the document equals its file: nothing to keep
        NeedsSnapshot,  // edited; the next tick snapshots the text (edits until then are in it)
        Logging,        // every edit is recorded
    };
    // Whether the edit about to be reported is to be recorded.
    bool recording()
    {
        if (phase_ == Phase::Logging) return true;
        if (phase_ == Phase::Off) start();
        return phase_ == Phase::Logging;
    }
    void start();
    void takeSnapshot(const JournalState& state);
    void handOver();

    JournalWriter& writer_;
    TEditorStringList* lines_;
    std::shared_ptr<JournalFile> file_;
    Phase phase_ = Phase::Off;
    std::optional<BaseFile> base_;
    bool copyBasePending_ = false;
    QByteArray pending_;           // records not yet handed to the writer
    std::optional<JournalState> written_;   // the state last recorded
    qint64 startBytes_ = 0;        // the size of the snapshot or base the journal starts from
    qint64 recordedBytes_ = 0;     // recorded since then
    QElapsedTimer retry_;          // after a failure: when a new snapshot was last tried
    qint64 baseFileMinimum_ = qint64(8) << 20;
    qint64 compactionMinimum_ = qint64(4) << 20;
};
