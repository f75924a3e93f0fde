// What a new user meets first: the active document, the open dialog, recent files, the
// status bar, full screen, icons and the tab row's grip.
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "shell/FrameActions.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include "FrameTestSupport.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture for these tests: before each test builds its frame, SetUp writes "0" to
// General/NewOnStart, so no frame here starts with an extra untitled document of its own.
class FirstStartTest : public FrameFixture {
protected:
    void SetUp() override { setting("General", "NewOnStart", "0"); }
};

TEST_F(FirstStartTest, TheDocumentStaysActiveWhileAnotherWindowHasTheFocus)
{
    TFrameForm frame(&dialogs);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const QString path = file("kept.txt", "text\n");
    frame.OpenDocument(path);

    // Another program takes the focus: the window and the application are deactivated.
    QApplication::setActiveWindow(nullptr);
    // Clearing the active window and sending ApplicationDeactivate stands in for another program
    // taking the focus; the assertion after it proves the MDI area really lost its active
    // subwindow, so what follows tests ActiveDocument in exactly that state.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    ASSERT_EQ(frame.mdiArea()->activeSubWindow(), nullptr) << "the area has no active window while inactive";

    // updateActions is called by hand because the test does not wait for an idle tick; it
    // recomputes the enabled states and the status panels from ActiveDocument.
    frame.updateActions();
    ASSERT_NE(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), path);
    // Each of these needs a document, so being enabled shows the frame still counts the opened
    // file as current.
    for (const char* name : {"actSave", "actClose", "actCut", "actSearch"})
        EXPECT_TRUE(frame.actions()[name]->isEnabled()) << name;
    // Panel 4 carries the file path after one leading blank; panel 0 holds the caret position,
    // which must not be blanked either.
    EXPECT_EQ(frame.statusPanel(4)->text(), " " + path);
    EXPECT_FALSE(frame.statusPanel(0)->text().isEmpty());
}

TEST_F(FirstStartTest, TheOpenDialogShowsEveryFileStartsHereAndOpensEveryChoice)
{
    // Pairs of description and pattern separated by '|' become Qt's "Description (patterns)"
    // entries joined by ";;"; '*.*' turns into '*' and ';' between patterns turns into a blank.
    EXPECT_EQ(UserDialogs::qtFilter("All Files (*.*)|*.*|C++ (*.cpp;*.h)|*.cpp;*.h"),
              "All Files (*);;C++ (*.cpp *.h)");
    {
        // The inner block destroys this frame before LastDir is written, so the next frame reads
        // the changed settings when it is built.
        TFrameForm frame(&dialogs);
        EXPECT_EQ(frame.openFolder, QDir::currentPath()) << "the folder the program was started from";
    }
    setting("Path", "LastDir", files.filePath("gone"));
    TFrameForm frame(&dialogs);
    EXPECT_EQ(frame.openFolder, QDir::currentPath()) << "a remembered folder that is gone";

    // openNames is the stubbed answer of the open dialog; two of the three names have no
    // extension, and all must open in the order chosen, with openFolder moving to their folder.
    dialogs.openNames = {file("Makefile", "all:\n"), file("a.txt", "a"), file("README", "r")};
    trigger(frame, "actFileOpen");
    EXPECT_EQ(tabs(frame), QStringList({"Makefile", "a.txt", "README"}));
    EXPECT_EQ(frame.openFolder, files.path());
}

// Makes a menu's item the current one, as hovering it does (a submenu pops up).
void hover(QMenu* menu, QAction* item)
{
    menu->setActiveAction(item);
    // The pause gives the menu time to pop up the hovered item's submenu before the caller checks
    // or hides anything.
    QTest::qWait(400);
}

