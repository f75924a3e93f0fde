#include "extensions/CommandHistory.h"

#include "core/SettingsFile.h"

namespace {
const QString Section = QStringLiteral("Cmd");
}

QStringList ReadCommandHistory(const SettingsFile& settings)
{
    // Read as written: a command's quotes are part of it, and the settings reader would
    // take "\"a b\" c \"d\"" for a quoted value and drop the outer ones.
    QStringList history;
    const int count = qBound(0, settings.readInteger(Section, QStringLiteral("Count"), 0), SettingsFile::MaxListCount);
    for (int i = 0; i < count && settings.hasKey(Section, QString::number(i)); ++i)
        history << settings.readRawString(Section, QString::number(i), QString());
    return history;
}

QStringList AddToCommandHistory(QStringList history, const QString& command)
{
    if (!history.contains(command))
        history.prepend(command);
    return history;
}

void WriteCommandHistory(SettingsFile& settings, const QStringList& history)
{
    settings.eraseSection(Section);
    const int count = int(qMin<qsizetype>(history.size(), CommandHistoryLimit));
    settings.writeInteger(Section, QStringLiteral("Count"), count);
    for (int i = 0; i < count; ++i)
        settings.writeString(Section, QString::number(i), history[i]);
}
