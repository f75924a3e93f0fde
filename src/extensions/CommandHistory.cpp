#include "extensions/CommandHistory.h"

#include "core/SettingsFile.h"

namespace {
const QString Section = QStringLiteral("Cmd");
}

QStringList ReadCommandHistory(const SettingsFile& settings)
{
    return settings.readList(Section);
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
