/*
 * Drives the View menu: toggling the toolbars, the tab dock, the status bar and the side panel,
 * keeping their check marks in step, filling the syntax-highlight menu, and moving the active
 * document into and out of a full-screen window of its own. It also saves and restores where each
 * of seven layout elements sits, one "Toolbars<name>" section per element in the settings file.
 * restoreDocking reads back the row ranks and positions that saveDocking writes. The class keeps
 * its menu itself and reaches everything else through frame_.
 */
#include "shell/ViewCommands.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterCatalogue.h"
#include "shell/TFrameForm.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace {

// The elements both docking loops walk, in this order; the first five are toolbars found by name,
// the last two are docks reached through element.
const char* const Elements[] = {"MainToolbar", "EditToolbar", "ServiceToolbar", "HTMLBar", "ExtToolbar",
                                "TabControl", "SidePanel"};

QString dockName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea: return QStringLiteral("DockTop");
    case Qt::BottomDockWidgetArea: return QStringLiteral("DockBottom");
    case Qt::LeftDockWidgetArea: return QStringLiteral("DockLeft");
    case Qt::RightDockWidgetArea: return QStringLiteral("DockRight");
    // Any other area, including none, is stored as the top dock.
    default: return QStringLiteral("DockTop");
    }
}

Qt::DockWidgetArea dockArea(const QString& name)
{
    if (name == QLatin1String("DockTop")) return Qt::TopDockWidgetArea;
    if (name == QLatin1String("DockBottom")) return Qt::BottomDockWidgetArea;
    if (name == QLatin1String("DockLeft")) return Qt::LeftDockWidgetArea;
    if (name == QLatin1String("DockRight")) return Qt::RightDockWidgetArea;
    // Unknown names, among them the "+" that marks a floating element and an empty string, give no
    // area, and restoreDocking then leaves the element where it is.
    return Qt::NoDockWidgetArea;
}

// Toolbar and dock areas share their values; the stored state names docks.
Qt::ToolBarArea toolBarArea(Qt::DockWidgetArea area) { return Qt::ToolBarArea(int(area)); }
Qt::DockWidgetArea dockAreaOf(Qt::ToolBarArea area) { return Qt::DockWidgetArea(int(area)); }

bool horizontal(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

} // namespace

ViewCommands::ViewCommands(TFrameForm& frame) : frame_(frame), highlighterMenu_(QStringLiteral("Syntax highlight"))
{
    TActionList& a = frame_.actions();
    toggleToolbar("actViewMainToolbar", "MainToolbar");
    toggleToolbar("actViewEditToolbar", "EditToolbar");
    toggleToolbar("actViewServiceToolbar", "ServiceToolbar");
    toggleToolbar("actViewHTMLBar", "HTMLBar");
    // Tabs, status bar and side panel write their new state straight to the View section; the
    // toolbar toggles write nothing here.
    a.handle("actViewTabs", [this] {
        QDockWidget* dock = frame_.tabDock();
        dock->setVisible(!dock->isVisible());
        WriteSettingBool(SettingsFilePath(), QStringLiteral("View"), QStringLiteral("Tabs"), dock->isVisible());
    });
    a.handle("actViewStatus", [this] {
        QStatusBar* bar = frame_.statusBar();
        bar->setVisible(!bar->isVisible());
        WriteSettingBool(SettingsFilePath(), QStringLiteral("View"), QStringLiteral("StatusBar"), bar->isVisible());
    });
    a.handle("actViewTree", [this] {
        QDockWidget* panel = frame_.sidePanel();
        panel->setVisible(!panel->isVisible());
        WriteSettingBool(SettingsFilePath(), QStringLiteral("View"), QStringLiteral("Tree"), panel->isVisible());
    });
    a.handle("actViewFullScreen", [this] { toggleFullScreen(); });
}

void ViewCommands::toggleToolbar(const char* action, const char* toolbar)
{
    const QString name = QString::fromLatin1(toolbar);
    frame_.actions().handle(action, [this, name] {
        QToolBar* bar = frame_.toolBar(name);
        bar->setVisible(!bar->isVisible());
    });
}

