/*
 * Holds the tree as Node objects owned through unique_ptr under an invisible top node, and every
 * model index carries its Node pointer. fetchMore marks a folder Loading and lists it on a
 * thread-pool worker. The worker posts the listing back through the shared Channel; deliver stores
 * it as pending, and insertPending adds it to the views in chunks over successive event-loop turns
 * until the folder is Loaded. generation_ changes on each Refresh, which destroys the nodes; every
 * queued step carries the generation it began under and does nothing once that generation is
 * stale.
 */
#include "sidepanel/FileTreeModel.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

struct FileTreeModel::Node {
    enum class Load { NotLoaded, Loading, Loaded };

    Node* parent = nullptr;
    // Always equals the node's position in parent->kids; indexOf builds indexes from it, and kids
    // are only ever appended.
    int row = 0;
    QString text;
    QString path;
    Kind kind = Kind::Folder;
    bool hidden = false;
    FileTreeEntry::Children children = FileTreeEntry::Children::Unknown;
    Load load = Load::NotLoaded;
    std::vector<std::unique_ptr<Node>> kids;
    // Rows listed but not yet handed to the views.
    std::vector<FileTreeEntry> pending;
    // The first pending entry not yet turned into a child node.
    size_t pendingNext = 0;
};

// How a worker reaches the model: the model clears the pointer when it dies, under the
// lock the worker holds while posting, so nothing is ever posted to a dead model.
struct FileTreeModel::Channel {
    QMutex mutex;
    FileTreeModel* model = nullptr;
};

FileTreeModel::FileTreeModel(QObject* parent)
    : QAbstractItemModel(parent), top_(std::make_unique<Node>()), channel_(std::make_shared<Channel>())
{
    channel_->model = this;
    // top_ keeps the default Kind::Folder, so marking it Loaded is what makes canFetchMore false
    // and keeps fetchMore from ever reading the invisible top.
    top_->load = Node::Load::Loaded;
}

FileTreeModel::~FileTreeModel()
{
    // Cleared under the lock: a worker that has not yet posted finds null and posts nothing. A
    // call posted earlier used this model as its context object, and Qt drops such queued calls
    // once the object is destroyed.
    QMutexLocker lock(&channel_->mutex);
    channel_->model = nullptr;
}

std::vector<FileTreeModel::Place> FileTreeModel::SystemPlaces()
{
    // "/" is always first; home is added second only when it is not "/" itself.
    std::vector<Place> places{{QStringLiteral("File System (/)"), QStringLiteral("/")}};
    const QString home = QDir::homePath();
    if (home != QLatin1String("/"))
        places.push_back({QStringLiteral("Home (%1)").arg(home), home});
    std::vector<Place> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Volumes at "/" or at home are skipped because they are already listed, as are invalid or
        // not-ready ones.
        if (!volume.isValid() || !volume.isReady() || root == QLatin1String("/") || root == home)
            continue;
        // An unnamed volume is labelled by the last part of its root, so "/media/usb" becomes "usb
        // (/media/usb)".
        const QString name = volume.name().isEmpty() ? QFileInfo(root).fileName() : volume.name();
        volumes.push_back({QStringLiteral("%1 (%2)").arg(name, root), root});
    }
    // std::unique removes only neighbouring duplicates, so the sort by path must come first;
    // together they drop volumes that share a mount root.
    std::sort(volumes.begin(), volumes.end(), [](const Place& a, const Place& b) { return a.path < b.path; });
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const Place& a, const Place& b) { return a.path == b.path; }),
                  volumes.end());
    places.insert(places.end(), volumes.begin(), volumes.end());
    return places;
}

void FileTreeModel::Refresh(const QString& rootText, const std::vector<Place>& places)
{
    beginResetModel();
    // Bumped inside the reset, so any folder listing still in flight for the old nodes is ignored
    // by deliver and insertPending.
    ++generation_;
    top_->kids.clear();
    auto root = std::make_unique<Node>();
    root->parent = top_.get();
    root->text = rootText;
    root->kind = Kind::Root;
    root->load = Node::Load::Loaded;
    for (const Place& place : places) {
        auto node = std::make_unique<Node>();
        node->parent = root.get();
        // Places take rows in the order given and stay NotLoaded with children Unknown, so they
        // show an arrow and are read on first expansion.
        node->row = int(root->kids.size());
        node->text = place.text;
        node->path = place.path;
        node->kind = Kind::Place;
        root->kids.push_back(std::move(node));
    }
    root->children = root->kids.empty() ? FileTreeEntry::Children::None : FileTreeEntry::Children::Some;
    top_->kids.push_back(std::move(root));
    endResetModel();
}

// ---- items ----------------------------------------------------------------------------------------

FileTreeModel::Node* FileTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for top_, whose only child is the root.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : top_.get();
}

QModelIndex FileTreeModel::indexOf(Node* node) const
{
    // Maps top_ back to the invalid index, which is what parent() returns for the root.
    return node == top_.get() ? QModelIndex() : createIndex(node->row, 0, node);
}

QModelIndex FileTreeModel::rootItem() const
{
    // Invalid until the first Refresh, because top_ has no children before then.
    return index(0, 0);
}

QString FileTreeModel::pathOf(const QModelIndex& index) const
{
    return nodeOf(index)->path;
}

