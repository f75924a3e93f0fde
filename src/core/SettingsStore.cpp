/*
 * Provides one function for each settings operation on an INI file, plus the folders the program
 * reads its data from and writes its settings to. Each Read, Write, Erase and Exists helper builds
 * a fresh SettingsFile from the path, so every call parses the whole file, and a write saves it
 * before returning. The folder functions build their paths from the executable's location and from
 * the XDG configuration variable.
 */
#include "core/SettingsStore.h"

#include "core/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ReadSettingString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue)
{
    return SettingsFile(path).readString(section, key, defaultValue);
}

qint32 ReadSettingInteger(const QString& path, const QString& section, const QString& key,
                          qint32 defaultValue)
{
    return SettingsFile(path).readInteger(section, key, defaultValue);
}

bool ReadSettingBool(const QString& path, const QString& section, const QString& key,
                     bool defaultValue)
{
    return SettingsFile(path).readBool(section, key, defaultValue);
}

void WriteSettingString(const QString& path, const QString& section, const QString& key,
                        const QString& value)
{
    SettingsFile file(path);
    file.writeString(section, key, value);
    file.save();
}

void WriteSettingInteger(const QString& path, const QString& section, const QString& key,
                         qint32 value)
{
    SettingsFile file(path);
    file.writeInteger(section, key, value);
    file.save();
}

void WriteSettingBool(const QString& path, const QString& section, const QString& key, bool value)
{
    SettingsFile file(path);
    file.writeBool(section, key, value);
    file.save();
}

void EraseSettingSection(const QString& path, const QString& section)
{
    SettingsFile file(path);
    file.eraseSection(section);
    file.save();
}

bool SettingExists(const QString& path, const QString& section, const QString& key)
{
    return SettingsFile(path).hasKey(section, key);
}

namespace {

QString executableFolder()
{
    // With an application object, Qt supplies the folder. Without one, the executable's link in
    // /proc is resolved and its last path part is cut off: /usr/bin/norvel gives /usr/bin.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (early start-up, tests): ask the system.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

} // namespace

QString ProgramFolder()
{
    const QString exeDir = executableFolder();
    // An installed copy keeps its data apart from the executable; a build tree has
    // no share/ folder beside bin/ and keeps the data next to the program.
    const QString shared = QDir::cleanPath(exeDir + QStringLiteral("/../share/norvel"));
    // Example: an executable in /usr/bin gives /usr/bin/../share/norvel, which cleans to
    // /usr/share/norvel. If that folder exists it is used; otherwise /usr/bin is used.
    const QString folder = QFileInfo(shared).isDir() ? shared : exeDir;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString SettingsFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME falls back to ~/.config, so the result never
    // depends on the current folder.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = QDir::cleanPath(base + QStringLiteral("/Norvel"));
    // Owner-only read, write and search permissions are set only when this call created the
    // folder. An existing folder keeps its own permissions, and a failed mkpath still returns the
    // path.
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString SettingsFilePath()
{
    return SettingsFolder() + QStringLiteral("/Norvel.ini");
}