void ViewCommands::updateChecks(TEditForm*)
{
    TActionList& a = frame_.actions();
    // isHidden rather than isVisible: it reflects the element's own hidden flag, so the marks are
    // right even before the frame itself is shown.
    a["actViewMainToolbar"]->setChecked(!frame_.toolBar(QStringLiteral("MainToolbar"))->isHidden());
    a["actViewEditToolbar"]->setChecked(!frame_.toolBar(QStringLiteral("EditToolbar"))->isHidden());
    a["actViewServiceToolbar"]->setChecked(!frame_.toolBar(QStringLiteral("ServiceToolbar"))->isHidden());
    a["actViewHTMLBar"]->setChecked(!frame_.toolBar(QStringLiteral("HTMLBar"))->isHidden());
    a["actViewExtToolbar"]->setChecked(!frame_.toolBar(QStringLiteral("ExtToolbar"))->isHidden());
    a["actViewTabs"]->setChecked(!frame_.tabDock()->isHidden());
    a["actViewStatus"]->setChecked(!frame_.statusBar()->isHidden());
    a["actViewTree"]->setChecked(!frame_.sidePanel()->isHidden());
    // Full screen stays enabled while a document is full screen, and shows the mode.
    if (frame_.FullScreenDocument())
        a["actViewFullScreen"]->setEnabled(true);
    a["actViewFullScreen"]->setChecked(frame_.FullScreenDocument() != nullptr);
}

void ViewCommands::buildHighlighterMenu()
{
    // clear deletes the previous items, so rebuilding after the highlighters change does not pile
    // up entries.
    highlighterMenu_.clear();
    QStringList names;
    for (TCustomHighlighter* h : frame_.highlighters()) names << highlighterDisplayName(*h);
    // Several highlighters may share a display name; one entry serves them all, and the lookup by
    // name decides which is applied.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    // Acts on whichever document is active when an item is clicked, not when the menu was built;
    // with none active the click does nothing.
    auto choose = [this](const QString& caption) {
        TEditForm* document = frame_.ActiveDocument();
        if (!document)
            return;
        // The lookup uses the caption with ampersands removed, so a mnemonic marker in an item's
        // text does not spoil the match.
        document->setHighlighter(HighlighterByName(frame_.highlighters(), StripAmpersands(caption)));
    };
    QAction* none = highlighterMenu_.addAction(QStringLiteral("None"));
    // Each connection uses its action as context, so it goes away with the action when the menu is
    // cleared.
    QObject::connect(none, &QAction::triggered, none, [choose] { choose(QStringLiteral("None")); });
    highlighterMenu_.addSeparator();
    for (const QString& name : names) {
        QAction* item = highlighterMenu_.addAction(name);
        QObject::connect(item, &QAction::triggered, item, [choose, item] { choose(item->text()); });
    }
}