FileTreeModel::Kind FileTreeModel::kindOf(const QModelIndex& index) const
{
    return nodeOf(index)->kind;
}

bool FileTreeModel::isLoading(const QModelIndex& index) const
{
    return nodeOf(index)->load == Node::Load::Loading;
}

QModelIndex FileTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // Only column 0 exists; any other column, or a row out of range, gives an invalid index.
    if (column != 0 || row < 0 || row >= int(node->kids.size()))
        return {};
    return createIndex(row, 0, node->kids[size_t(row)].get());
}

QModelIndex FileTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return indexOf(nodeOf(index)->parent);
}

int FileTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->kids.size());
}

int FileTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FileTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole: return node->text;
    case Qt::ToolTipRole:
    // The tooltip shows the same full path as PathRole.
    case PathRole: return node->path;
    case KindRole: return int(node->kind);
    case HiddenRole: return node->hidden;
    default: return {};
    }
}

Qt::ItemFlags FileTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool FileTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // A node that has children says so. A node that has been read says no when it has none. An
    // unread node goes by its probe, so Unknown still shows an arrow until the node is read.
    if (!node->kids.empty())
        return true;
    if (node->load == Node::Load::Loaded)
        return false;
    return node->children != FileTreeEntry::Children::None;
}

bool FileTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // Only places and folders that are still NotLoaded are fetched, so each folder is read once
    // until the next Refresh.
    return (node->kind == Kind::Place || node->kind == Kind::Folder) && node->load == Node::Load::NotLoaded;
}

// ---- reading folders -----------------------------------------------------------------------------

void FileTreeModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    Node* node = nodeOf(parent);
    // Set before the worker starts, so a second fetchMore for the same node is refused by
    // canFetchMore.
    node->load = Node::Load::Loading;
    // Everything the worker needs is copied here on the model's thread. The node pointer travels
    // with the listing but is only dereferenced in deliver, after the generation check.
    const quint64 generation = generation_;
    const QString path = node->path;
    const bool showFiles = showFiles_;
    std::shared_ptr<Channel> channel = channel_;
    QThreadPool::globalInstance()->start([channel, generation, node, path, showFiles] {
        auto listing = std::make_shared<FileTreeListing>(ListFileTreeFolder(path, showFiles));
        // The lock is held while posting, matching the destructor, so the model pointer read here
        // cannot be cleared halfway through.
        QMutexLocker lock(&channel->mutex);
        if (FileTreeModel* model = channel->model)
            QMetaObject::invokeMethod(
                model, [model, generation, node, listing] { model->deliver(generation, node, std::move(*listing)); },
                Qt::QueuedConnection);
    });
}

void FileTreeModel::deliver(quint64 generation, Node* node, FileTreeListing listing)
{
    // A node of an older tree may be gone: its generation says so before it is touched.
    if (generation != generation_)
        return;
    // A folder that could not be read delivers no entries, so it becomes Loaded and empty, and
    // onFolderLoaded still fires.
    node->pending = std::move(listing.entries);
    node->pendingNext = 0;
    insertPending(generation, node);
}

void FileTreeModel::insertPending(quint64 generation, Node* node)
{
    if (generation != generation_)
        return;
    const size_t first = node->pendingNext;
    // With 12,000 entries and chunks of 5000, rows 0–4999 are inserted on this turn, 5000–9999 on
    // the next and 10000–11999 on the third, after which the folder is Loaded.
    const size_t last = qMin(node->pending.size(), first + size_t(insertChunk_));
    if (last > first) {
        beginInsertRows(indexOf(node), int(first), int(last - 1));
        for (size_t i = first; i < last; ++i) {
            FileTreeEntry& entry = node->pending[i];
            auto child = std::make_unique<Node>();
            child->parent = node;
            // Child rows match their positions because a folder has no children before its first
            // delivery.
            child->row = int(i);
            child->text = std::move(entry.name);
            child->path = std::move(entry.path);
            child->hidden = entry.hidden;
            child->children = entry.children;
            child->kind = entry.isFolder() ? Kind::Folder
                        : entry.type == FolderEntry::Special ? Kind::Special
                                                               : Kind::File;
            // Files and special entries are Loaded at once, so they never fetch and hasChildren
            // reports false for them.
            if (child->kind != Kind::Folder)
                child->load = Node::Load::Loaded;
            node->kids.push_back(std::move(child));
        }
        node->pendingNext = last;
        endInsertRows();
    }
    if (last < node->pending.size()) {
        // The rest is scheduled for the next event-loop turn with this model as context; the
        // generation check at the top drops it if a Refresh came in between.
        QTimer::singleShot(0, this, [this, generation, node] { insertPending(generation, node); });
        return;
    }
    // Releases the moved-from entries once every row has been inserted.
    node->pending.clear();
    node->pending.shrink_to_fit();
    node->load = Node::Load::Loaded;
    const QModelIndex index = indexOf(node);
    if (node->kids.empty()) {
        // Views keep whether an item has children; an empty folder must lose its arrow.
        node->children = FileTreeEntry::Children::None;
        emit layoutAboutToBeChanged({QPersistentModelIndex(index)});
        emit layoutChanged({QPersistentModelIndex(index)});
    } else {
        node->children = FileTreeEntry::Children::Some;
    }
    // Fires for empty and non-empty folders alike, with the folder's index.
    if (onFolderLoaded)
        onFolderLoaded(index);
}
