// The criteria of one find in files made ready to apply: its folders, masks and file test.
#pragma once

#include "core/FolderWalker.h"
#include "search/FileMask.h"
#include "search/TSearchCriteria.h"

#include <vector>

// A folder to walk.
struct TTargetFolder {
    QString Path;                  // absolute, ending in "/"
    bool Subfolders = true;
    quint16 MinLevel = 0;
    quint16 MaxLevel = 0;
    std::vector<FileMask> Masks;   // in the order written
};

// What an entry that passed the file test looks like in a result.
struct TFileFacts {
    TFileAttributes Attributes;
    bool IsFolder = false;
    qint64 Size = 0;               // bytes; 0 for a folder
    qint64 Modified = 0;           // milliseconds since the epoch, UTC
};

// Built when a search starts, from a copy of the criteria, which it keeps.
//
// Attributes on this platform: a folder (or a link to one) is Directory, a regular file
// (or a link to one) is Archive, a name starting with "." is Hidden, an entry the user
// may not write is ReadOnly; nothing is System. A file system that keeps no creation
// time gives the status change time instead.
class TTargetSearch {
public:
    explicit TTargetSearch(const TSearchCriteria& criteria);

    // The folders in the order written: pieces of Location split at ";", trimmed, each
    // made absolute ("~" is the home folder); a leading "<" or ">" decides on subfolders
    // for that folder alone. Folders are compared exactly; repeated ones are dropped. No
    // location at all gives none.
    const std::vector<TTargetFolder>& Folders() const { return folders_; }

    const TAttributeCriteria& Attribute() const { return attribute_; }
    const TDateTimeCriteria& TimeStamp() const { return timeStamp_; }
    const TSizeCriteria& Size() const { return size_; }
    const TContentCriteria& Content() const { return content_; }
    bool HasContentTest() const { return !content_.Phrase.isEmpty(); }

    // The attribute, size and date tests, in this order; the content test is the
    // scanner's. True with the entry's facts filled in when it passes.
    bool PassesFileTest(const FolderEntry& entry, TFileFacts& facts) const;
    // The same in two steps, for a caller that has the status from elsewhere (an open file).
    bool PassesAttributes(const FolderEntry& entry, TFileFacts& facts) const;
    bool PassesStatus(const EntryStatus& status, TFileFacts& facts) const;
    // Whether PassesStatus can fail (there are size or date bounds).
    bool HasStatusTest() const { return hasStatusTest_; }

private:
    std::vector<TTargetFolder> folders_;
    TAttributeCriteria attribute_;
    TDateTimeCriteria timeStamp_;
    TSizeCriteria size_;
    TContentCriteria content_;
    bool needWritable_ = false;
    bool hasStatusTest_ = false;
};
