// Finding the extension files of each kind in the program's and the user's extensions folders.
#pragma once

#include "extensions/ExtensionKind.h"

#include <QList>
#include <QString>

// The two "extensions" folders: the program's (installed, read-only) and the user's in
// the settings folder, where the manager adds, edits and deletes.
struct ExtensionFolders {
    QString program;   // e.g. <program folder>/extensions
    QString user;      // e.g. <settings folder>/extensions

    // The folders of the running program.
    static ExtensionFolders standard();
    // "<root>/<category>" for one kind.
    QString programFolder(ExtensionKind kind) const;
    QString userFolder(ExtensionKind kind) const;
};

// One extension file.
struct ExtensionFile {
    ExtensionKind kind = ExtensionKind::Plugins;
    QString fileName;      // the name in its folder, also the command's caption
    QString path;          // the file to load, run or read
    bool userFile = false; // in the user's folder (can be edited and deleted there)
    QString commandName;   // ExtCommandName, made unique (see AssignCommandNames)

    // The picture of the file's menu entry and toolbar button: the file name with ".bmp"
    // appended, beside the file.
    QString bitmapPath() const { return path + QStringLiteral(".bmp"); }
};

// The files of one kind: first the program folder's, then the user folder's, each folder
// in the order the file system lists it. Folders, special files, hidden names (which is
// where atomic writes keep their temporary files) and names that do not match the kind's
// mask are left out. A user file shadows a program file of exactly the same name: the
// program's entry keeps its place and takes the user file's path. Missing folders give
// nothing. Command names are not assigned.
QList<ExtensionFile> ListExtensionFiles(const ExtensionFolders& folders, ExtensionKind kind);

// Gives every file its command name, unique among all of them without regard to case
// (settings keys compare so): the first file of a clashing group, in the order of
// kind, then the file names' code points, keeps ExtCommandName; the others get "_2",
// "_3", ... appended. The order depends only on the names, not on the order a folder
// lists them in, so a file keeps its command name (and its hot key) from run to run.
void AssignCommandNames(QList<ExtensionFile>& files);
