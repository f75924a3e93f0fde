// Starts the real browser engine: labelled "long", outside the default run.
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "html/browser/TBrowserForm.h"
#include "html/dialogs/HtmlCommands.h"

#include "FrameTestSupport.h"

#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

class BrowserPreviewTest : public FrameFixture {};

TEST_F(BrowserPreviewTest, ShowsThePageWithItsPicturesAndItsSizeInTheCaption)
{
    const QString page = file("site/index.html", "<html><head><title>The page</title></head>"
                                                 "<body><img id=\"p\" src=\"pic.png\"></body></html>");
    ASSERT_TRUE(QImage(7, 5, QImage::Format_RGB32).save(files.filePath("site/pic.png"), "PNG"));
    TFrameForm frame(&dialogs);
    frame.show();
    frame.OpenDocument(page);
    QString caption, title, shownFile;
    int pictureWidth = -1;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TBrowserForm*>(QApplication::activeModalWidget());
        if (!form || form->property("watched").toBool()) return;
        form->setProperty("watched", true);
        QObject::connect(form->view(), &QWebEngineView::loadFinished, form, [&, form](bool ok) {
            EXPECT_TRUE(ok);
            caption = form->windowTitle();
            title = form->view()->title();
            shownFile = form->view()->url().toLocalFile();
            // The picture beside the document is found through the base link.
            form->view()->page()->runJavaScript(QStringLiteral("document.getElementById('p').naturalWidth"),
                                                [&, form](const QVariant& v) {
                                                    pictureWidth = v.toInt();
                                                    form->close();
                                                });
        });
    });
    poll.start();
    QTimer::singleShot(60000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();   // never hang
    });
    trigger(frame, "actPreviewHTML");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^HTML preview \\(\\d+x\\d+\\)$")).match(caption).hasMatch())
        << caption.toStdString();
    EXPECT_EQ(title, "The page");
    EXPECT_EQ(pictureWidth, 7);
    EXPECT_FALSE(shownFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shownFile));
}

} // namespace

int main(int argc, char** argv)
{
    InstallBrowserPreview();   // before the application object, as the program does
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
