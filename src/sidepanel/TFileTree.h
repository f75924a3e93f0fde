// The side panel's file tree: the computer's places, folders and files; a double click
// opens a file.
#pragma once

#include "sidepanel/FileTreeModel.h"

#include <QTreeView>

class FileTreeItemModel;

// The selection is tracked as the current item changes: the root gives SelectedPath
// "Drives"; a folder gives its path; anything else its folder with a trailing "/" and
// its own path as SelectedFile; an item whose path no longer exists gives both empty. A
// double click (or Enter) on an item with a SelectedFile asks for it to be opened; the
// opener reports a pipe or device, which is never read.
class TFileTree : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(QString SelectedPath READ SelectedPath WRITE SetSelectedPath)
    Q_PROPERTY(QString SelectedFile READ SelectedFile WRITE SetSelectedFile)
    Q_PROPERTY(bool ShowFiles READ ShowFiles WRITE SetShowFiles)
    Q_PROPERTY(bool MouseOverItem READ MouseOverItem)
public:
    static constexpr const char* RootText = "Computer";

    explicit TFileTree(QWidget* parent = nullptr);

    // Clears the tree, adds the root with the places (the system's when none are given)
    // and expands the root.
    void Refresh();
    void Refresh(const std::vector<FileTreeModel::Place>& places);

    FileTreeModel& fileModel();

    const QString& SelectedPath() const { return selectedPath_; }
    void SetSelectedPath(const QString& path) { selectedPath_ = path; }
    const QString& SelectedFile() const { return selectedFile_; }
    void SetSelectedFile(const QString& path) { selectedFile_ = path; }
    bool ShowFiles() const;
    void SetShowFiles(bool show);
    // Whether the last mouse press was over an item.
    bool MouseOverItem() const { return mouseOverItem_; }

signals:
    void openFile(const QString& path);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void track(const QModelIndex& index);
    void openSelected(const QModelIndex& index);

    FileTreeItemModel* model_;
    QString selectedPath_;
    QString selectedFile_;
    bool mouseOverItem_ = false;
};
