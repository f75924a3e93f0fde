/*
 * Checks THtmlPreviewFile, which writes a copy of a document's lines into the settings folder with
 * a base link to the document's folder and removes that copy again. withBase is tested on its own
 * for where the link goes and how the folder is encoded. The other tests write real copies and
 * check the name, place, permissions, contents, removal at end of scope, and the error when the
 * folder cannot hold the file.
 */
#include "core/AtomicFile.h"
#include "editor/TEditorStringList.h"
#include "html/THtmlPreviewFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(HtmlPreviewFileTest, BaseGoesIntoTheHeadOrAsEarlyAsIsSafe)
{
    struct Case {
        const char* page;
        const char* expected;
    } cases[] = {
        {"<html><HEAD lang=\"en\"><title>t</title>", "<html><HEAD lang=\"en\">@<title>t</title>"},
        {"<!DOCTYPE html>\n<html>\n<body>x", "<!DOCTYPE html>\n<html>@\n<body>x"},
        {"<!doctype html><header>x</header>", "<!doctype html>@<header>x</header>"},
        {"<p>just a fragment", "@<p>just a fragment"},
        {"", "@"},
    };
    // The folder "/my docs/a&b" becomes a file URL ending in a slash. The space is percent-encoded
    // and & is written as &amp; inside the attribute.
    const QByteArray base = "<base href=\"file:///my%20docs/a&amp;b/\">";
    // In each expected page, "@" marks where the base goes. It goes after a head tag even with
    // attributes, after <html> when there is no head, after the doctype, and at the very start of
    // a fragment or an empty page. "<header>" is not taken for a head.
    for (const Case& c : cases) {
        QByteArray expected = c.expected;
        expected.replace("@", base);
        EXPECT_EQ(THtmlPreviewFile::withBase(c.page, QStringLiteral("/my docs/a&b"), {}), expected) << c.page;
    }
    // With no folder, no base is added. The encoding instead gets a meta charset right after
    // <head>.
    EXPECT_EQ(THtmlPreviewFile::withBase("<head>", QString(), "UTF-8"), "<head><meta charset=\"UTF-8\">");
}

TEST(HtmlPreviewFileTest, WritesAPrivateCopyInTheSettingsFolderAndRemovesIt)
{
    QTemporaryDir settings, documents;
    const QString folder = documents.filePath("site");
    QDir().mkpath(folder);
    const QString document = folder + "/index.html";
    // A file of the user's with the name the preview once wrote beside the document.
    WriteFileBytes(document + ".~tmp.html", "mine");
    // The read-only folder rules out writing the copy beside the document.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);   // read-only folder

    TEditorStringList lines;
    lines.SetText("<html><head><meta charset=\"utf-8\"></head>\n<body><img src=\"pic.png\"></body></html>");
    // CRLF breaks are kept, and one is also written after the last line.
    lines.SetLineBreak(LineBreakStyle::CrLf);
    QString path;
    {
        THtmlPreviewFile preview(settings.path(), document);
        preview.write(lines, "UTF-8");
        path = preview.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(settings.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("index.html."));
        EXPECT_TRUE(path.endsWith(".~tmp.html"));
        // Group and other users get no read permission on the copy.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        const QString base = "<base href=\"" + QUrl::fromLocalFile(folder + "/").toString(QUrl::FullyEncoded) + "\">";
        EXPECT_EQ(ReadFileBytes(path), "<html><head>" + base.toUtf8() +
                                           "<meta charset=\"utf-8\"></head>\r\n<body><img src=\"pic.png\"></body></html>\r\n");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadFileBytes(document + ".~tmp.html"), "mine");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(HtmlPreviewFileTest, AnUntitledDocumentGetsItsEncodingDeclaredAndNoBase)
{
    QTemporaryDir settings;
    TEditorStringList lines;
    lines.SetText("<p>caf\xE9</p>");
    lines.SetLineBreak(LineBreakStyle::Lf);
    THtmlPreviewFile preview(settings.path(), QStringLiteral("Untitled"));
    preview.write(lines, "windows-1252");
    EXPECT_TRUE(QFileInfo(preview.path()).fileName().startsWith("Untitled."));
    // An untitled document gets no base, a meta charset naming its encoding at the front, and its
    // bytes are left as they were.
    EXPECT_EQ(ReadFileBytes(preview.path()), "<meta charset=\"windows-1252\"><p>caf\xE9</p>\n");
}

TEST(HtmlPreviewFileTest, AFolderThatCannotHoldTheFileIsReported)
{
    QTemporaryDir settings;
    WriteFileBytes(settings.filePath("file"), "x");
    TEditorStringList lines;
    lines.SetText("x");
    // The settings path lies under a regular file, so no folder can be made there. write throws,
    // and path() stays empty.
    THtmlPreviewFile preview(settings.filePath("file/below"), QString());
    EXPECT_THROW(preview.write(lines, "UTF-8"), EFileWriteError);
    EXPECT_TRUE(preview.path().isEmpty());
}

} // namespace