// Hovering Open Recent while it is still disabled must not keep it from popping up later, once a
// file has given it an entry.
TEST_F(FirstStartTest, OpenRecentShowsItsEntriesAfterBeingHoveredWhileEmpty)
{
    TFrameForm frame(&dialogs);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The menu of the menu bar's first action is taken to be the File menu.
    QMenu* fileMenu = frame.menuBar()->actions().first()->menu();
    QMenu& recent = frame.recentFiles().menu();
    EXPECT_FALSE(recent.menuAction()->isEnabled()) << "nothing to reopen yet";

    fileMenu->popup(frame.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    hover(fileMenu, recent.menuAction());
    fileMenu->hide();

    frame.OpenDocument(file("r.txt", "r"));
    EXPECT_TRUE(recent.menuAction()->isEnabled());
    fileMenu->popup(frame.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    hover(fileMenu, recent.menuAction());
    ASSERT_NE(recent.windowHandle(), nullptr);
    EXPECT_TRUE(recent.windowHandle()->isExposed()) << "the submenu with its entry is on screen";
    EXPECT_EQ(recent.actions().size(), 1);
    fileMenu->hide();
}

TEST_F(FirstStartTest, ThePositionFitsSevenDigitsAndCountsDisplayColumns)
{
    TFrameForm frame(&dialogs);
    frame.show();
    QLabel* position = frame.statusPanel(0);
    // The panel must be wide enough for a seven-digit line and a seven-digit column in the "line:
    // column " form.
    EXPECT_LE(position->fontMetrics().horizontalAdvance("1234567: 1234567 "), position->contentsRect().width());

    // "é" is two bytes and one column, the ideograph three bytes and two columns.
    TEditForm* d = frame.OpenDocument(file("u.txt", "\xC3\xA9\xE6\xBC\xA2xy\n"));
    // Byte column 7 comes after 2 + 3 + 1 bytes, which are 1 + 2 + 1 = 4 display columns, so the
    // panel shows column 5; byte column 8, after the "y", shows 6.
    d->engine().SetCaretXY({7, 1});   // after the x
    frame.updateActions();
    EXPECT_EQ(position->text(), "1: 5 ");
    d->engine().SetCaretXY({8, 1});
    frame.updateActions();
    EXPECT_EQ(position->text(), "1: 6 ");
}

TEST_F(FirstStartTest, FullScreenShowsItsButtonAndLeavesByButtonOrEscape)
{
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* d = frame.OpenDocument({});
    QAction* fullScreen = frame.actions()["actViewFullScreen"];
    // The first pass leaves full screen through the action again, the second through the Escape
    // shortcut; both must leave the same state behind.
    for (bool byEscape : {false, true}) {
        trigger(frame, "actViewFullScreen");
        ASSERT_EQ(frame.FullScreenDocument(), d);
        frame.updateActions();
        EXPECT_TRUE(fullScreen->isChecked()) << "the View menu shows the mode";
        EXPECT_TRUE(d->fullScreenBar()->isVisible());
        EXPECT_TRUE(d->fullScreenBar()->actions().contains(fullScreen));
        // While in full screen the document carries the frame's actions so their shortcuts reach
        // it; after leaving they are taken off again, or each shortcut would be registered twice
        // in the frame.
        EXPECT_TRUE(d->actions().contains(frame.actions()["actSave"])) << "the frame's shortcuts work there";
        if (byEscape) {
            auto* escape = d->findChild<QShortcut*>();
            ASSERT_NE(escape, nullptr);
            EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
            // Emitting activated runs the shortcut's handler without sending a key event.
            emit escape->activated();
        } else {
            trigger(frame, "actViewFullScreen");
        }
        EXPECT_EQ(frame.FullScreenDocument(), nullptr);
        frame.updateActions();
        EXPECT_FALSE(fullScreen->isChecked());
        EXPECT_FALSE(d->actions().contains(frame.actions()["actSave"])) << "no shortcut twice in the frame";
        // The Escape shortcut exists only while the document is in full screen.
        EXPECT_EQ(d->findChild<QShortcut*>(), nullptr);
    }
}

TEST_F(FirstStartTest, EveryActionHasAThemeIconAndNoTwoButtonsLookAlike)
{
    TFrameForm frame(&dialogs);
    for (QAction* a : frame.actions().actions()) {
        // Each action needs a theme icon name and a pixmap that is not null at 16x16.
        EXPECT_FALSE(a->icon().name().isEmpty()) << a->objectName().toStdString() << " has no theme icon";
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString() << " draws nothing";
    }
    std::set<QString> names;
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (bar->window() == &frame && !a->isSeparator() && !a->icon().name().isEmpty()) {
                EXPECT_TRUE(names.insert(a->icon().name()).second)
                    << a->objectName().toStdString() << " looks like another button";
            }
    // More than 40 distinct icons shows the loop really went through the frame's toolbars.
    EXPECT_GT(names.size(), 40u);
}

TEST_F(FirstStartTest, TheTabRowHasASlimGripForATitle)
{
    TFrameForm frame(&dialogs);
    frame.show();
    // The tab dock's title bar is replaced by a grip drawn vertically at its side, at most 16
    // pixels wide, so the dock is hardly taller than the tab bar itself.
    QWidget* grip = frame.tabDock()->titleBarWidget();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(frame.tabDock()->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    EXPECT_LE(grip->width(), 16);
    EXPECT_LE(frame.tabDock()->height(), frame.tabBar()->height() + 12) << "no title bar above the tabs";
}

} // namespace
