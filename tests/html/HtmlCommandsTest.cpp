/*
 * Drives the frame's HTML commands through their actions and checks what lands in the document, on
 * disk or among the shown messages. HtmlCommandsTest builds on FrameFixture, which supplies
 * dialogs (names it hands out in turn and a log of what was shown), files, home, setting and
 * trigger. Its own helpers read and set the active editor's text and selection. The preview tests
 * replace the browser with a callback and inspect the private copy, and a shell script run through
 * RunPreviewProcess checks modality, arguments and exit status. The last test runs the built
 * program with --export and no display variables.
 */
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "html/dialogs/HtmlCommands.h"
#include "html/dialogs/PreviewProcess.h"

#include "FrameTestSupport.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class HtmlCommandsTest : public FrameFixture {
protected:
    // The preview callback captures a test's locals, so it is cleared before they go out of scope.
    void TearDown() override { HtmlCommands::setPreviewBrowser({}); }

    // The document's text with LF breaks, and what is selected.
    static QByteArray text(TFrameForm& f) { return f.ActiveDocument()->engine().Text().replace("\r\n", "\n"); }
    static QByteArray selected(TFrameForm& f) { return f.ActiveDocument()->engine().SelectedText(); }
    static TCustomEditor& editor(TFrameForm& f) { return f.ActiveDocument()->engine(); }
    static void select(TFrameForm& f, QByteArrayView text, int from, int to)
    {
        TCustomEditor& e = editor(f);
        e.SetText(text);
        e.PlaceCaretAndSelection({to, 1}, {from, 1}, {to, 1});
    }
};

TEST_F(HtmlCommandsTest, TagCommandsWrapTheSelectionAndFollowSelTagText)
{
    TFrameForm frame(&dialogs);
    frame.OpenDocument(QString());
    select(frame, "x abc y", 3, 6);
    trigger(frame, "actHTMLBold");
    EXPECT_EQ(text(frame), "x <B>abc</B> y");
    EXPECT_EQ(selected(frame), "abc");

    setting("General", "SelTagText", "0");
    select(frame, "abc", 1, 4);
    trigger(frame, "actHTMLLink");
    EXPECT_EQ(text(frame), "<A HREF=\"\">abc</A>");
    EXPECT_FALSE(editor(frame).SelAvail());
    // Column 15 is just after "abc": 11 characters of opening tag plus 3, counted from 1. With
    // SelTagText "0", the caret lands there and nothing stays selected.
    EXPECT_EQ(editor(frame).CaretX(), 15);

    // With nothing selected, the list command inserts a list with two empty items.
    select(frame, "", 1, 1);
    trigger(frame, "actHTMLMarker");
    EXPECT_EQ(text(frame), "<UL>\n  <LI></LI>\n  <LI></LI>\n</UL>");
}

TEST_F(HtmlCommandsTest, ThePictureTagHasTheRealSizeAndAnEscapedPath)
{
    // The name contains quotes and an ampersand, so the inserted path only matches if both are
    // escaped as entities.
    const QString picture = files.filePath("a \"b\" & c.png");
    ASSERT_TRUE(QImage(7, 5, QImage::Format_RGB32).save(picture, "PNG"));
    TFrameForm frame(&dialogs);
    frame.OpenDocument(QString());
    dialogs.openNames = {picture};
    trigger(frame, "actHTMLImage");
    QString path = QFileInfo(picture).absoluteFilePath();
    path.replace(u'&', QLatin1String("&amp;")).replace(u'"', QLatin1String("&quot;"));
    EXPECT_EQ(QString::fromUtf8(text(frame)),
              QStringLiteral("<img src=\"%1\" ALT=\"\" WIDTH=\"7\" HEIGHT=\"5\">").arg(path));
}

TEST_F(HtmlCommandsTest, APictureThatCannotBeReadInsertsNothing)
{
    const QString broken = file("broken.png", "not a picture at all");
    const QString fifo = files.filePath("pipe.png");
    // A named pipe with a picture extension; opening it plainly for reading would wait for a
    // writer.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    TFrameForm frame(&dialogs);
    frame.OpenDocument(QString());
    dialogs.openNames = {broken};
    trigger(frame, "actHTMLImage");
    dialogs.openNames = {fifo};   // must not block
    trigger(frame, "actHTMLImage");
    dialogs.openNames = {};       // cancelled
    trigger(frame, "actHTMLImage");
    EXPECT_EQ(text(frame).toStdString(), "");
    // Only the unreadable file and the pipe produce a message. The cancelled dialog adds nothing,
    // and no text is inserted in any of the three cases.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown[0].startsWith("error: Cannot read the picture")) << dialogs.shown[0].toStdString();
    EXPECT_TRUE(dialogs.shown[1].contains("pipe")) << dialogs.shown[1].toStdString();
}

