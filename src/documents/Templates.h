// Templates for new documents: the files of the templates folders and their markers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TemplateEntry {
    QString name;   // the file name, as the list shows it
    QString path;   // the full path
};

// The templates folders: the program's own "templates/" (read-only once installed),
// then the user's "templates/" in the settings folder.
QStringList TemplateFolders();

// Every regular file (or link to one) directly inside the folders, sorted by name without
// regard to case; a name found in a later folder replaces the same name in an earlier
// one, so the user's copy of a template wins. Missing folders are skipped.
std::vector<TemplateEntry> ListTemplates(const QStringList& folders);

// The template's text with every "^User" replaced by user, then every "^DateTime" by
// dateTime, then every "(/Title/)" by "Norvel"; markers match case-sensitively.
QByteArray FillTemplateMarkers(QByteArray text, const QString& user, const QString& dateTime);

// The name of the user running the program, at most 260 characters.
QString LogonUserName();
