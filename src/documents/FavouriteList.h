// The favourite files, kept in the settings file.
#pragma once

#include <QString>
#include <QStringList>

// Section "Favourite": "Count" and the keys "0", "1", ... in list order.
QStringList LoadFavourites(const QString& settingsPath);
// Replaces the whole section, so no entry of a longer old list survives.
void SaveFavourites(const QString& settingsPath, const QStringList& paths);

// Whether a document's name can be kept as a favourite: an untitled document (or none)
// has no file that a favourite could open.
bool IsFavouriteCandidate(const QString& documentFileName);
