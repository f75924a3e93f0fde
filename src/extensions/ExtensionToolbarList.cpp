/*
 * Places each kind's toolbar list in the settings folder and reads and writes it as UTF-8 text
 * with one file name per line. Writing replaces the whole file atomically with owner-only access.
 * Reading accepts LF or CR LF endings, skips blank lines, creates an empty list when none exists,
 * and turns any read failure into an empty list instead of an error.
 */
#include "extensions/ExtensionToolbarList.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/SettingsStore.h"

QString ExtensionToolbarListPath(ExtensionKind kind)
{
    // For example the tools list is "<settings folder>/extensions.toolbar.tools".
    return SettingsFolder() + QStringLiteral("/extensions.toolbar.") + ExtensionKindOf(kind).category;
}

QStringList ReadExtensionToolbarList(const QString& path)
{
    if (KindOfFile(path) == FileKind::Missing) {
        try {
            // An empty file is created so that the list exists afterwards; if that fails, the
            // error is dropped and the list is simply empty.
            WriteFileAtomically(path, {}, QStringLiteral("Unable to write to %1"), FileAccessMode::OwnerOnly);
        } catch (const EFileError&) {
        }
        return {};
    }
    QByteArray data;
    try {
        data = ReadRegularFile(path);
    } catch (const EFileError&) {
        return {};
    }
    QStringList names;
    for (const QByteArray& line : data.split('\n')) {
        // A trailing CR is cut so CR LF files work too; other spaces in a name stay, and trimming
        // serves only the blank check.
        const QString name = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
        if (!name.trimmed().isEmpty())
            names.append(name);
    }
    return names;
}

void WriteExtensionToolbarList(const QString& path, const QStringList& names)
{
    QByteArray data;
    for (const QString& name : names)
        data += name.toUtf8() + '\n';
    WriteFileAtomically(path, data, QStringLiteral("Unable to write to %1"), FileAccessMode::OwnerOnly);
}

bool ExtensionToolbarListHolds(const QStringList& list, const QString& fileName)
{
    return list.contains(fileName, Qt::CaseInsensitive);
}
