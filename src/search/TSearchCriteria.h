// What a find in files looks for: file names and folders, attributes, dates, sizes and content.
#pragma once

#include <QDateTime>
#include <QFlags>
#include <QString>

// A date and time as days since 30 December 1899, local time; the fraction is the time of
// day. 0 stands for "no bound". A bound with no fraction is a day, a bound below 1 is a
// time of day on any day, anything else a moment.
using TDateTime = double;

TDateTime ToDateTime(const QDateTime& moment);
QDateTime FromDateTime(TDateTime value);
// A file time (milliseconds since the epoch, UTC) in local time.
TDateTime FileTimeToDateTime(qint64 milliseconds);
// Whether value lies within the bounds, each compared in its own form (see above):
// "after" takes values from the bound on, "before" up to and including it.
bool WithinDateBounds(TDateTime value, TDateTime after, TDateTime before);

// The attribute bits keep their values of the file systems the criteria came from.
enum class TFileAttribute : quint8 {
    ReadOnly = 0x01,
    Hidden = 0x02,
    System = 0x04,
    Directory = 0x10,
    Archive = 0x20,
};
Q_DECLARE_FLAGS(TFileAttributes, TFileAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileAttributes)

// The criteria are plain values that copy field by field.
struct TFileCriteria {
    QString FileName;            // masks separated by ";" (none: every name)
    QString Location;            // folders separated by ";", each may start with "<" (this
                                 // folder only) or ">" (with its subfolders)
    bool Subfolders = true;
    quint16 MinLevel = 0;        // report from this depth on (the start folder is depth 1)
    quint16 MaxLevel = 0;        // do not descend below this depth; 0: no limit
};

struct TAttributeCriteria {
    // The attributes a file may have; with ExactMatch, the ones it must have exactly.
    TFileAttributes Attributes = TFileAttribute::Archive | TFileAttribute::ReadOnly | TFileAttribute::Hidden
        | TFileAttribute::System;
    bool ExactMatch = false;
};

struct TDateTimeCriteria {
    TDateTime CreatedBefore = 0;
    TDateTime CreatedAfter = 0;
    TDateTime ModifiedBefore = 0;
    TDateTime ModifiedAfter = 0;
    TDateTime AccessedBefore = 0;
    TDateTime AccessedAfter = 0;
};

struct TSizeCriteria {
    qint64 Min = 0;              // bytes; 0: no bound
    qint64 Max = 0;
};

struct TContentCriteria {
    QString Phrase;              // empty: no content test
    bool IgnoreCase = true;
    bool WholeWord = false;      // no letter or digit (of any script) may touch the phrase
    bool RegularExpression = false;
    bool SearchBinary = false;   // files with a NUL byte in their first block are skipped otherwise
};

struct TSearchCriteria {
    TFileCriteria Files;
    TAttributeCriteria Attribute;
    TDateTimeCriteria TimeStamp;
    TSizeCriteria Size;
    TContentCriteria Content;
};
