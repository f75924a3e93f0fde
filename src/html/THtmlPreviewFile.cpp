// The file a document is shown from in the HTML preview: a private copy in the settings folder.
#include "html/THtmlPreviewFile.h"

#include "core/AtomicFile.h"
#include "editor/TEditorStringList.h"
#include "html/THtmlExporter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// The end of the first tag named name (case-insensitive, followed by ">" or a blank),
// or -1.
qsizetype afterTag(const QByteArray& page, QByteArrayView name)
{
    // Each "<" is examined in turn. The name must match case-insensitively and be followed by ">"
    // or a blank, so "head" does not match "<header>". The result is the position just after the
    // next ">".
    for (qsizetype i = 0; (i = page.indexOf('<', i)) >= 0; ++i) {
        const QByteArrayView rest = QByteArrayView(page).sliced(i + 1);
        // At least one byte must follow the name, because the next byte is read below.
        if (rest.size() <= name.size() || rest.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const char next = rest[name.size()];
        if (next != '>' && next != ' ' && next != '\t' && next != '\r' && next != '\n')
            continue;
        const qsizetype close = page.indexOf('>', i);
        return close < 0 ? -1 : close + 1;
    }
    return -1;
}

bool declaresCharset(const QByteArray& page)
{
    // Any occurrence of "charset" anywhere counts, in any case, even inside body text.
    return page.toLower().contains("charset");
}

} // namespace

THtmlPreviewFile::THtmlPreviewFile(const QString& folder, const QString& documentFileName)
    : folder_(folder), documentFileName_(documentFileName == QLatin1String("Untitled") ? QString() : documentFileName)
{
}

THtmlPreviewFile::~THtmlPreviewFile() = default;   // the temporary file removes itself

QString THtmlPreviewFile::path() const
{
    return file_ ? file_->fileName() : QString();
}

void THtmlPreviewFile::write(const TEditorStringList& lines, const QByteArray& encodingName)
{
    QDir().mkpath(folder_);
    const QString name = documentFileName_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(documentFileName_).fileName();
    // QTemporaryFile replaces XXXXXX with a unique string and removes the file when the object is
    // destroyed. The previous preview is therefore deleted when file_ is replaced.
    auto file = std::make_unique<QTemporaryFile>(QDir(folder_).filePath(name + QStringLiteral(".XXXXXX.~tmp.html")));
    if (!file->open())
        throw EFileWriteError(QStringLiteral("Cannot create the preview file in \"%1\": %2").arg(folder_, file->errorString()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    lines.SaveToStream(buffer);
    QByteArray page = buffer.data();
    if (!documentFileName_.isEmpty()) {
        // For a saved document, the base makes relative links and images resolve against its
        // folder. A charset meta is added only when the page does not already mention one.
        const QByteArray charset = declaresCharset(page) ? QByteArray() : encodingName;
        page = withBase(page, QFileInfo(documentFileName_).absolutePath(), charset);
    } else if (!declaresCharset(page)) {
        page = withBase(page, QString(), encodingName);
    }
    if (file->write(page) != page.size() || !file->flush())
        throw EFileWriteError(QStringLiteral("Cannot write \"%1\": %2").arg(file->fileName(), file->errorString()));
    file->close();
    // file_ is replaced only after a full write and flush. If an exception is thrown, the previous
    // preview file and path() stay as they were.
    file_ = std::move(file);
}

QByteArray THtmlPreviewFile::withBase(const QByteArray& page, const QString& folder, const QByteArray& charset)
{
    QByteArray insert;
    if (!charset.isEmpty())
        insert += "<meta charset=\"" + THtmlExporter::escaped(charset) + "\">";
    if (!folder.isEmpty()) {
        QString dir = folder;
        if (!dir.endsWith(u'/')) dir += u'/';
        // The trailing slash makes the base name the folder itself rather than a file inside its
        // parent.
        insert += "<base href=\"" + THtmlExporter::escaped(QUrl::fromLocalFile(dir).toEncoded()) + "\">";
    }
    if (insert.isEmpty())
        return page;
    // The insertion point is tried in order: after <head>, then <html>, then the doctype, and
    // otherwise the very start of the page.
    qsizetype at = afterTag(page, "head");
    if (at < 0) at = afterTag(page, "html");
    if (at < 0) at = afterTag(page, "!doctype");
    if (at < 0) at = 0;
    QByteArray result = page;
    result.insert(at, insert);
    return result;
}
