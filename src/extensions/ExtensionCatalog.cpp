/*
 * Lists the extension files of one kind from the program folder and then the user folder, merging
 * each user file over a program file of the same name, and gives every file in a list a unique
 * command name. Listing and naming are separate steps: ListExtensionFiles leaves commandName
 * empty, and AssignCommandNames fills it for a whole list that may mix kinds.
 */
#include "extensions/ExtensionCatalog.h"

#include "core/FolderWalker.h"
#include "core/SettingsStore.h"

#include <QSet>

#include <algorithm>

ExtensionFolders ExtensionFolders::standard()
{
    return {ProgramFolder() + QStringLiteral("extensions"), SettingsFolder() + QStringLiteral("/extensions")};
}

QString ExtensionFolders::programFolder(ExtensionKind kind) const
{
    return program + u'/' + ExtensionKindOf(kind).category;
}

QString ExtensionFolders::userFolder(ExtensionKind kind) const
{
    return user + u'/' + ExtensionKindOf(kind).category;
}

namespace {

void listFolder(const QString& folder, ExtensionKind kind, bool user, QList<ExtensionFile>& out)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return;
    const QString& mask = ExtensionKindOf(kind).mask;
    for (const FolderEntry& entry : entries) {
        if (entry.type != FolderEntry::File || entry.isHidden() || !MatchesExtensionMask(entry.name, mask))
            continue;
        if (user) {
            // Only a program entry not yet taken over can match, so a user file replaces at most
            // one entry, and one without a match is appended after the program entries.
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const ExtensionFile& f) { return !f.userFile && f.fileName == entry.name; });
            if (same != out.end()) {
                same->path = entry.path;
                same->userFile = true;
                continue;
            }
        }
        out.append({kind, entry.name, entry.path, user, QString()});
    }
}

} // namespace

QList<ExtensionFile> ListExtensionFiles(const ExtensionFolders& folders, ExtensionKind kind)
{
    QList<ExtensionFile> files;
    listFolder(folders.programFolder(kind), kind, false, files);
    listFolder(folders.userFolder(kind), kind, true, files);
    return files;
}

void AssignCommandNames(QList<ExtensionFile>& files)
{
    QList<qsizetype> order(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) order[i] = i;
    // Sorting a list of indices leaves the files in their listed order while the names are handed
    // out by kind, then file name.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const ExtensionFile& x = files[a];
        const ExtensionFile& y = files[b];
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.fileName < y.fileName;
    });
    QSet<QString> taken;
    for (qsizetype i : order) {
        const QString base = ExtCommandName(files[i].fileName);
        QString name = base;
        // The suffix counts up until the case-folded name is free, e.g. base "Tool" with "tool"
        // and "Tool_2" already taken gives "Tool_3".
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = base + u'_' + QString::number(n);
        taken.insert(name.toCaseFolded());
        files[i].commandName = name;
    }
}