TEST_F(HtmlCommandsTest, TheColourCommandInsertsTheChosenColour)
{
    TFrameForm frame(&dialogs);
    frame.OpenDocument(QString());
    // runDialog replaces running the colour dialog. Choosing 255, 128, 0 and accepting inserts
    // #FF8000.
    frame.htmlCommands().runDialog = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 128, 0));
        return int(QDialog::Accepted);
    };
    trigger(frame, "actHTMLColor");
    EXPECT_EQ(text(frame), "#FF8000");
    // A rejected dialog leaves the text as it was.
    frame.htmlCommands().runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    trigger(frame, "actHTMLColor");
    EXPECT_EQ(text(frame), "#FF8000");
}

TEST_F(HtmlCommandsTest, ExportsGetTheirExtensionWhenTheNameHasNone)
{
    const QString source = file("src/main.cpp", "int main() { return 0; } // <b>&</b>\n");
    TFrameForm frame(&dialogs);
    frame.OpenDocument(source);
    // The names are used in order. "page" gains .html, "page.htm" is kept as given, and "doc"
    // gains .rtf and then .tex. The last name is kept for the failure further down.
    dialogs.saveNames = {files.filePath("page"), files.filePath("page.htm"), files.filePath("doc"),
                         files.filePath("doc"), files.filePath("missing/x.html")};
    trigger(frame, "actExportHTML");
    trigger(frame, "actExportHTML");
    trigger(frame, "actExportRTF");
    trigger(frame, "actExportTEX");
    // The save dialog is offered the source's name with .html, in the source's folder.
    EXPECT_TRUE(dialogs.shown.contains("save dialog: " + files.filePath("src/main.html")));
    const QByteArray html = ReadFileBytes(files.filePath("page.html"));
    EXPECT_TRUE(html.contains("<title>Norvel Export</title>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;&lt;/b&gt;"));
    EXPECT_TRUE(html.contains("<span class=")) << "highlighted";
    EXPECT_EQ(ReadFileBytes(files.filePath("page.htm")), html);
    EXPECT_TRUE(ReadFileBytes(files.filePath("doc.rtf")).startsWith("{\\rtf1"));
    EXPECT_TRUE(ReadFileBytes(files.filePath("doc.tex")).contains("\\begin{document}"));

    dialogs.shown.clear();
    trigger(frame, "actExportHTML");   // a folder that does not exist
    // One entry is the save dialog and the other is the write error.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].startsWith("error: Cannot write")) << dialogs.shown[1].toStdString();
    trigger(frame, "actExportHTML");   // cancelled: no name left
    // With no names left, the save is cancelled, and the only new entry is the dialog itself.
    EXPECT_EQ(dialogs.shown.size(), 3);
}

TEST_F(HtmlCommandsTest, ThePreviewShowsAPrivateCopyAndRemovesIt)
{
    const QString folder = files.filePath("site");
    const QString page = file("site/index.html", "<html><head></head><body><img src=\"p.png\"></body></html>");
    TFrameForm frame(&dialogs);
    frame.OpenDocument(page);
    editor(frame).SetText("<html><head></head><body>edited</body></html>");   // not saved
    // The site folder is made read-only so a copy beside the document cannot be written. The
    // preview has to work from the settings folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QString shownFile;
    QByteArray shownText;
    bool maximized = true;
    // The copy is read inside the callback, because by the time trigger returns it has been
    // removed.
    HtmlCommands::setPreviewBrowser([&](QWidget*, const QString& f, bool max) {
        shownFile = f;
        shownText = ReadFileBytes(f);
        maximized = max;
    });
    trigger(frame, "actPreviewHTML");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(shownFile.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(shownFile).absolutePath(), QFileInfo(SettingsFolder()).absoluteFilePath());
    // The base link points at the document's folder, so the relative p.png still resolves from the
    // copy.
    EXPECT_TRUE(shownText.contains("<base href=\"" + QUrl::fromLocalFile(folder + "/").toEncoded() + "\">"));
    EXPECT_TRUE(shownText.contains("edited"));
    EXPECT_FALSE(maximized);
    EXPECT_FALSE(QFileInfo::exists(shownFile));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"index.html"});

    // An untitled document, maximized as the settings ask.
    setting("General", "MaxHTML", "1");
    frame.OpenDocument(QString());
    trigger(frame, "actPreviewHTML");
    EXPECT_TRUE(QFileInfo(shownFile).fileName().startsWith("Untitled."));
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(QFileInfo::exists(shownFile));
}