void ViewCommands::toggleFullScreen()
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    // Entering: the document leaves its MDI sub-window and becomes a frameless top-level window
    // covering the frame's screen.
    if (!frame_.FullScreenDocument()) {
        QMdiSubWindow* window = document->subWindow();
        // Recorded first, so ActiveDocument already returns this document while it is being moved.
        frame_.setFullScreenDocument(document);
        document->wasMaximized = window && window->isMaximized();
        // Bounds are saved only for a normal window; a minimized or maximized one keeps earlier
        // bounds, and leaving checks wasMaximized first.
        if (window && !window->isMinimized() && !window->isMaximized())
            document->normalBounds = window->geometry();
        if (window) {
            // The hidden sub-window stays behind to take the document back on leaving.
            window->setWidget(nullptr);
            window->hide();
        }
        document->setParent(nullptr);
        document->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        const QScreen* screen = frame_.screen();
        if (screen) document->setGeometry(screen->geometry());
        // Its own window now: the frame's shortcuts work there too, its bar holds the
        // one button that leaves, and so does Esc.
        QAction* fullScreen = frame_.actions()["actViewFullScreen"];
        // The check keeps the button from being added twice when full screen is entered again.
        if (!document->fullScreenBar()->actions().contains(fullScreen))
            document->fullScreenBar()->addAction(fullScreen);
        // An action's shortcut works only in the window of a widget holding it, so the detached
        // document must hold the frame's actions.
        document->addActions(frame_.actions().actions());
        // Named so the leaving branch can find and delete it; otherwise each entry would add
        // another Esc shortcut.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), document, [this] { toggleFullScreen(); });
        escape->setObjectName(QStringLiteral("leaveFullScreen"));
        document->fullScreenBar()->show();
        document->showFullScreen();
        document->activateWindow();
        return;
    }
    // Leaving uses the recorded document, whichever document is active.
    document = frame_.FullScreenDocument();
    document->hide();
    document->fullScreenBar()->hide();
    // Back inside the frame, whose window has the actions already.
    for (QAction* action : frame_.actions().actions())
        document->removeAction(action);
    delete document->findChild<QShortcut*>(QStringLiteral("leaveFullScreen"));
    // Cleared before setWidget so the document is an ordinary child again when the sub-window
    // takes it.
    document->setWindowFlags(Qt::Widget);
    if (QMdiSubWindow* window = document->subWindow()) {
        window->setWidget(document);
        window->show();
        // The maximized state wins; otherwise the saved bounds are used only if they were ever
        // recorded.
        if (document->wasMaximized) window->showMaximized();
        else if (document->normalBounds.isValid()) window->setGeometry(document->normalBounds);
        frame_.mdiArea()->setActiveSubWindow(window);
    }
    document->show();
    // Cleared only after the document is back, so ActiveDocument returns to the active
    // sub-window's document.
    frame_.setFullScreenDocument(nullptr);
    frame_.activateWindow();
    frame_.raise();
}

QWidget* ViewCommands::element(const QString& name) const
{
    // Toolbar names are tried first, then the two dock names; any other name gives null.
    if (QToolBar* bar = frame_.toolBar(name)) return bar;
    if (name == QLatin1String("TabControl")) return frame_.tabDock();
    if (name == QLatin1String("SidePanel")) return frame_.sidePanel();
    return nullptr;
}

void ViewCommands::restoreDocking()
{
    const SettingsFile settings(SettingsFilePath());
    struct Placement {
        QToolBar* bar;
        int row, pos;
    };
    std::map<Qt::DockWidgetArea, std::vector<Placement>> rows;
    for (const char* name : Elements) {
        const QString section = QStringLiteral("Toolbars") + QString::fromLatin1(name);
        // Only revisions 2 and 3 are read; a missing section reads as 0 and is skipped.
        const int rev = settings.readInteger(section, QStringLiteral("Rev"), 0);
        if (rev != 2 && rev != 3)
            continue;   // no usable state: the element keeps its default
        QWidget* w = element(QString::fromLatin1(name));
        // A missing Visible key keeps the element's current state.
        const bool visible = settings.readBool(section, QStringLiteral("Visible"), !w->isHidden());
        const QString dockedTo = settings.readString(section, QStringLiteral("DockedTo"), {});
        // LastDock defaults to DockedTo, so a docked element without it stays in that area.
        const QString lastDock = settings.readString(section, QStringLiteral("LastDock"), dockedTo);
        const bool floating = dockedTo == QLatin1String("+");
        Qt::DockWidgetArea area = dockArea(floating ? lastDock : dockedTo);
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // Toolbars float only by being dragged; a floating one returns to its last dock.
            if (area != Qt::NoDockWidgetArea)
                rows[area].push_back({bar, settings.readInteger(section, QStringLiteral("DockRow"), 0),
                                      settings.readInteger(section, QStringLiteral("DockPos"), 0)});
        } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            // A dock goes to the stored area only if that area is among its allowed ones;
            // otherwise it stays where the frame put it.
            if (area != Qt::NoDockWidgetArea && (dock->allowedAreas() & area))
                frame_.addDockWidget(area, dock);
            if (floating) {
                dock->setFloating(true);
                // Missing float coordinates keep the dock's current position.
                dock->move(settings.readInteger(section, QStringLiteral("FloatLeft"), dock->x()),
                           settings.readInteger(section, QStringLiteral("FloatTop"), dock->y()));
            }
        }
        w->setVisible(visible);
    }
    // Toolbars are re-added area by area in stored order, since each bar added to an area is
    // placed after the bars already there.
    for (auto& [area, placements] : rows) {
        std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
            return a.row != b.row ? a.row < b.row : a.pos < b.pos;
        });
        int row = -1;
        for (const Placement& p : placements) {
            // removeToolBar hides the bar, so its visibility is taken first and put back after
            // re-adding.
            const bool visible = !p.bar->isHidden();
            frame_.removeToolBar(p.bar);
            // A break goes in whenever the stored row changes; only the change matters, so rows 0
            // and 2 still give one break. Example: A (0,0), B (0,200), C (1,0) become A and B on
            // one line, then C below.
            if (row >= 0 && p.row != row) frame_.addToolBarBreak(toolBarArea(area));
            frame_.addToolBar(toolBarArea(area), p.bar);
            p.bar->setVisible(visible);
            row = p.row;
        }
    }
}

