/*
 * Builds a folder listing by running a FolderWalk whose two callbacks append CR LF-ended lines to
 * one shared byte array: the folder callback writes the tree's folder lines and the entry callback
 * writes the file lines.
 */
#include "documents/FileListing.h"

#include "core/FolderWalker.h"
#include "core/SharedHelpers.h"

#include <QFile>

QByteArray BuildFileList(const QString& folder, bool tree)
{
    QByteArray out;
    // Two blanks per level, so a file at depth 2 is indented by four.
    auto indent = [](int depth) { return QByteArray(2 * depth, ' '); };
    FolderWalk walk;
    walk.onFolder = [&](const QString& path, int depth, const std::vector<FolderEntry>& entries) {
        // Skipping an empty folder here, before its own line is written, is what leaves an empty
        // folder out of the tree entirely.
        if (entries.empty())
            return WalkAction::Skip;
        if (tree)
            out += indent(depth) + QFile::encodeName(IncludeTrailingSlash(path)) + "\r\n";
        return WalkAction::Continue;
    };
    walk.onEntry = [&](const FolderEntry& e, int depth) {
        if (e.type == FolderEntry::Folder)
            return e.name.contains(u'.') ? WalkAction::Skip : WalkAction::Continue;
        // Tree mode shows the bare name under its folder line, and list mode shows the full path;
        // encodeName turns either into the file system's byte encoding.
        out += tree ? indent(depth) + QFile::encodeName(e.name) : QFile::encodeName(e.path);
        out += "\r\n";
        return WalkAction::Continue;
    };
    walk.run(IncludeTrailingSlash(folder));
    return out;
}
