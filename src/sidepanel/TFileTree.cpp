/*
 * A tree view over a FileTreeItemModel it owns. It keeps SelectedPath and SelectedFile in step
 * with the current item through track, and emits openFile on a double click or on Enter over a
 * file. track asks the file system what each path currently is through KindOfFile, rather than
 * going by the item's kind in the model; openSelected repeats that check just before emitting.
 */
#include "sidepanel/TFileTree.h"

#include "core/FileAccess.h"
#include "sidepanel/FileTreeItemModel.h"

#include <QFileInfo>
#include <QKeyEvent>

TFileTree::TFileTree(QWidget* parent) : QTreeView(parent), model_(new FileTreeItemModel(this))
{
    setObjectName(QStringLiteral("FileTree"));
    // The model is parented to this view, so it is deleted along with the view.
    setModel(model_);
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setIndentation(19);
    // Hides the branch arrow at the top level, where only the root sits; Refresh keeps the root
    // expanded.
    setRootIsDecorated(false);
    // Every row is one line high: the view then lays out a huge folder without measuring it.
    setUniformRowHeights(true);
    // The selection stays visible while the tree does not have the focus.
    QPalette p = palette();
    // Copying the active highlight brushes into the inactive group makes a selected row look the
    // same whether or not the tree has the focus.
    p.setBrush(QPalette::Inactive, QPalette::Highlight, p.brush(QPalette::Active, QPalette::Highlight));
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText, p.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    connect(this, &QTreeView::doubleClicked, this, &TFileTree::openSelected);
}

FileTreeModel& TFileTree::fileModel()
{
    return *model_;
}

bool TFileTree::ShowFiles() const
{
    return model_->ShowFiles();
}

void TFileTree::SetShowFiles(bool show)
{
    model_->SetShowFiles(show);
}

void TFileTree::Refresh()
{
    Refresh(FileTreeModel::SystemPlaces());
}

void TFileTree::Refresh(const std::vector<FileTreeModel::Place>& places)
{
    model_->Refresh(QString::fromLatin1(RootText), places);
    // The root is already Loaded, so expanding it reads nothing; the places underneath are read
    // only when each of them is expanded.
    expand(model_->rootItem());
    // The old items are gone, so the selection derived from them is cleared.
    selectedPath_.clear();
    selectedFile_.clear();
}

void TFileTree::track(const QModelIndex& index)
{
    if (!index.isValid()) {
        selectedPath_.clear();
        selectedFile_.clear();
        return;
    }
    // The root has no path, so it gets the fixed "Drives" path and no file.
    if (model_->kindOf(index) == FileTreeModel::Kind::Root) {
        selectedPath_ = QStringLiteral("Drives");
        selectedFile_.clear();
        return;
    }
    const QString path = model_->pathOf(index);
    // The case depends on what the path is on disk now: an item whose file was deleted after
    // listing gives Missing and clears both values.
    switch (KindOfFile(path)) {
    case FileKind::Missing:
        selectedPath_.clear();
        selectedFile_.clear();
        break;
    case FileKind::Folder:
        selectedPath_ = path;
        selectedFile_.clear();
        break;
    default:
        // "/home/a/b.txt" gives "/home/a/"; "/x" gives "/", which already ends in a slash and is
        // kept as it is.
        selectedPath_ = QFileInfo(path).absolutePath();
        if (!selectedPath_.endsWith(u'/')) selectedPath_ += u'/';
        selectedFile_ = path;
        break;
    }
}

void TFileTree::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    track(current);
}

void TFileTree::openSelected(const QModelIndex& index)
{
    // Looked up again: the entry may have changed since it was selected.
    track(index);
    // Folders and missing paths leave selectedFile_ empty, so a double click on them emits
    // nothing.
    if (!selectedFile_.isEmpty())
        emit openFile(selectedFile_);
}

void TFileTree::mousePressEvent(QMouseEvent* event)
{
    // Recorded before the base class handles the press, so MouseOverItem reflects this press
    // whatever the base class then does with it.
    mouseOverItem_ = indexAt(event->position().toPoint()).isValid();
    QTreeView::mousePressEvent(event);
}

void TFileTree::keyPressEvent(QKeyEvent* event)
{
    // Enter opens only File and Special items; on a folder, the root or a place it falls through
    // to QTreeView's own key handling.
    const bool file = currentIndex().isValid() && (model_->kindOf(currentIndex()) == FileTreeModel::Kind::File
                                                   || model_->kindOf(currentIndex()) == FileTreeModel::Kind::Special);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && file) {
        openSelected(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}