TEST_F(HtmlCommandsTest, ThePreviewProgramRunsAsAModalWindowOfTheFrame)
{
    // A stand-in for norvel-preview that notes its arguments and the page it was given.
    const QString log = files.filePath("log");
    // The script writes each argument as an "arg" line to the log, treats the last argument as the
    // page and appends its contents. It then sleeps 0.3 s and exits with PREVIEW_STATUS, or 0 if
    // that is unset.
    const QString program = file("preview.sh", "#!/bin/sh\n"
                                               "for a in \"$@\"; do echo \"arg $a\"; done > '" + log.toUtf8() + "'\n"
                                               "for a in \"$@\"; do f=\"$a\"; done\n"
                                               "cat \"$f\" >> '" + log.toUtf8() + "'\n"
                                               "sleep 0.3\n"
                                               "exit ${PREVIEW_STATUS:-0}\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString page = file("page.html", "<p>shown</p>");
    QLineEdit owner;
    owner.show();
    QString error;
    // Typing while the preview is open reaches nothing.
    QTimer::singleShot(100, &owner, [&] { QTest::keyClicks(&owner, "typed"); });
    ASSERT_TRUE(RunPreviewProcess(program, &owner, page, true, error)) << error.toStdString();
    QApplication::processEvents();
    // Nothing typed during the run reached the field, but typing works again once the run is over.
    EXPECT_EQ(owner.text(), "");
    QTest::keyClicks(&owner, "typed");
    EXPECT_EQ(owner.text(), "typed");
    const QByteArray noted = ReadFileBytes(log);
    EXPECT_TRUE(noted.contains("arg --maximized\n"));
    EXPECT_TRUE(noted.contains("arg " + page.toUtf8() + "\n"));
    EXPECT_TRUE(noted.endsWith("<p>shown</p>"));

    // A nonzero exit status makes the call return false with the "ended abnormally" message.
    qputenv("PREVIEW_STATUS", "3");
    EXPECT_FALSE(RunPreviewProcess(program, &owner, page, false, error));
    qunsetenv("PREVIEW_STATUS");
    EXPECT_TRUE(error.startsWith("The HTML preview ended abnormally"));
    // A program that cannot be started gives the "Cannot start" message instead.
    EXPECT_FALSE(RunPreviewProcess(files.filePath("missing"), &owner, page, false, error));
    EXPECT_TRUE(error.startsWith("Cannot start the HTML preview"));
    // The program itself is built beside the editor.
    EXPECT_TRUE(QFileInfo(QStringLiteral(NORVEL_PREVIEW_PROGRAM)).isExecutable());
}

// ---- the command line ----------------------------------------------------------------------

struct ProgramRun {
    int status;
    QByteArray out, err;
};

// Runs the built program with its settings under configHome and with QT_QPA_PLATFORM and DISPLAY
// removed, so the export has to work without a window. A run that does not end normally reports
// status -1.
ProgramRun norvel(const QStringList& arguments, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NORVEL_PROGRAM), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST_F(HtmlCommandsTest, TheCommandLineExportsWithoutAWindow)
{
    const QString source = file("a.cpp", "int x; // <script>\n");
    // Without -o, the output goes beside the source with .html appended to the whole name.
    ProgramRun r = norvel({"--export", "html", source}, home.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(ReadFileBytes(source + ".html").contains("// &lt;script&gt;"));

    // "-o -" sends the document to standard output.
    r = norvel({"--export", "rtf", source, "-o", "-"}, home.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("{\\rtf1"));

    // The PDF is read back as plain text with pdftotext.
    r = norvel({"--export", "pdf", source, "-o", files.filePath("a.pdf")}, home.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QProcess text;
    text.start("pdftotext", {files.filePath("a.pdf"), "-"});
    text.waitForFinished();
    EXPECT_TRUE(text.readAllStandardOutput().contains("int x; // <script>"));

    // A missing input gives status 1 and a message naming the file. An unknown format gives status
    // 2 with the usage text.
    r = norvel({"--export", "html", files.filePath("missing.cpp")}, home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("missing.cpp"));
    r = norvel({"--export", "doc", source}, home.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("Usage: norvel --export"));
    // Naming the source as the output is refused with status 1, and the source keeps its bytes.
    r = norvel({"--export", "html", source, "-o", source}, home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFileBytes(source), "int x; // <script>\n");
}

} // namespace
