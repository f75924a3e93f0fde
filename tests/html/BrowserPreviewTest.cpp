// Starts the real browser engine: labelled "long", outside the default run.
#include "editor/TEditorStringList.h"
#include "html/THtmlPreviewFile.h"
#include "html/browser/TBrowserForm.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// A 7x5 PNG is written into the site folder, and a preview copy of a page whose img refers to it
// by a relative name is written to the settings folder. The copy is then shown in the real form,
// and the caption, page title and picture width are recorded once loading ends.
TEST(BrowserPreviewTest, ShowsThePreviewFileWithItsPicturesAndItsSizeInTheCaption)
{
    QTemporaryDir settings, site;
    ASSERT_TRUE(QImage(7, 5, QImage::Format_RGB32).save(site.filePath("pic.png"), "PNG"));
    TEditorStringList lines;
    lines.SetText("<html><head><title>The page</title></head><body><img id=\"p\" src=\"pic.png\"></body></html>");
    THtmlPreviewFile file(settings.path(), site.filePath("index.html"));
    file.write(lines, "UTF-8");

    TBrowserForm form;
    QString caption, title;
    int pictureWidth = -1;
    // All readings happen in loadFinished. The picture's width comes back in a second,
    // asynchronous callback, and closing the form there is what lets exec return.
    QObject::connect(form.view(), &QWebEngineView::loadFinished, &form, [&](bool ok) {
        EXPECT_TRUE(ok);
        caption = form.windowTitle();
        title = form.view()->title();
        // The picture beside the document is found through the base link.
        form.view()->page()->runJavaScript(QStringLiteral("document.getElementById('p').naturalWidth"),
                                           [&](const QVariant& v) {
                                               pictureWidth = v.toInt();
                                               form.close();
                                           });
    });
    // If loading never finishes, this timer closes the dialog, so the checks run and fail instead
    // of waiting forever.
    QTimer::singleShot(60000, &form, &QDialog::close);   // never hang
    form.showFile(file.path());
    form.exec();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^HTML preview \\(\\d+x\\d+\\)$")).match(caption).hasMatch())
        << caption.toStdString();
    EXPECT_EQ(title, "The page");
    // A width of 7 means the relative src was resolved against the site folder. If the script
    // callback never ran, it stays -1.
    EXPECT_EQ(pictureWidth, 7);
}

} // namespace

// The file has its own main so that engine set-up can run ahead of QApplication and the test
// framework.
int main(int argc, char** argv)
{
    PrepareBrowserEngine();   // before the application object, as norvel-preview does
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
