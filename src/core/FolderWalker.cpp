/*
 * Lists folders with opendir and readdir and classifies each entry from its directory record,
 * asking the file system only for links, which are followed to their target, and for records of
 * unknown type. ListFolder collects every entry, while FolderHasEntry stops at the first accepted
 * one. FolderWalk::run walks depth first with its own stack of listed folders, each with a cursor
 * to its next entry, and uses ListFolder for every folder it enters. ReadEntryStatus and
 * IsWritableByUser answer single-path questions with statx and faccessat.
 */
#include "core/FolderWalker.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FolderEntry::Type typeOfTarget(int dirFd, const char* name)
{
    struct stat st {};
    // Flags 0 follow the link; a dangling link, a loop or a refused lookup all give Broken.
    if (::fstatat(dirFd, name, &st, 0) != 0)
        return FolderEntry::Broken;
    if (S_ISDIR(st.st_mode)) return FolderEntry::LinkToFolder;
    if (S_ISREG(st.st_mode)) return FolderEntry::File;
    return FolderEntry::Special;
}

FolderEntry::Type typeOf(int dirFd, const dirent* e)
{
    switch (e->d_type) {
    case DT_REG: return FolderEntry::File;
    case DT_DIR: return FolderEntry::Folder;
    case DT_LNK: return typeOfTarget(dirFd, e->d_name);
    case DT_UNKNOWN: break;
    default: return FolderEntry::Special;
    }
    // Some file systems do not fill in the type.
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW lets a link be seen as a link and then judged by its target, as for
    // DT_LNK, so only a real folder becomes Folder.
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FolderEntry::Broken;
    if (S_ISLNK(st.st_mode)) return typeOfTarget(dirFd, e->d_name);
    if (S_ISDIR(st.st_mode)) return FolderEntry::Folder;
    if (S_ISREG(st.st_mode)) return FolderEntry::File;
    return FolderEntry::Special;
}

} // namespace

bool ReadEntryStatus(const QString& path, EntryStatus& status)
{
    struct statx st {};
    // No AT_SYMLINK_NOFOLLOW here, so a link reports its target; AT_NO_AUTOMOUNT keeps the lookup
    // from mounting an automount point.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME, &st) != 0)
        return false;
    auto ms = [](const statx_timestamp& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000; };
    status.size = qint64(st.stx_size);
    status.mode = st.stx_mode;
    status.modified = ms(st.stx_mtime);
    status.accessed = ms(st.stx_atime);
    status.changed = ms(st.stx_ctime);
    // The birth time counts only when stx_mask says the file system filled it in.
    status.created = (st.stx_mask & STATX_BTIME) ? ms(st.stx_btime) : -1;
    return true;
}

bool IsWritableByUser(const QString& path)
{
    // AT_EACCESS checks with the effective user and group IDs; a read-only mount fails W_OK as
    // well.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries, QString* error)
{
    entries.clear();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int fd = ::dirfd(dir);
    // Avoids a doubled slash: the root "/" and "etc" give "/etc".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // readdir returns null both at the end and on an error, and only errno tells them apart; it is
    // cleared again after each entry because typeOf's fstatat may have set it.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(e->d_name);
        entry.path = prefix + entry.name;
        entry.type = typeOf(fd, e);
        entries.push_back(std::move(entry));
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    // Entries read before the error stay in entries even though false is returned.
    if (readError) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(readError));
        return false;
    }
    return true;
}

bool FolderHasEntry(const QString& folder, const std::function<bool(const FolderEntry&)>& accept)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened counts as holding no accepted entry.
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        // With no accept, any entry other than "." and ".." decides it, with no FolderEntry built
        // and no stat.
        if (!accept) {
            found = true;
            break;
        }
        FolderEntry entry;
        entry.name = QFile::decodeName(e->d_name);
        entry.path = prefix + entry.name;
        entry.type = typeOf(fd, e);
        if (accept(entry)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool FolderWalk::run(const QString& root) const
{
    // One listed folder on the stack, with the index of its next entry to visit.
    struct Level {
        std::vector<FolderEntry> entries;
        size_t next = 0;
    };
    std::vector<Level> stack;

    // Lists a folder and announces it; false when the walk must stop.
    auto enter = [&](const QString& folder, int depth) {
        Level level;
        QString reason;
        // A listing failure is reported and gives true, so the walk goes on; a Skip announces the
        // folder without pushing it, so none of its entries are visited.
        if (!ListFolder(folder, level.entries, &reason)) {
            if (onError) onError(folder, reason);
            return true;
        }
        const WalkAction action = onFolder ? onFolder(folder, depth, level.entries) : WalkAction::Continue;
        if (action == WalkAction::Stop) return false;
        if (action == WalkAction::Continue) stack.push_back(std::move(level));
        return true;
    };

    if (!enter(root, 0))
        return false;
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        // An entry of the root is at depth 0 and an entry of its subfolders at depth 1. Since a
        // folder is entered only while depth < maxDepth, maxDepth 0 visits the root's entries
        // alone and maxDepth 1 goes one level deeper.
        const int depth = int(stack.size()) - 1;
        const FolderEntry entry = top.entries[top.next++];   // a copy: enter() may grow the stack
        const WalkAction action = onEntry ? onEntry(entry, depth) : WalkAction::Continue;
        if (action == WalkAction::Stop)
            return false;
        // Only Folder entries are entered, so a LinkToFolder is reported and never followed, and a
        // Skip from onEntry keeps a folder closed.
        if (entry.type == FolderEntry::Folder && action == WalkAction::Continue &&
            (maxDepth < 0 || depth < maxDepth))
            if (!enter(entry.path, depth + 1))
                return false;
    }
    return true;
}
