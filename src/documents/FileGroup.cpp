/*
 * Reads and writes a file group: a list of paths, one per line, in the file system's name
 * encoding.
 */
#include "documents/FileGroup.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"

#include <QFile>

QStringList ReadFileGroup(const QString& path)
{
    const QByteArray data = ReadRegularFile(path);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines << QFile::decodeName(data.mid(start, i - start));
        // A CR followed by LF counts as one break, so "a\r\nb" gives two lines, while "a\n\nb"
        // keeps an empty middle line.
        if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break is still kept, and a trailing break adds no empty line.
    if (start < n)
        lines << QFile::decodeName(data.mid(start));
    return lines;
}

void WriteFileGroup(const QString& path, const QStringList& paths)
{
    QByteArray data;
    for (const QString& p : paths) {
        data += QFile::encodeName(p);
        data += "\r\n";
    }
    WriteFileAtomically(path, data, QStringLiteral("Unable to write to %1: %2"));
}
