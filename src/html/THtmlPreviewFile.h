// The file a document is shown from in the HTML preview: a private copy in the settings folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;
class TEditorStringList;

// The preview never writes beside the document (a file of the user's could be
// overwritten, the folder may be read-only, the document may be remote): it writes a
// new file of its own, readable by the user only, in the given folder (the settings
// folder), named after the document ("<name>.<random>.~tmp.html", "Untitled..." for a
// document without a file), and removes it when destroyed. So that relative links and
// pictures still resolve, a <base href> pointing at the document's folder goes into the
// copy's head; a page that declares no character set gets one for its encoding.
class THtmlPreviewFile {
public:
    // documentFileName: the document's full path, or empty (or "Untitled") for none.
    THtmlPreviewFile(const QString& folder, const QString& documentFileName);
    ~THtmlPreviewFile();
    THtmlPreviewFile(const THtmlPreviewFile&) = delete;
    THtmlPreviewFile& operator=(const THtmlPreviewFile&) = delete;

    // Writes the lines as the buffer saves them, with the additions above; encodingName
    // is the document's encoding ("UTF-8", "windows-1252"). Throws EFileWriteError.
    void write(const TEditorStringList& lines, const QByteArray& encodingName);
    // Empty until written.
    QString path() const;

    // The page with <base href="folder/"> (and, when charset is not empty, a <meta
    // charset>) put right after the opening <head> tag, else after <html>, else after a
    // <!DOCTYPE>, else in front.
    static QByteArray withBase(const QByteArray& page, const QString& folder, const QByteArray& charset);

private:
    QString folder_;
    QString documentFileName_;
    std::unique_ptr<QTemporaryFile> file_;
};
