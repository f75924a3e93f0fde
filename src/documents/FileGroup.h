// File groups: a saved set of open documents, one full path per line.
#pragma once

#include <QString>
#include <QStringList>

// The lines of a group file: CR, LF or CR LF end a line, a break at the very end adds no
// empty line, and an empty line in the middle stays (it stands for a new untitled
// document). Only a regular file is read; anything else raises EFileError.
QStringList ReadFileGroup(const QString& path);

// Writes the paths, each followed by CR LF, replacing the file in one atomic step.
void WriteFileGroup(const QString& path, const QStringList& paths);