void ViewCommands::saveDocking()
{
    SettingsFile settings(SettingsFilePath());
    // Rows are the distinct offsets across the dock, positions the offsets along it.
    std::map<Qt::DockWidgetArea, std::vector<int>> rowOffsets;
    for (const char* name : Elements)
        if (auto* bar = qobject_cast<QToolBar*>(element(QString::fromLatin1(name)))) {
            const Qt::DockWidgetArea area = dockAreaOf(frame_.toolBarArea(bar));
            // Example: top toolbars at y 0, 0 and 30 give the offsets {0, 30}.
            rowOffsets[area].push_back(horizontal(area) ? bar->y() : bar->x());
        }
    for (auto& [area, offsets] : rowOffsets) {
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    }
    for (const char* name : Elements) {
        QWidget* w = element(QString::fromLatin1(name));
        const QString section = QStringLiteral("Toolbars") + QString::fromLatin1(name);
        Qt::DockWidgetArea area;
        bool floating;
        int row = 0, pos = 0;
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            area = dockAreaOf(frame_.toolBarArea(bar));
            floating = bar->isFloating();
            const auto& offsets = rowOffsets[area];
            const int across = horizontal(area) ? bar->y() : bar->x();
            // Row is the rank of the bar's offset: the bar at y 30 gets row 1, the two at y 0 row
            // 0; pos is the offset along the dock, which restoreDocking uses only for order.
            row = int(std::lower_bound(offsets.begin(), offsets.end(), across) - offsets.begin());
            pos = horizontal(area) ? bar->x() : bar->y();
        } else {
            // The elements that are not toolbars are the two docks, which save 0 for both row and
            // position.
            auto* dock = static_cast<QDockWidget*>(w);
            area = frame_.dockWidgetArea(dock);
            floating = dock->isFloating();
        }
        settings.writeInteger(section, QStringLiteral("Rev"), 3);
        settings.writeBool(section, QStringLiteral("Visible"), !w->isHidden());
        // A floating element is stored as "+", with its area kept in LastDock so it can be placed
        // there again.
        settings.writeString(section, QStringLiteral("DockedTo"), floating ? QStringLiteral("+") : dockName(area));
        settings.writeString(section, QStringLiteral("LastDock"), dockName(area));
        settings.writeInteger(section, QStringLiteral("DockRow"), row);
        settings.writeInteger(section, QStringLiteral("DockPos"), pos);
        // Float coordinates are written as 0 for docked elements; restoreDocking reads them only
        // for floating docks.
        settings.writeInteger(section, QStringLiteral("FloatLeft"), floating ? w->x() : 0);
        settings.writeInteger(section, QStringLiteral("FloatTop"), floating ? w->y() : 0);
    }
    // All sections reach the file in one save after every element is written.
    settings.save();
}
