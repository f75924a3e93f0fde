// What the properties dialog shows of a document's file.
#pragma once

#include <QDateTime>
#include <QString>

struct FileProperties {
    bool found = false;    // the name is a file on disk (never for "Untitled")
    QString name;          // file name part, or "Untitled"
    QString fullPath;
    QString dosName;       // short names do not exist here: always empty
    QString directory;     // with a trailing "/"
    QString size;          // as FormatFileSize shows it
    QString created;       // birth time, else the status-change time
    QString modified;
    QString accessed;
};

// The file facts of a document's file name, times in local time formatted with pattern.
// A name that is not an existing file (a folder included) gives found = false, name
// "Untitled" and every file field "<File not locally saved>".
FileProperties ReadFileProperties(const QString& documentFileName, const QString& pattern);
