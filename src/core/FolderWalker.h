// Listing folders and walking folder trees without following links to folders.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// One entry of a folder, as the folder listing gave it.
struct FolderEntry {
    enum Type {
        File,            // a regular file, or a link to one
        Folder,          // a real folder (never a link)
        LinkToFolder,    // a symbolic link naming a folder: listed, never entered
        Special,         // a FIFO, device or socket (or a link to one)
        Broken,          // a dangling link, or an entry that vanished while listed
    };
    QString name;
    QString path;        // the folder's path, "/", then the name
    Type type = File;

    bool isHidden() const { return name.startsWith(u'.'); }
};

// What the file system says about an entry (its target, for a link): sizes are 64-bit,
// times are milliseconds since the epoch (UTC).
struct EntryStatus {
    qint64 size = 0;
    qint64 modified = 0;
    qint64 accessed = 0;
    qint64 changed = 0;      // the status change
    qint64 created = -1;     // the birth time; -1 where the file system keeps none
    unsigned mode = 0;       // type and permission bits
};

// False when the entry cannot be looked at (it vanished, or a link dangles).
bool ReadEntryStatus(const QString& path, EntryStatus& status);
// Whether the user may write to the entry (permissions, access lists and read-only mounts
// all count).
bool IsWritableByUser(const QString& path);

// The entries of one folder without "." and "..", in the order the file system returns
// them. False, with the system's reason in error, when the folder cannot be read.
bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries, QString* error = nullptr);

// Whether the folder holds an entry that accept takes (any entry when accept is empty),
// reading no further than the first such entry; false when it cannot be read.
bool FolderHasEntry(const QString& folder, const std::function<bool(const FolderEntry&)>& accept = {});

enum class WalkAction { Continue, Skip, Stop };

// Walks a folder tree depth first, each folder's entries in the file system's order, a
// folder's own entries visited right after the entry that names it. Links to folders are
// reported but never entered, so a link back to a parent cannot loop; the depth is
// bounded only by the tree itself (the walk keeps its own stack, not the call stack).
struct FolderWalk {
    // Called once per folder that could be read, before its entries, with depth 0 for
    // the root. Returning Skip leaves out its entries; Stop ends the walk.
    std::function<WalkAction(const QString& folder, int depth, const std::vector<FolderEntry>& entries)> onFolder;
    // Called for each entry; for a Folder entry, Skip means do not enter it.
    std::function<WalkAction(const FolderEntry& entry, int depth)> onEntry;
    // A folder that could not be read (the root included); the walk goes on.
    std::function<void(const QString& folder, const QString& reason)> onError;
    // Folders deeper than this below the root are not entered; negative: no limit.
    int maxDepth = -1;

    // False when a callback stopped the walk.
    bool run(const QString& root) const;
};
