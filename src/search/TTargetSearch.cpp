// The criteria of one find in files made ready to apply: its folders, masks and file test.
#include "search/TTargetSearch.h"

#include <QDir>

namespace {

// Splits a ";" list into trimmed pieces, dropping empty ones and exact repeats and keeping the
// first of each in the order written; for example " a; ;b;a" gives "a" and "b".
QStringList splitList(const QString& list)
{
    QStringList out;
    for (const QString& piece : list.split(u';')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty() && !out.contains(trimmed))
            out << trimmed;
    }
    return out;
}

// Only "~" alone or "~/…" is expanded, so "~user" stays a relative name. The result is resolved
// against the current folder, cleaned of "." and "..", and always ends in "/"; for example
// "~/src/../doc" with home "/home/u" gives "/home/u/doc/", and "/" stays "/".
QString absoluteFolder(QString path)
{
    if (path == u'~' || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    QString clean = QDir::cleanPath(QDir().absoluteFilePath(path));
    if (!clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

} // namespace

// HasContentTest reads content_, which the initializer list has already set before the body runs.
TTargetSearch::TTargetSearch(const TSearchCriteria& criteria)
    : attribute_(criteria.Attribute), timeStamp_(criteria.TimeStamp), size_(criteria.Size), content_(criteria.Content)
{
    // Folders never hold content.
    if (HasContentTest())
        attribute_.Attributes &= ~TFileAttributes(TFileAttribute::Directory);
    // Whether a file is read-only matters only when read-only files are to be left out or
    // the attributes must match exactly: the only test that costs a system call.
    needWritable_ = attribute_.ExactMatch || !attribute_.Attributes.testFlag(TFileAttribute::ReadOnly);
    const TDateTimeCriteria& t = timeStamp_;
    // Any nonzero size or date bound means PassesStatus can reject an entry.
    hasStatusTest_ = size_.Min > 0 || size_.Max > 0 || t.CreatedAfter != 0 || t.CreatedBefore != 0 || t.ModifiedAfter != 0
        || t.ModifiedBefore != 0 || t.AccessedAfter != 0 || t.AccessedBefore != 0;

    // Masks that differ only in case count as one, the first kept: "*.cpp;*.CPP" leaves "*.cpp".
    // An empty list becomes "*", so every name matches.
    QStringList masks;
    for (const QString& mask : splitList(criteria.Files.FileName))
        if (std::none_of(masks.begin(), masks.end(), [&](const QString& m) { return m.compare(mask, Qt::CaseInsensitive) == 0; }))
            masks << mask;
    if (masks.isEmpty())
        masks << QStringLiteral("*");

    for (QString piece : splitList(criteria.Files.Location)) {
        TTargetFolder folder;
        folder.Subfolders = criteria.Files.Subfolders;
        // "<" turns subfolders off and ">" turns them on for this folder only; a marker with
        // nothing after it adds no folder.
        if (piece.startsWith(u'<') || piece.startsWith(u'>')) {
            folder.Subfolders = piece.startsWith(u'>');
            piece = piece.mid(1).trimmed();
            if (piece.isEmpty())
                continue;
        }
        folder.Path = absoluteFolder(piece);
        // Repeats are found after the path is made absolute, so "src" and "./src/" give one
        // folder, and the first one's subfolder choice wins.
        if (std::any_of(folders_.begin(), folders_.end(), [&](const TTargetFolder& f) { return f.Path == folder.Path; }))
            continue;
        folder.MinLevel = criteria.Files.MinLevel;
        folder.MaxLevel = criteria.Files.MaxLevel;
        // Each folder gets its own FileMask objects, built from the masks in the order written.
        for (const QString& mask : masks)
            folder.Masks.emplace_back(mask);
        folders_.push_back(std::move(folder));
    }
}

// Resets facts first, so nothing is left over from an earlier entry; PassesStatus relies on the
// IsFolder set here.
bool TTargetSearch::PassesAttributes(const FolderEntry& entry, TFileFacts& facts) const
{
    facts = TFileFacts();
    facts.IsFolder = entry.type == FolderEntry::Folder || entry.type == FolderEntry::LinkToFolder;
    if (facts.IsFolder)
        facts.Attributes |= TFileAttribute::Directory;
    if (entry.type == FolderEntry::File)
        facts.Attributes |= TFileAttribute::Archive;
    if (entry.isHidden())
        facts.Attributes |= TFileAttribute::Hidden;
    // The write check runs only when its answer can change the result.
    if (needWritable_ && !IsWritableByUser(entry.path))
        facts.Attributes |= TFileAttribute::ReadOnly;
    const TFileAttributes wanted = attribute_.Attributes;
    // Without ExactMatch an entry fails if it has any attribute outside the wanted set. With the
    // default set (Archive, ReadOnly, Hidden, System) a hidden file, Archive|Hidden, passes, but a
    // folder fails because Directory is not in the set.
    return attribute_.ExactMatch ? facts.Attributes == wanted : !(facts.Attributes & ~wanted);
}

bool TTargetSearch::PassesStatus(const EntryStatus& status, TFileFacts& facts) const
{
    // A folder counts as 0 bytes, so any Min bound leaves folders out.
    facts.Size = facts.IsFolder ? 0 : status.size;
    facts.Modified = status.modified;
    if ((size_.Min > 0 && facts.Size < size_.Min) || (size_.Max > 0 && facts.Size > size_.Max))
        return false;
    const TDateTimeCriteria& t = timeStamp_;
    // With neither bound set, the time is not converted at all.
    auto within = [](qint64 time, TDateTime after, TDateTime before) {
        return (after == 0 && before == 0) || WithinDateBounds(FileTimeToDateTime(time), after, before);
    };
    // A negative creation time means there is none, and the status change time is tested instead.
    return within(status.created >= 0 ? status.created : status.changed, t.CreatedAfter, t.CreatedBefore)
        && within(status.modified, t.ModifiedAfter, t.ModifiedBefore)
        && within(status.accessed, t.AccessedAfter, t.AccessedBefore);
}

// The status is read only for entries whose attributes pass; if it cannot be read, the entry
// fails.
bool TTargetSearch::PassesFileTest(const FolderEntry& entry, TFileFacts& facts) const
{
    if (!PassesAttributes(entry, facts))
        return false;
    EntryStatus status;
    return ReadEntryStatus(entry.path, status) && PassesStatus(status, facts);
}
