// The journals a crashed run left behind, and reading a document back out of one.
#pragma once

#include "recovery/JournalState.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class JournalFile;

// A journal is a leftover exactly when nobody holds its lock: the program that wrote it
// ended without removing it (a crash, kill -9, a power loss). A journal another running
// copy of the program is writing is locked and never offered here.
class JournalFolder {
public:
    explicit JournalFolder(QString path);

    struct Offer {
        std::shared_ptr<JournalFile> file;   // open and locked by this process
        JournalState state;
        QDateTime changed;                   // when it was last written
        // When the journal file was made (where the file system keeps that; else when it
        // was last written).
        QDateTime created;
    };
    // The leftover journals in the order their documents' tabs had (journals that do not
    // know their tab's position, which earlier versions wrote, come last, oldest first),
    // each now locked by this process (hand them to a JournalWriter to remove or
    // release). Journals that hold nothing worth offering (nothing complete, a missing
    // base, a document that was unmodified in the end) are removed on the way, and so are
    // stray files of crashed writes.
    QList<Offer> scan() const;

    struct Recovered {
        // The lines joined by LF. A line that itself holds a CR or an LF, which a split
        // would break apart, is empty here and listed in exactLines.
        QByteArray text;
        QList<std::pair<int, QByteArray>> exactLines;
        JournalState state;
        // False when a damaged record stopped the replay: the text is as it was before it.
        bool complete = true;
    };
    // The document as its journal last recorded it. Throws EFileError when the journal
    // or its base cannot be read.
    Recovered replay(const Offer& offer) const;

    const QString& path() const { return path_; }

private:
    QString path_;
};
