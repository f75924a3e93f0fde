/*
 * Fills a FileProperties from QFileInfo for a document's file name, or fills every field with
 * placeholder text when there is no local file to describe.
 */
#include "documents/FileProperties.h"

#include "core/DateTimePattern.h"
#include "core/SharedHelpers.h"

#include <QFileInfo>

FileProperties ReadFileProperties(const QString& documentFileName, const QString& pattern)
{
    FileProperties p;
    const QFileInfo info(documentFileName);
    // "Untitled", a path that does not exist and a folder all take this branch, so found stays
    // false.
    if (documentFileName == QLatin1String("Untitled") || !info.exists() || info.isDir()) {
        const QString none = QStringLiteral("<File not locally saved>");
        p.name = QStringLiteral("Untitled");
        p.fullPath = p.dosName = p.directory = p.size = p.created = p.modified = p.accessed = none;
        return p;
    }
    // Each time is converted to local time before the pattern is applied.
    auto format = [&](QDateTime t) { return FormatDateTimePattern(pattern, t.toLocalTime()); };
    p.found = true;
    p.name = info.fileName();
    p.fullPath = info.absoluteFilePath();
    p.directory = IncludeTrailingSlash(info.absolutePath());
    p.size = FormatFileSize(info.size());
    const QDateTime born = info.birthTime();
    // Some file systems do not report a birth time; when it is invalid, the status-change time is
    // used instead.
    p.created = format(born.isValid() ? born : info.metadataChangeTime());
    p.modified = format(info.lastModified());
    p.accessed = format(info.lastRead());
    return p;
}
