/*
 * Turns one folder read by ListFolder into the tree's sorted entries, then probes folders for
 * contents under a time budget. Entries are filtered by showFiles and sorted through an index
 * array using precomputed upper-case keys, in the same order FileTreeBefore gives, then moved into
 * the result in that order. The probe marks each reached folder Some or None; folders it did not
 * reach keep Unknown.
 */
#include "sidepanel/FileTreeListing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <numeric>

bool FileTreeBefore(const FileTreeEntry& a, const FileTreeEntry& b)
{
    // Folders come first whatever their names: a folder "z" sorts before a file "a".
    if (a.isFolder() != b.isFolder())
        return a.isFolder();
    const int byUpper = a.name.toUpper().compare(b.name.toUpper());
    // Names equal in upper case fall back to an exact comparison of UTF-16 code units, so "ABC"
    // sorts before "abc" because 'A' (65) is below 'a' (97).
    return byUpper != 0 ? byUpper < 0 : a.name < b.name;
}

FileTreeListing ListFileTreeFolder(const QString& folder, bool showFiles, int budgetMs)
{
    FileTreeListing listing;
    std::vector<FolderEntry> found;
    listing.ok = ListFolder(folder, found, &listing.error);
    // On failure the listing carries ok false, ListFolder's error text and no entries.
    if (!listing.ok)
        return listing;

    std::vector<FileTreeEntry> entries;
    entries.reserve(found.size());
    for (FolderEntry& e : found) {
        FileTreeEntry entry;
        entry.hidden = e.isHidden();
        entry.name = std::move(e.name);
        entry.path = std::move(e.path);
        entry.type = e.type;
        // With showFiles off only folders and links to folders are kept. Folders start Unknown,
        // while every other entry starts None because it can never be expanded.
        if (!showFiles && !entry.isFolder())
            continue;
        entry.children = entry.isFolder() ? FileTreeEntry::Children::Unknown : FileTreeEntry::Children::None;
        entries.push_back(std::move(entry));
    }

    // Sorting a large folder compares each name many times: upper-case them once.
    std::vector<QString> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) keys[i] = entries[i].name.toUpper();
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indices rather than entries keeps each keys[i] paired with entries[i]; the
    // comparison repeats FileTreeBefore using the cached upper-case keys.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const FileTreeEntry& x = entries[a];
        const FileTreeEntry& y = entries[b];
        if (x.isFolder() != y.isFolder())
            return x.isFolder();
        const int byUpper = keys[a].compare(keys[b]);
        return byUpper != 0 ? byUpper < 0 : x.name < y.name;
    });
    listing.entries.reserve(entries.size());
    for (size_t i : order) listing.entries.push_back(std::move(entries[i]));

    // This test matches FileTreeEntry::isFolder plus showFiles, so a folder counts as having
    // contents only if it holds something the tree would list.
    const auto listed = [showFiles](const FolderEntry& e) {
        return showFiles || e.type == FolderEntry::Folder || e.type == FolderEntry::LinkToFolder;
    };
    QElapsedTimer clock;
    clock.start();
    for (FileTreeEntry& entry : listing.entries) {
        // The clock is checked before each folder, not during a probe, so a single slow
        // FolderHasEntry call can overrun the budget. With 200 ms, if 210 ms have passed after the
        // fiftieth folder, every later folder stays Unknown.
        if (!entry.isFolder() || clock.elapsed() > budgetMs)
            continue;
        entry.children = FolderHasEntry(entry.path, listed) ? FileTreeEntry::Children::Some
                                                            : FileTreeEntry::Children::None;
    }
    return listing;
}
