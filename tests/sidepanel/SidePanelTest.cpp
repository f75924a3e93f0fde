// The side panel in the frame: the file tree opening files, and the clipboard page
// following the clipboard.
#include "sidepanel/FileTreeModel.h"
#include "sidepanel/TFileTree.h"
#include "sidepanel/TSidePanel.h"

#include "FrameTestSupport.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Builds a visible main frame for each test and finds the side panel widget inside its dock; the
// tests drive the tree with real mouse events on its viewport.
class SidePanelTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // With NewOnStart set to 0, the tests expect the frame to start with no documents open.
        setting("General", "NewOnStart", "0");
        frame = std::make_unique<TFrameForm>(&dialogs);
        frame->resize(800, 600);
        frame->show();
        // qobject_cast yields null when the dock's widget is not a TSidePanel, and the assertion
        // stops the test before panel is used.
        panel = qobject_cast<TSidePanel*>(frame->sidePanel()->widget());
        ASSERT_NE(panel, nullptr);
    }
    TFileTree& tree() { return panel->fileTree(); }
    FileTreeModel& model() { return tree().fileModel(); }

    // The tree showing only the test's folder, expanded and read.
    QModelIndex showFolder()
    {
        // Replaces all places with the single fixture folder labelled Files, so row 0 under the
        // root is that folder.
        tree().Refresh({{"Files", files.path()}});
        const QModelIndex place = model().index(0, 0, model().rootItem());
        expandAndWait(place);
        return place;
    }
    void expandAndWait(const QModelIndex& index)
    {
        tree().expand(index);
        const QDeadlineTimer deadline(10000);
        // Keeps waiting while the item is still unfetched or still loading, which covers both the
        // time before expanding leads to a fetch and the read itself. After ten seconds it stops
        // quietly, and the assertions that follow then fail.
        while ((model().canFetchMore(index) || model().isLoading(index)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Finds a row under parent by its display text; when nothing matches it records a non-fatal
    // failure and returns an invalid index.
    QModelIndex child(const QModelIndex& parent, const QString& name)
    {
        for (int r = 0; r < model().rowCount(parent); ++r)
            if (model().index(r, 0, parent).data().toString() == name) return model().index(r, 0, parent);
        ADD_FAILURE() << "no " << qPrintable(name);
        return {};
    }
    void doubleClick(const QModelIndex& index)
    {
        // Scrolls first so the item's rectangle is inside the viewport; both clicks go to the
        // viewport at the center of that rectangle.
        tree().scrollTo(index);
        const QPoint at = tree().visualRect(index).center();
        // A plain click selects the item before the double click is sent.
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    }
    // Collects the file name of each open document, for comparing with expected paths.
    QStringList openFiles()
    {
        QStringList out;
        for (TEditForm* d : frame->documents()) out << d->DocumentFileName();
        return out;
    }

    // Owned here, so the frame is destroyed at the end of each test; panel points into it and does
    // not own it.
    std::unique_ptr<TFrameForm> frame;
    TSidePanel* panel = nullptr;
};

TEST_F(SidePanelTest, ThePanelStartsOnTheTreeWithTheComputerAndItsPlaces)
{
    // At start the tree is the current page and its button is checked.
    EXPECT_EQ(panel->currentPage(), &tree());
    EXPECT_TRUE(panel->explorerButton().isChecked());
    const QModelIndex root = model().rootItem();
    EXPECT_EQ(root.data().toString(), "Computer");
    EXPECT_TRUE(tree().isExpanded(root));
    ASSERT_GE(model().rowCount(root), 1);
    // The first place is the file system root.
    EXPECT_EQ(model().pathOf(model().index(0, 0, root)), "/");
    EXPECT_TRUE(tree().ShowFiles());

    // Clicking the clipboard button switches the page and unchecks the explorer button; clicking
    // explorer switches back.
    panel->clipboardButton().click();
    EXPECT_EQ(panel->currentPage(), panel->clipboardPage());
    EXPECT_FALSE(panel->explorerButton().isChecked());
    panel->explorerButton().click();
    EXPECT_EQ(panel->currentPage(), &tree());
}

// Double clicking a folder selects and expands it without opening anything, double clicking a file
// opens it, and double clicking the root opens nothing.
TEST_F(SidePanelTest, DoubleClickingAFileOpensItAndAFolderOnlyExpands)
{
    const QString text = file("notes.txt", "hello");
    file("sub/inner.txt", "x");
    const QModelIndex place = showFolder();
    const QModelIndex sub = child(place, "sub");
    const QModelIndex notes = child(place, "notes.txt");

    doubleClick(sub);
    EXPECT_TRUE(openFiles().isEmpty());
    // For a folder, SelectedPath is its path without a trailing slash and SelectedFile is empty.
    EXPECT_EQ(tree().SelectedPath(), files.filePath("sub"));
    EXPECT_EQ(tree().SelectedFile(), "");
    EXPECT_TRUE(tree().isExpanded(sub));

    doubleClick(notes);
    EXPECT_EQ(openFiles(), QStringList{text});
    // For a file, SelectedPath is its containing folder with a trailing slash and SelectedFile is
    // the full path of the file.
    EXPECT_EQ(tree().SelectedPath(), files.path() + "/");
    EXPECT_EQ(tree().SelectedFile(), text);
    EXPECT_TRUE(tree().MouseOverItem());

    // The root after a file: nothing more opens.
    doubleClick(model().rootItem());
    // The root reports the fixed path "Drives", not its label "Computer".
    EXPECT_EQ(tree().SelectedPath(), "Drives");
    EXPECT_EQ(tree().SelectedFile(), "");
    EXPECT_EQ(openFiles().size(), 1);
    // No message dialog appeared during any of the clicks; if one did, the joined messages are
    // printed.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join('\n'));
}

TEST_F(SidePanelTest, PipesAndVanishedFilesGiveAMessageAndOpenNothing)
{
    const QString fifo = files.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString gone = file("gone.txt", "x");
    const QModelIndex place = showFolder();
    doubleClick(child(place, "pipe"));
    // Double clicking the pipe shows exactly one message and opens nothing.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].endsWith("is a named pipe, not a file.")) << qPrintable(dialogs.shown[0]);

    // Removed after the tree was read, so the row still exists while the file does not.
    QFile::remove(gone);
    doubleClick(child(place, "gone.txt"));
    EXPECT_EQ(tree().SelectedFile(), "");
    // A vanished file opens nothing and adds no message, so the count stays at the pipe's one.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(openFiles().isEmpty());
}

TEST_F(SidePanelTest, HiddenEntriesAreGhostedAndAFolderOfThemStillOpens)
{
    file("dots/.a", "a");
    file("dots/.b", "b");
    const QModelIndex place = showFolder();
    const QModelIndex dots = child(place, "dots");
    // A folder that holds only hidden entries still shows an arrow.
    EXPECT_TRUE(model().hasChildren(dots));
    expandAndWait(dots);
    ASSERT_EQ(model().rowCount(dots), 2);
    const QModelIndex hidden = model().index(0, 0, dots);
    // Hidden rows use the palette's disabled text color as their foreground.
    EXPECT_EQ(hidden.data(Qt::ForegroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    // Rows that are not hidden leave the foreground role unset, so the view's default color
    // applies.
    EXPECT_FALSE(dots.data(Qt::ForegroundRole).isValid());
    // Hidden rows still get an icon.
    EXPECT_FALSE(hidden.data(Qt::DecorationRole).isNull());
}

TEST_F(SidePanelTest, TheClipboardPageSwapsBetweenAPictureAndText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard->setImage(picture);
    // processEvents lets the clipboard's change signal reach the panel before its views are
    // checked.
    QCoreApplication::processEvents();
    ASSERT_FALSE(panel->imageView().pixmap().isNull());
    EXPECT_EQ(panel->imageView().pixmap().size(), QSize(24, 16));
    // An image shows the image area and hides the text view; text does the reverse.
    EXPECT_FALSE(panel->imageArea().isHidden());
    EXPECT_TRUE(panel->textView().isHidden());

    clipboard->setText(QStringLiteral("copied text"));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->textView().toPlainText(), "copied text");
    EXPECT_FALSE(panel->textView().isHidden());
    EXPECT_TRUE(panel->imageArea().isHidden());
    EXPECT_TRUE(panel->textView().isReadOnly());

    // A copied document is shown in part, saying how much is left out.
    clipboard->setText(QString(TSidePanel::ShownTextLimit + 5, u'x'));
    // Text longer than ShownTextLimit is cut to that many characters and followed by a note on a
    // new line; 5 extra characters give "[... 5 more characters]".
    QCoreApplication::processEvents();
    const QString shown = panel->textView().toPlainText();
    EXPECT_TRUE(shown.startsWith(QString(TSidePanel::ShownTextLimit, u'x')));
    EXPECT_TRUE(shown.endsWith("\n[... 5 more characters]"));
}

} // namespace
