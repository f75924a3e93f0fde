// Crash recovery for the frame: a journal for every modified document, and bringing documents back after a crash.
#pragma once

#include "recovery/DocumentJournal.h"
#include "recovery/JournalFolder.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

class JournalWriter;
class QTimer;
class TEditForm;
class TFrameForm;

// Every document window gets a DocumentJournal on its buffer when it is made. A timer
// ticks them a few times a second, so a document's journal on disk is never more than
// about half a second behind its text. A clean save, reload or close removes the
// journal; a document that goes away without closing (the program is torn down) leaves
// it for the next start, as a crash does.
//
// Journals live in the settings folder's "recovery" folder. At start-up, offerRecovery
// finds the ones no running copy of the program holds and asks which documents to bring
// back: a restored document has its name (or is untitled, or remote), its encoding, its
// line breaks and its text as last recorded, and shows as modified.
class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    explicit RecoveryCommands(TFrameForm& frame);
    ~RecoveryCommands() override;

    // Asks about the documents of a crashed run (none: nothing is shown). The blank
    // document a start opens goes when documents are restored, as long as nothing was
    // typed into it.
    void offerRecovery();
    // files (named on the command line) without those now open as restored documents,
    // which must not be opened a second time.
    QStringList notRestored(const QStringList& files) const;
    // What the timer does: every journal records its document's state and hands its
    // edits to the writer.
    void tick();
    // Returns once everything recorded so far is on disk.
    void waitUntilWritten();
    // The document's journal file, empty while it has none.
    QString journalPath(TEditForm& form) const;
    QString folder() const;

private:
    void attach(TEditForm* form);
    DocumentJournal* journalOf(TEditForm& form) const;
    JournalState stateOf(TEditForm& form) const;
    // The document equals its file now: its journal goes.
    void documentStored(TEditForm* form);
    bool restore(const JournalFolder& folder, const JournalFolder::Offer& offer);

    TFrameForm& frame_;
    std::unique_ptr<JournalWriter> writer_;
    std::map<TEditForm*, std::unique_ptr<DocumentJournal>> journals_;
    // The version of each document's file it was last loaded from or saved to.
    std::map<TEditForm*, FileStamp> stamps_;
    QTimer* timer_;
    bool errorShown_ = false;
};
