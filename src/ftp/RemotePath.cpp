/*
 * Path helpers that treat both "/" and ":" as separators: namePart, parentPart and extension all
 * cut at the position lastSeparator finds, while join and absolute only add a "/" where one is
 * missing.
 */
#include "ftp/RemotePath.h"

namespace RemotePath {

namespace {
qsizetype lastSeparator(const QString& path)
{
    // Gives -1 when neither character occurs, so namePart then returns the whole path.
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u':'));
}
} // namespace

QString namePart(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString parentPart(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    if (at < 0) return {};
    // A "/" directly after another separator is kept: "//x" gives "//" and "a:/x" gives "a:/".
    const bool dropSeparator = path[at] == u'/' && at > 0 && path[at - 1] != u'/' && path[at - 1] != u':';
    return path.left(dropSeparator ? at : at + 1);
}

QString join(const QString& folder, const QString& name)
{
    QString out = folder;
    if (!out.endsWith(u'/')) out += u'/';
    return out + name;
}

QString absolute(const QString& path)
{
    return path.isEmpty() || path.startsWith(u'/') ? path : u'/' + path;
}

QString extension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > lastSeparator(path) ? path.mid(dot) : QString();
}

} // namespace RemotePath
