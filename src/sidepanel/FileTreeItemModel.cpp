/*
 * Adds the item's picture and its ghosted text colour on top of FileTreeModel's data. A file's
 * icon comes from the MIME type guessed from its name's extension, falling back to the type's
 * generic icon and then to the provider's plain file icon. The result is cached per lower-case
 * suffix, so later rows with the same suffix skip the MIME lookup.
 */
#include "sidepanel/FileTreeItemModel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>

QVariant FileTreeItemModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ForegroundRole) {
        // Hidden entries are drawn ghosted.
        if (FileTreeModel::data(index, HiddenRole).toBool())
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    }
    // Every role other than foreground and decoration passes through to the base model unchanged.
    if (role != Qt::DecorationRole)
        return FileTreeModel::data(index, role);
    switch (kindOf(index)) {
    case Kind::Root: return provider_.icon(QFileIconProvider::Computer);
    case Kind::Place:
        // Only the place whose path is exactly the home folder gets the theme's "user-home" icon
        // (or a folder icon); every other place shows as a drive.
        if (pathOf(index) == QDir::homePath())
            return QIcon::fromTheme(QStringLiteral("user-home"), provider_.icon(QFileIconProvider::Folder));
        return provider_.icon(QFileIconProvider::Drive);
    case Kind::Folder: return provider_.icon(QFileIconProvider::Folder);
    case Kind::File:
    case Kind::Special: return fileIcon(FileTreeModel::data(index, Qt::DisplayRole).toString());
    }
    return {};
}

QIcon FileTreeItemModel::fileIcon(const QString& name) const
{
    // "a.TXT" and "b.txt" share the key "txt"; names without a suffix all share the empty key, so
    // they get the icon cached for the first of them.
    const QString suffix = QFileInfo(name).suffix().toLower();
    const auto it = icons_.constFind(suffix);
    if (it != icons_.constEnd())
        return *it;
    const QMimeType type = mimeTypes_.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(),
                                        QIcon::fromTheme(type.genericIconName(), provider_.icon(QFileIconProvider::File)));
    icons_.insert(suffix, icon);
    return icon;
}
