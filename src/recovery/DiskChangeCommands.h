// Noticing that another program changed, replaced or deleted a document's file.
#pragma once

#include "recovery/FileStamp.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QFileSystemWatcher;
class QTimer;
class TEditForm;
class TFrameForm;

// Each local document remembers the version of its file (a FileStamp) it was last loaded
// from or saved to. The files and their folders are watched, and every document is
// looked at again when the program becomes active; a file whose stamp differs was
// changed by someone else:
//   - an unmodified document reloads quietly, keeping its caret and scroll position;
//   - a modified one asks: "Reload" (losing the changes), "Keep mine", or "Show both"
//     (the changes are saved under another name and the file is opened beside them);
//   - a file gone for good leaves the document modified, so that its text is not lost
//     when the window closes, and the user is told (once for all the files found gone
//     in one look).
// A save over a file that changed since it was loaded asks first, whatever was answered
// before (except "Keep mine", which was the answer to exactly this).
//
// A file replaced by renaming another over it (as version control and atomic savers do)
// is a new inode, which the watcher no longer follows: watches are renewed after every
// look. Remote documents are not watched.
class DiskChangeCommands : public QObject {
    Q_OBJECT
public:
    explicit DiskChangeCommands(TFrameForm& frame);
    ~DiskChangeCommands() override;

    // Looks at every document's file now.
    void checkAll();
    // The version of the document's file it stands on (a restored document: the one the
    // journal recorded, so that a file changed since the crash is noticed).
    void setKnownStamp(TEditForm& form, const FileStamp& stamp);
    FileStamp knownStamp(TEditForm& form) const;
    QFileSystemWatcher& watcher() const { return *watcher_; }

private:
    struct Entry {
        QString path;        // the file the stamps are of
        FileStamp known;     // the version the document stands on
        // A version the user was already asked about (or a file already found gone);
        // optional, since a missing file's stamp is the empty one.
        std::optional<FileStamp> asked;
        bool missingSeen = false;
    };
    void stored(TEditForm* form);
    void forget(TEditForm* form);
    void check(TEditForm& form);
    bool maySave(TEditForm& form);
    void reloadKeepingView(TEditForm& form);
    void renewWatches();

    TFrameForm& frame_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    QHash<TEditForm*, Entry> entries_;
    bool checking_ = false;
    bool again_ = false;
    QStringList gone_;   // files found gone in this look, told about at its end
};
