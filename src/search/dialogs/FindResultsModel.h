// The results of a find in files as a tree: each file found, then its matching lines.
#pragma once

#include "search/TFindFile.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <vector>

// Columns "Name", "Location", "Size" and "Modified" for files; a line row shows
// "number: text" in its first column (the view spans it over the others).
//
// Files arrive one by one while a search runs; they wait in a batch that flush() inserts
// at once, so that a fast search costs the view one insertion per batch, not per file.
// Sorting orders the files (names and folders by their text without case, sizes by
// bytes, times by time), a file's lines always stay in line order.
class FindResultsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn, LocationColumn, SizeColumn, ModifiedColumn, ColumnCount };

    explicit FindResultsModel(QObject* parent = nullptr);

    void append(TFoundFile file);
    void flush();
    void clear();
    int fileCount() const { return int(files_.size() + pending_.size()); }

    // The file of a file row or of a line row; nullptr for an invalid index.
    const TFoundFile* fileAt(const QModelIndex& index) const;
    // The line of a line row; nullptr for a file row.
    const TFoundLine* lineAt(const QModelIndex& index) const;
    bool isLineRow(const QModelIndex& index) const { return index.isValid() && index.internalId() != 0; }

    // "1KB" for 1 to 1024 bytes, "0KB" for nothing: kilobytes rounded up.
    static QString sizeText(qint64 bytes);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QIcon iconFor(const TFoundFile& file) const;

    // A line row's internal id is its file's row + 1; a file row's is 0.
    std::vector<TFoundFile> files_;
    std::vector<TFoundFile> pending_;
    mutable QHash<QString, QIcon> icons_;   // by suffix
};
