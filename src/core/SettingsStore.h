// The settings helpers every part of the program uses, and where the settings live.
#pragma once

#include <QString>

// Each helper opens the file at path for this one call and closes it again; nothing is
// cached, so two running copies see each other's writes and the last writer of a key
// wins. Reads of a missing file, section or key give the default. Writes reach the file
// at once, replacing it atomically, and throw EFileWriteError ("Unable to write to %s")
// when refused.
QString ReadSettingString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue);
qint32 ReadSettingInteger(const QString& path, const QString& section, const QString& key,
                          qint32 defaultValue);
bool ReadSettingBool(const QString& path, const QString& section, const QString& key,
                     bool defaultValue);
void WriteSettingString(const QString& path, const QString& section, const QString& key,
                        const QString& value);
void WriteSettingInteger(const QString& path, const QString& section, const QString& key,
                         qint32 value);
void WriteSettingBool(const QString& path, const QString& section, const QString& key, bool value);
void EraseSettingSection(const QString& path, const QString& section);
bool SettingExists(const QString& path, const QString& section, const QString& key);

// The folder holding the program's read-only data (help, templates, dictionary,
// extensions), with a trailing "/": the executable's folder in a build tree, or
// <prefix>/share/norvel/ for an installed copy.
QString ProgramFolder();
// $XDG_CONFIG_HOME/Norvel (default ~/.config/Norvel), created with its parents when
// missing. When it cannot be created the path is still returned; the first write fails.
QString SettingsFolder();
// SettingsFolder() + "/Norvel.ini".
QString SettingsFilePath();
