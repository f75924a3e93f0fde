// Remote path arithmetic: "/" separates, and ":" counts as a separator as well.
#pragma once

#include <QString>

namespace RemotePath {

// Everything after the last "/" or ":".
QString namePart(const QString& path);
// Everything before the last "/" or ":"; a "/" past the first position that does not
// follow another separator is left out ("/dir/sub/file" gives "/dir/sub", "/file" gives
// "/", "file" gives "").
QString parentPart(const QString& path);
// The folder with a "/" appended when it has none (an empty folder gives "/"), then name.
QString join(const QString& folder, const QString& name);
// The path with a leading "/" (an empty path stays empty).
QString absolute(const QString& path);
// The extension of a remote path: from its last "." when that comes after the last "/"
// and ":", else empty ("a.tar.gz" gives ".gz").
QString extension(const QString& path);

} // namespace RemotePath
