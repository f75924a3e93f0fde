/*
 * Keeps the favourite files in a settings section and decides which document names may join that
 * list.
 */
#include "documents/FavouriteList.h"

#include "core/SettingsFile.h"

namespace {

const QString Section = QStringLiteral("Favourite");

} // namespace

QStringList LoadFavourites(const QString& settingsPath)
{
    return SettingsFile(settingsPath).readList(Section);
}

void SaveFavourites(const QString& settingsPath, const QStringList& paths)
{
    SettingsFile settings(settingsPath);
    // Erasing first removes numbered keys beyond the new count; for example, saving 3 paths after
    // 5 leaves only keys 0 to 2.
    settings.eraseSection(Section);
    settings.writeInteger(Section, QStringLiteral("Count"), int(paths.size()));
    for (int i = 0; i < paths.size(); ++i)
        settings.writeString(Section, QString::number(i), paths[i]);
    settings.save();
}

bool IsFavouriteCandidate(const QString& documentFileName)
{
    return !documentFileName.isEmpty() && documentFileName != QLatin1String("Untitled");
}
