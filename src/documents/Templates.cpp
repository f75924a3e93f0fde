/*
 * Lists template files and fills in a template's markers. ListTemplates merges the entries of each
 * folder into a map, so later folders override earlier ones and the result comes out sorted.
 * LogonUserName supplies the user value for FillTemplateMarkers.
 */
#include "documents/Templates.h"

#include "core/FolderWalker.h"
#include "core/SettingsStore.h"

#include <QMap>

#include <pwd.h>
#include <unistd.h>

QStringList TemplateFolders()
{
    return {ProgramFolder() + QStringLiteral("templates/"), SettingsFolder() + QStringLiteral("/templates/")};
}

std::vector<TemplateEntry> ListTemplates(const QStringList& folders)
{
    // Keyed by the folded name first, so the order ignores case but keeps names that
    // differ only in case apart.
    QMap<QString, TemplateEntry> byName;
    std::vector<FolderEntry> entries;
    for (const QString& folder : folders) {
        if (!ListFolder(folder, entries))
            continue;
        for (const FolderEntry& e : entries)
            if (e.type == FolderEntry::File)
                byName.insert(e.name.toCaseFolded() + QChar(0) + e.name, {e.name, e.path});
    }
    // A QMap iterates in key order, so the vector comes out sorted.
    return {byName.cbegin(), byName.cend()};
}

QByteArray FillTemplateMarkers(QByteArray text, const QString& user, const QString& dateTime)
{
    text.replace("^User", user.toUtf8());
    text.replace("^DateTime", dateTime.toUtf8());
    text.replace("(/Title/)", "Norvel");
    return text;
}

QString LogonUserName()
{
    QString name;
    // The password database entry comes first; the USER variable is used only when that entry
    // gives no name.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    // A longer name is cut to its first 260 characters.
    return name.left(260);
}
