// The per-kind list of extension files that get a button on the Extensions toolbar.
#pragma once

#include "extensions/ExtensionKind.h"

#include <QString>
#include <QStringList>

// "extensions.toolbar.<category>" in the settings folder: one file name per line.
QString ExtensionToolbarListPath(ExtensionKind kind);

// The names listed, blank lines left out. A missing list is created empty (a folder that
// refuses is no error: the list is simply empty); a list that cannot be read is empty.
QStringList ReadExtensionToolbarList(const QString& path);
// Replaces the list atomically, one name per line; throws EFileWriteError when refused.
void WriteExtensionToolbarList(const QString& path, const QStringList& names);
// Whether the list holds the file name, compared without regard to case.
bool ExtensionToolbarListHolds(const QStringList& list, const QString& fileName);
