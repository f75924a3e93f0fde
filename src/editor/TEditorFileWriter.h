// Writes lines with a chosen line break to a file, through a buffer, replacing it atomically.
#pragma once

#include "core/AtomicFile.h"
#include "editor/TEditorStringList.h"

#include <QByteArray>

// Lines are gathered in a buffer and written in large pieces to a temporary file beside
// the target; commit() renames it over the target. Destroying the writer without
// commit() leaves the target as it was. Failures throw EFileError naming the file.
class TEditorFileWriter {
public:
    TEditorFileWriter(const QString& fileName, LineBreakStyle style);

    // Writes the line followed by the style's line break.
    void writeLine(QByteArrayView text);
    void commit();

private:
    void flush();

    AtomicFileWriter file_;
    QByteArray buffer_;
    qsizetype used_ = 0;
    char breakBytes_[2];
    int breakSize_;
};
