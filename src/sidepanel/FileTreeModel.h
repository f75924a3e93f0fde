// The file tree's items: the computer, its places, and folders read when first opened.
#pragma once

#include "sidepanel/FileTreeListing.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

// One visible root (the computer) holding the places (the root folder, the home folder,
// the mounted volumes). A folder is read the first time it is expanded (fetchMore) and
// never again until Refresh: the listing and sorting run on a worker thread and the rows
// arrive in chunks, so a folder of 100,000 entries never stalls the window. Each item
// keeps its full path; paths are compared exactly.
//
// The core builds without moc: the one notice of its own is a callback.
class FileTreeModel : public QAbstractItemModel {
public:
    enum Role { PathRole = Qt::UserRole + 1, KindRole, HiddenRole };
    enum class Kind { Root, Place, Folder, File, Special };
    struct Place {
        QString text;
        QString path;
    };

    explicit FileTreeModel(QObject* parent = nullptr);
    ~FileTreeModel() override;

    // Files are listed besides folders (the default); applies to folders read afterwards.
    bool ShowFiles() const { return showFiles_; }
    void SetShowFiles(bool show) { showFiles_ = show; }
    // Rows added to the view per turn of the event loop.
    void setInsertChunk(int rows) { insertChunk_ = qMax(rows, 1); }

    // Clears the tree; adds the root, with rootText, and one item per place. Folders
    // still being read for the old tree are dropped when they arrive.
    void Refresh(const QString& rootText, const std::vector<Place>& places);
    // "/", the home folder, then every other mounted volume by its path.
    static std::vector<Place> SystemPlaces();

    QModelIndex rootItem() const;
    QString pathOf(const QModelIndex& index) const;
    Kind kindOf(const QModelIndex& index) const;
    // Between fetchMore and the last of its rows.
    bool isLoading(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Called when a folder's rows have all arrived (none when it could not be read).
    std::function<void(const QModelIndex& folder)> onFolderLoaded;

private:
    struct Node;
    struct Channel;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(Node* node) const;
    void deliver(quint64 generation, Node* node, FileTreeListing listing);
    void insertPending(quint64 generation, Node* node);

    std::unique_ptr<Node> top_;   // the invisible parent of the root
    std::shared_ptr<Channel> channel_;
    quint64 generation_ = 0;
    bool showFiles_ = true;
    int insertChunk_ = 5000;
};
