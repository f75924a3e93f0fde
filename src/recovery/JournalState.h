// What a crash journal keeps about its document besides the text.
#pragma once

#include "editor/TEditorStringList.h"
#include "encoding/DocumentEncoding.h"
#include "recovery/FileStamp.h"

#include <QByteArray>
#include <QString>

// Everything a document brought back after a crash needs to be the document it was: its
// name, how it reaches its server again (remote documents), how its text is encoded and
// where the caret stood. Written to the journal whenever it changes.
struct JournalState {
    // "Untitled", a local path, or a remote document's "ftp://host/path".
    QString fileName;
    // What the document's remote handler needs to reach the server again (never a
    // password); empty for a local document.
    QByteArray remote;
    DocumentEncoding encoding;
    LineBreakStyle lineBreak = LineBreakStyle::CrLf;
    // A journal whose document was unmodified in the end (changes undone, or saved some
    // other way) holds nothing worth offering.
    bool modified = false;
    // The document's file as it was when the document was last loaded or saved, so that
    // a restored document still notices that the file changed since.
    FileStamp stamp;
    int caretLine = 1;
    int caretChar = 1;
    // The start of the first line, so that untitled documents can be told apart.
    QByteArray preview;
    // Where the document's tab stood among the tabs (0: the first), so that documents
    // come back in the order their tabs had; -1 when unknown (journals written before
    // the position was kept).
    int tabPosition = -1;

    friend bool operator==(const JournalState&, const JournalState&) = default;
};
