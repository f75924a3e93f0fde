// The results of a find in files as a tree: each file found, then its matching lines.
#include "search/dialogs/FindResultsModel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

FindResultsModel::FindResultsModel(QObject* parent) : QAbstractItemModel(parent) {}

// Rounds up to whole kilobytes: 1025 bytes gives (1025 + 1023) / 1024 = 2, so "2KB".
QString FindResultsModel::sizeText(qint64 bytes)
{
    return QString::number((bytes + 1023) / 1024) + QStringLiteral("KB");
}

// Views do not see the file until flush(); fileCount() already counts it.
void FindResultsModel::append(TFoundFile file)
{
    pending_.push_back(std::move(file));
}

// The batch goes after the existing rows: with 5 files and 3 waiting, rows 5 to 7 are announced
// and then filled.
void FindResultsModel::flush()
{
    if (pending_.empty())
        return;
    const int first = int(files_.size());
    beginInsertRows({}, first, first + int(pending_.size()) - 1);
    std::move(pending_.begin(), pending_.end(), std::back_inserter(files_));
    pending_.clear();
    endInsertRows();
}

// A batch still waiting is dropped along with the shown files.
void FindResultsModel::clear()
{
    beginResetModel();
    files_.clear();
    pending_.clear();
    endResetModel();
}

// A line row's internal id minus 1 is its file's row; a file row uses its own row. For example, a
// line row with id 3 belongs to file row 2. Rows out of range give nullptr.
const TFoundFile* FindResultsModel::fileAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const size_t row = index.internalId() ? size_t(index.internalId() - 1) : size_t(index.row());
    return row < files_.size() ? &files_[row] : nullptr;
}

const TFoundLine* FindResultsModel::lineAt(const QModelIndex& index) const
{
    if (!isLineRow(index))
        return nullptr;
    const TFoundFile* file = fileAt(index);
    return file && size_t(index.row()) < file->Lines.size() ? &file->Lines[size_t(index.row())] : nullptr;
}

// File rows get internal id 0. Line rows get their file's row + 1, so 0 always means a file row.
// Line rows take no children.
QModelIndex FindResultsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return size_t(row) < files_.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || size_t(parent.row()) >= files_.size() || size_t(row) >= files_[size_t(parent.row())].Lines.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

// File rows have no parent. A line row's parent is its file row in column 0.
QModelIndex FindResultsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

// Only column 0 of a file row has children, one per kept line.
int FindResultsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(files_.size());
    if (parent.internalId() != 0 || parent.column() != 0 || size_t(parent.row()) >= files_.size())
        return 0;
    return int(files_[size_t(parent.row())].Lines.size());
}

int FindResultsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Icons are cached by lower-case suffix, so "a.TXT" and "b.txt" share one entry, and all names
// without a suffix share the empty key. The icon comes from the theme's name for the type, else
// its generic name, else the plain file icon.
QIcon FindResultsModel::iconFor(const TFoundFile& file) const
{
    static QFileIconProvider provider;
    if (file.Facts.IsFolder)
        return provider.icon(QFileIconProvider::Folder);
    const QString suffix = QFileInfo(file.Name).suffix().toLower();
    auto it = icons_.find(suffix);
    if (it == icons_.end()) {
        // By the name alone: asking the file system for every row would be slow.
        static QMimeDatabase mimes;
        const QMimeType type = mimes.mimeTypeForFile(file.Name, QMimeDatabase::MatchExtension);
        it = icons_.insert(suffix, QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(),
                                                                                      provider.icon(QFileIconProvider::File))));
    }
    return *it;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const
{
    const TFoundFile* file = fileAt(index);
    if (!file)
        return {};
    // A line row has text only in the Name column, with no icon and no alignment.
    if (const TFoundLine* line = lineAt(index)) {
        if (index.column() != NameColumn)
            return {};
        if (role == Qt::DisplayRole) {
            QString text = QString::fromUtf8(line->Text);
            text.replace(u'\t', u' ');
            return QStringLiteral("%1: %2%3").arg(line->Line).arg(line->TextStart > 0 ? QStringLiteral("…") : QString(), text);
        }
        if (role == Qt::ToolTipRole)
            return QStringLiteral("%1%2, line %3").arg(file->Folder, file->Name).arg(line->Line);
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NameColumn: {
            // When more lines matched than were kept, the count is added, for example "a.cpp (120
            // lines, 100 shown)".
            if (file->MatchingLines > qint64(file->Lines.size()))
                return QStringLiteral("%1 (%2 lines, %3 shown)").arg(file->Name).arg(file->MatchingLines).arg(file->Lines.size());
            return file->Name;
        }
        case LocationColumn: return file->Folder;
        case SizeColumn: return file->Facts.IsFolder ? QStringLiteral("Folder") : sizeText(file->Facts.Size);
        case ModifiedColumn:
            // The UTC milliseconds are shown in local time, in the locale's short form.
            return QLocale().toString(QDateTime::fromMSecsSinceEpoch(file->Facts.Modified), QLocale::ShortFormat);
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return iconFor(*file);
    if (role == Qt::ToolTipRole)
        return file->Path();
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return QStringLiteral("Name");
    case LocationColumn: return QStringLiteral("Location");
    case SizeColumn: return QStringLiteral("Size");
    case ModifiedColumn: return QStringLiteral("Modified");
    default: return {};
    }
}

// Flushes first, so waiting files are sorted too and rows stay in step with files_.
void FindResultsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;   // no sort column: the order of the search stays
    flush();
    // In ascending size order folders come first; in descending order they come last, because the
    // comparison is swapped, not inverted.
    auto less = [column](const TFoundFile& a, const TFoundFile& b) {
        switch (column) {
        case SizeColumn:
            // Folders before files, as they show no size.
            if (a.Facts.IsFolder != b.Facts.IsFolder)
                return a.Facts.IsFolder;
            return a.Facts.Size < b.Facts.Size;
        case ModifiedColumn: return a.Facts.Modified < b.Facts.Modified;
        case LocationColumn: return a.Folder.compare(b.Folder, Qt::CaseInsensitive) < 0;
        default: return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
        }
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Where each file goes, to move the persistent indexes (the selection) along.
    std::vector<size_t> byRank(files_.size());
    for (size_t i = 0; i < byRank.size(); ++i)
        byRank[i] = i;
    // Sorting a list of row numbers with a stable sort keeps files with equal keys in search
    // order, in both directions.
    std::stable_sort(byRank.begin(), byRank.end(), [&](size_t a, size_t b) {
        return order == Qt::AscendingOrder ? less(files_[a], files_[b]) : less(files_[b], files_[a]);
    });
    std::vector<int> newRow(files_.size());
    std::vector<TFoundFile> sorted;
    sorted.reserve(files_.size());
    for (size_t i = 0; i < byRank.size(); ++i) {
        // newRow maps each old file row to its new row.
        newRow[byRank[i]] = int(i);
        sorted.push_back(std::move(files_[byRank[i]]));
    }
    files_ = std::move(sorted);
    QModelIndexList after;
    // File rows move to their file's new row. Line rows keep their row but take the new parent id:
    // a line under a file moved from row 0 to row 2 gets id 3.
    for (const QModelIndex& old : before) {
        if (old.internalId() == 0)
            after << createIndex(newRow[size_t(old.row())], old.column(), quintptr(0));
        else
            after << createIndex(old.row(), old.column(), quintptr(newRow[size_t(old.internalId() - 1)] + 1));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
