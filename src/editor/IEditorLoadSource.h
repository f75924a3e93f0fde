// Where the bytes of a file loaded in slices come from (see TEditorStringList::BeginLoad).
#pragma once

#include <QtGlobal>

class IEditorLoadSource {
public:
    virtual ~IEditorLoadSource() = default;
    // Reads up to max bytes to dest, which follows what the previous call read; returns how
    // many, 0 at the end. Throws EFileError when reading fails.
    virtual qint64 read(char* dest, qint64 max) = 0;
};
