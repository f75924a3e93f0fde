// The history of the "Command line" box, kept in section "Cmd" of the settings file.
#pragma once

#include <QStringList>

class SettingsFile;

// Commands kept when the history is written.
inline constexpr int CommandHistoryLimit = 5;

// "Count" entries under the keys "0" upwards, newest first; a hand-written list longer
// than CommandHistoryLimit is read whole.
QStringList ReadCommandHistory(const SettingsFile& settings);
// The history after running command: a command already listed (exactly) keeps the
// order as it was, a new one goes to the top.
QStringList AddToCommandHistory(QStringList history, const QString& command);
// Erases the section and writes at most CommandHistoryLimit entries, newest first.
void WriteCommandHistory(SettingsFile& settings, const QStringList& history);
