// One folder's entries as the file tree lists them: what is listed, in which order, and
// which folders have anything inside.
#pragma once

#include "core/FolderWalker.h"

#include <QString>

#include <vector>

struct FileTreeEntry {
    // Whether expanding a folder shows anything; Unknown until looked at.
    enum class Children { Unknown, Some, None };

    QString name;
    QString path;   // the full path: the folder's path, "/", the name
    FolderEntry::Type type = FolderEntry::File;
    bool hidden = false;
    Children children = Children::None;

    // A folder, or a link to one: it can be expanded.
    bool isFolder() const { return type == FolderEntry::Folder || type == FolderEntry::LinkToFolder; }
};

struct FileTreeListing {
    bool ok = false;
    QString error;   // the system's reason when the folder could not be read
    std::vector<FileTreeEntry> entries;
};

// Folders before files; each group by name compared in upper case, and names equal in
// upper case by their exact text, so that the order never depends on the file system.
bool FileTreeBefore(const FileTreeEntry& a, const FileTreeEntry& b);

// Lists a folder for the tree: every folder (and link to one), and every other entry
// when showFiles, sorted by FileTreeBefore. For the folders among them it then looks
// whether each holds anything the tree would list, until budgetMs milliseconds are
// spent; the folders it did not reach stay Unknown. Runs on any thread.
FileTreeListing ListFileTreeFolder(const QString& folder, bool showFiles, int budgetMs = 200);
