// The file tree's items with their pictures: the desktop's icons, hidden entries ghosted.
#pragma once

#include "sidepanel/FileTreeModel.h"

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

// Pictures are looked up only for the rows a view paints, by the file's type from its
// name (never by reading the file), and kept per name extension.
class FileTreeItemModel : public FileTreeModel {
public:
    using FileTreeModel::FileTreeModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QIcon fileIcon(const QString& name) const;

    QFileIconProvider provider_;
    QMimeDatabase mimeTypes_;
    mutable QHash<QString, QIcon> icons_;
};
