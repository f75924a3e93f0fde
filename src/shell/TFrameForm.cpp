/*
 * Builds and runs the main window: a multi-document area whose windows are mirrored by a dockable
 * tab row, a side panel, five toolbars, the menus and a five-panel status bar. The constructor
 * creates the command objects in a fixed order, each handed the frame. It then loads highlighters,
 * settings, toolbars, shortcuts and recent files, and a failure there is reported only once the
 * event loop runs. A repeating timer drives updateActions, which enables each action by its update
 * rule and refreshes the status bar. Tabs and document windows are paired by caption text, and
 * closing the frame asks each document in turn before any settings are written.
 */
#include "shell/TFrameForm.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "documents/CollectionCommands.h"
#include "documents/DocumentCommands.h"
#include "documents/EditCommands.h"
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "hexview/HexCommands.h"
#include "encoding/FormatCommands.h"
#include "ftp/dialogs/FtpCommands.h"
#include "extensions/ExtensionCommands.h"
#include "extensions/script/ScriptHost.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"
#include "html/dialogs/HtmlCommands.h"
#include "options/dialogs/OptionsCommands.h"
#include "printing/dialogs/PrintCommands.h"
#include "recovery/DiskChangeCommands.h"
#include "recovery/RecoveryCommands.h"
#include "search/dialogs/SearchCommands.h"
#include "spelling/SpellCommands.h"
#include "shell/AboutDialog.h"
#include "shell/ShellOpen.h"
#include "shell/TDockHandle.h"
#include "shell/TDocumentTabBar.h"
#include "shell/UserDialogs.h"
#include "shell/ViewCommands.h"
#include "sidepanel/TSidePanel.h"

#include <QSet>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The settings file path is asked for again on each call rather than kept in a member.
QString ini() { return SettingsFilePath(); }

// The document window commands act on: the active one, and while the frame is inactive
// (another program has the focus, and the area then has no active window) the one
// activated last.
QMdiSubWindow* currentWindowOf(const QMdiArea* area)
{
    if (QMdiSubWindow* window = area->currentSubWindow())
        return window;
    // In activation-history order the most recently activated window comes last, so last() is the
    // one to fall back on; with no windows at all the result is null.
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    return history.isEmpty() ? nullptr : history.last();
}

// Where the file dialogs start when no folder of their own is known: the folder the
// program was started from, else the home folder.
QString startFolder()
{
    // Both checks are needed: a start folder that was removed or cannot be read falls back to the
    // home folder rather than leaving the file dialogs on a dead path.
    const QString current = QDir::currentPath();
    return QFileInfo(current).isDir() && QFileInfo(current).isReadable() ? current : QDir::homePath();
}

// The frame caption: the title, the first two parts of the file version, the comment.
QString frameCaption()
{
    const QString version = VersionInfoString({}, QStringLiteral("FileVersion"));
    const QString shortVersion = version.section(u'.', 0, 1);
    return QStringLiteral("Norvel %1 %2").arg(shortVersion, VersionInfoString({}, QStringLiteral("Comments")));
}

// A script's FTP arguments as a login: no account alias, no line-break conversion.
TFTPLogin scriptLogin(const ScriptFtpLogin& l)
{
    TFTPLogin login;
    login.Server = l.server;
    login.Username = l.user;
    login.Password = l.password;
    login.FileName = l.remotePath;
    login.Port = l.port;
    login.Ascii = l.ascii;
    login.Passive = l.passive;
    return login;
}

// The toolbars, their captions and default buttons ("|" a separator).
struct ToolbarDefinition {
    // The object name, which toolBar() looks up and under which the toolbar's placement is stored.
    const char* name;
    // The visible title of the toolbar.
    const char* caption;
    // Action names looked up in the action list, in the order the buttons appear.
    QList<const char*> buttons;
};

// buildToolbars fills toolBars_ in this order but then places each bar by name, so reordering
// entries here does not move the bars on screen.
const QList<ToolbarDefinition> ToolbarDefinitions = {
    {"MainToolbar", "Main Toolbar",
     {"actFileNew", "actNewFromTemplate", "actFileOpen", "actOpenFromFTP", "actSave", "actSaveAll", "|", "actPrint",
      "actPrintPreview", "actPageSetup", "|", "actClose", "actCloseAll"}},
    {"EditToolbar", "Edit Toolbar",
     {"actUndo", "actRedo", "|", "actCut", "actCopy", "actPaste", "actSelectAll", "|", "actWordWrap", "|",
      "actSearch", "actReplace", "actFindFiles"}},
    {"ServiceToolbar", "Service Toolbar",
     {"actIncrease", "actDecrease", "|", "actDateTime", "actEncoding", "actSort", "|", "actViewFullScreen",
      "actFavourite", "|", "actSpellCheck", "actHEX", "actOptions"}},
    {"HTMLBar", "HTML Toolbar",
     {"actPreviewHTML", "|", "actHTMLBold", "actHTMLItalic", "actHTMLUnderline", "actHTMLFont", "|", "actHTMLLink",
      "actHTMLImage", "actHTMLTable", "actHTMLColor", "actHTMLComment", "|", "actHTMLP", "actHTMLPre", "actHTMLBr",
      "actHTMLCenter", "actHTMLMarker", "actHTMLHr"}},
    {"ExtToolbar", "Extensions Toolbar", {"actPlugins", "actScripts", "actTools", "|"}},
};

} // namespace

// When no dialogs object is passed the frame makes and owns one, and dialogs_ points at it.
// Because dialogs_ reads ownDialogs_, ownDialogs_ must be declared before dialogs_ in the class.
// The tab bar starts without a parent and gets one when buildDocks makes it the dock's widget.
TFrameForm::TFrameForm(UserDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), ownDialogs_(dialogs ? nullptr : new UserDialogs), dialogs_(dialogs ? dialogs : ownDialogs_.get()),
      actions_(new TActionList(this)), mdi_(new QMdiArea(this)), tabBar_(new TDocumentTabBar),
      idleTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("FrameForm"));
    // Needed for dragEnterEvent and dropEvent to receive file drags at all.
    setAcceptDrops(true);
    setCentralWidget(mdi_);
    mdi_->setViewMode(QMdiArea::SubWindowView);
    // Lets eventFilter see double clicks on the empty document area.
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TFrameForm::subWindowActivated);
    connect(tabBar_, &QTabBar::currentChanged, this, &TFrameForm::tabChanged);

    // Frame creation, in its order.
    untitledCounter_ = 0;
    // Both folders start from the single saved LastDir value; an empty or no longer existing
    // folder makes both fall back to startFolder.
    openFolder = saveFolder = ReadSettingString(ini(), QStringLiteral("Path"), QStringLiteral("LastDir"), QString());
    if (openFolder.isEmpty() || !QFileInfo(openFolder).isDir())
        openFolder = saveFolder = startFolder();
    // Status bar, docks and toolbars come before the command objects: buildDocks creates
    // sidePanel_, which the side panel content below is placed in.
    buildStatusBar();
    buildDocks();
    buildToolbars();
    // DocumentCommands must exist before the beforeCommand hook runs, since the hook calls
    // settleLoad on it.
    recentFiles_ = std::make_unique<RecentFiles>(*this);
    documentCommands_ = std::make_unique<DocumentCommands>(*this);
    // A document still loading is read in full before a command that may need all of it.
    actions_->beforeCommand = [this](const QString& name) {
        // Commands in this set, and every command whose name starts with actView, run on a
        // document whose lines are only partly read. Any other command first has settleLoad finish
        // the active document, and settleLoad's result becomes the hook's answer.
        static const QSet<QString> loadedLinesSuffice = {
            "actFileNew", "actNewFromTemplate", "actFileOpen", "actFavourite", "actOpenGroup", "actOpenFromFTP",
            "actProxySettings", "actClose", "actCloseAll", "actExit", "actReload", "actCopy", "actFindFiles",
            "actProperties", "actHEX", "actPrinterSetup", "actPageSetup", "actOptions", "actOptionsToolbar",
            "actNext", "actPrev", "actTile", "actCascade", "actArrangeIcons", "actHelp", "actHomepage",
            "actSupportMail", "actAbout", "actWordWrap", "actColumnMode", "actUndo", "actRedo", "actCut",
            "actPaste", "actDelete", "actSelectLine", "actDuplicateLine", "actDeleteLine"};
        if (loadedLinesSuffice.contains(name) || name.startsWith(QLatin1String("actView")))
            return true;
        return documentCommands_->settleLoad(ActiveDocument());
    };
    editCommands_ = std::make_unique<EditCommands>(*this);
    collectionCommands_ = new CollectionCommands(*this);
    spellCommands_ = new SpellCommands(*this);
    searchCommands_ = std::make_unique<SearchCommands>(*this);
    viewCommands_ = std::make_unique<ViewCommands>(*this);
    hexCommands_ = std::make_unique<HexCommands>(*this);
    // The content is created only now because it needs the dock made in buildDocks. Its openFile
    // signal is connected before start() is called, so any file it reports from start on reaches
    // OpenDocument.
    auto* sidePanelContent = new TSidePanel(sidePanel_);
    sidePanel_->setWidget(sidePanelContent);
    connect(sidePanelContent, &TSidePanel::openFile, this, [this](const QString& path) { OpenDocument(path); });
    sidePanelContent->start();
    formatCommands_ = std::make_unique<FormatCommands>(*this);
    ftpCommands_ = std::make_unique<FtpCommands>(*this);
    htmlCommands_ = std::make_unique<HtmlCommands>(*this);
    printCommands_ = std::make_unique<PrintCommands>(*this);
    optionsCommands_ = std::make_unique<OptionsCommands>(*this);
    extensionCommands_ = std::make_unique<ExtensionCommands>(*this);
    // Scripts reach FTP through the FTP commands.
    ScriptHost::setFtp({[](TFrameForm& frame, const ScriptFtpLogin& l) { frame.ftpCommands().openWithLogin(scriptLogin(l)); },
                        [](TFrameForm& frame, const ScriptFtpLogin& l) {
                            TFTPLogin login = scriptLogin(l);
                            frame.ftpCommands().saveActive(login);
                        }});
    diskChangeCommands_ = std::make_unique<DiskChangeCommands>(*this);
    recoveryCommands_ = std::make_unique<RecoveryCommands>(*this);
    // Menus are built only after all command objects exist, because they embed the recent-files
    // menu, the highlighter menu and the extension run menus that those objects own.
    buildMenus();
    // Runs after buildDocks, since it sizes the side panel and sets the visibility of both docks.
    restorePlacement();
    setWindowTitle(frameCaption());
    QString startError;
    // Every step that reads highlighter, settings or toolbar data sits in this block, so a single
    // failure skips the remaining steps but not the window state, caption or timer below.
    try {
        viewCommands_->restoreDocking();
        highlighters_ = HighlighterRegistry::createAll();
        // highlighters_ keeps ownership; the plain pointer list is what the settings loader and
        // the catalogue take.
        for (const auto& h : highlighters_) highlighterPointers_.push_back(h.get());
        LoadHighlighterSettings(highlighterPointers_);
        ApplySettings();
        optionsCommands_->LoadToolbars();
        catalogue_ = std::make_unique<HighlighterCatalogue>(highlighterPointers_);
        viewCommands_->buildHighlighterMenu();
        optionsCommands_->loadShortcuts();
        recentFiles_->load();
    } catch (const std::exception& e) {
        // The frame still gets its menus and window state; the error is shown after.
        startError = QString::fromUtf8(e.what());
        // A catalogue is still made over whatever highlighters were created before the failure, so
        // later code that reads catalogue_, such as openFilter, finds one.
        if (!catalogue_) catalogue_ = std::make_unique<HighlighterCatalogue>(highlighterPointers_);
    }
    if (!startError.isEmpty())
        QTimer::singleShot(0, this, [this, startError] { dialogs_->error(this, startError); });
    // Saved state 2 is maximized and 1 minimized, the same encoding savePlacement writes; any
    // other value leaves the window normal.
    const int state = ReadSettingInteger(ini(), QStringLiteral("Position"), QStringLiteral("WindowState"), 0);
    if (state == 2) setWindowState(Qt::WindowMaximized);
    else if (state == 1) setWindowState(Qt::WindowMinimized);

    // The idle phase: action states and the status bar.
    idleTimer_->setInterval(150);
    // Every 150 ms updateActions recomputes the enabled state of all actions and the status bar.
    connect(idleTimer_, &QTimer::timeout, this, &TFrameForm::updateActions);
    idleTimer_->start();
    // An immediate call gives the actions their states before the first tick.
    updateActions();
}

TFrameForm::~TFrameForm()
{
    // The timer is stopped first so no further updateActions tick is started once teardown begins.
    idleTimer_->stop();
    // Documents go before the highlighters they use.
    for (QMdiSubWindow* window : mdi_->subWindowList()) delete window;
    // The full-screen document may be outside the area's window list (documents() prepends it
    // separately), so it is deleted on its own when the pointer is still set.
    if (fullScreen_) delete fullScreen_.data();
}

// ---- layout ------------------------------------------------------------------------------

void TFrameForm::buildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // One width per panel; 0 marks the last panel, which is added with stretch factor 1 and takes
    // the remaining space, while the others get a fixed width.
    const int widths[] = {50, 77, 81, 128, 0};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(bar);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (widths[i]) panel->setFixedWidth(widths[i]);
        // The position takes lines and columns of seven digits.
        if (i == 0)
            panel->setFixedWidth(qMax(widths[0], panel->fontMetrics().horizontalAdvance(QStringLiteral("9999999: 9999999 "))
                                                     + 2 * panel->frameWidth() + 6));
        if (i == 0) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusPanels_[i] = panel;
        // Each label is kept in statusPanels_ by index; updateStatusBar writes position, modified
        // state, insert mode, language and file name into panels 0 to 4.
        bar->addWidget(panel, widths[i] ? 0 : 1);
    }
    setStatusBar(bar);
}

void TFrameForm::buildDocks()
{
    tabDock_ = new QDockWidget(QStringLiteral("Tab control"), this);
    tabDock_->setObjectName(QStringLiteral("TabControl"));
    // Only the top and bottom edges are allowed, since the tab row is horizontal.
    tabDock_->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    tabDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                          | QDockWidget::DockWidgetVerticalTitleBar);
    // A slim grip at the row's left end instead of a title bar.
    tabDock_->setTitleBarWidget(new TDockHandle(tabDock_));
    tabDock_->setWidget(tabBar_);
    // With this policy the right-click menu is the list of actions added to the tab bar in
    // buildMenus.
    tabBar_->setContextMenuPolicy(Qt::ActionsContextMenu);
    addDockWidget(Qt::TopDockWidgetArea, tabDock_);
    // The tabs follow their dock: along the top edge at the top, the bottom at the bottom.
    connect(tabDock_, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        // Any area other than the bottom, including the top, gives tabs that open downwards.
        tabBar_->setShape(area == Qt::BottomDockWidgetArea ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    });

    sidePanel_ = new QDockWidget(QStringLiteral("Side Panel"), this);
    sidePanel_->setObjectName(QStringLiteral("SidePanel"));
    // The side panel may dock only at the left or right edge, and unlike the tab dock it can be
    // closed.
    sidePanel_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    sidePanel_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                            QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::LeftDockWidgetArea, sidePanel_);
}

void TFrameForm::buildToolbars()
{
    // Each definition becomes one toolbar appended to toolBars_. A "|" entry adds a separator, and
    // every other entry is looked up by name in the action list.
    for (const ToolbarDefinition& d : ToolbarDefinitions) {
        auto* bar = new QToolBar(QString::fromLatin1(d.caption), this);
        bar->setObjectName(QString::fromLatin1(d.name));
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (const char* button : d.buttons) {
            if (QByteArrayView(button) == "|") bar->addSeparator();
            else bar->addAction((*actions_)[button]);
        }
        toolBars_.append(bar);
    }
    // Default places: Main and Service share the first row, Edit and HTML the second.
    addToolBar(Qt::TopToolBarArea, toolBar(QStringLiteral("MainToolbar")));
    addToolBar(Qt::TopToolBarArea, toolBar(QStringLiteral("ExtToolbar")));
    addToolBar(Qt::TopToolBarArea, toolBar(QStringLiteral("ServiceToolbar")));
    // The break ends the first toolbar row; the next two bars start a second row.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar(QStringLiteral("EditToolbar")));
    addToolBar(Qt::TopToolBarArea, toolBar(QStringLiteral("HTMLBar")));
    toolBar(QStringLiteral("ExtToolbar"))->hide();
    // Icons for actions the desktop theme has no picture for: their initials.
    for (QAction* a : actions_->actions())
        if (a->icon().isNull()) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            QFont f = font();
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            p.drawText(pixmap.rect(), Qt::AlignCenter, TActionList::hintOf(a).left(2));
            a->setIcon(QIcon(pixmap));
        }
}

// A linear search by object name that returns null for an unknown name; the addToolBar calls above
// rely on the names matching ToolbarDefinitions exactly.
QToolBar* TFrameForm::toolBar(const QString& name) const
{
    for (QToolBar* bar : toolBars_)
        if (bar->objectName() == name)
            return bar;
    return nullptr;
}

void TFrameForm::buildMenus()
{
    TActionList& a = *actions_;
    // The same convention as the toolbar definitions: "|" is a separator, and any other entry is
    // an action name looked up in the action list.
    auto add = [&](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (QByteArrayView(name) == "|") menu->addSeparator();
            else menu->addAction(a[name]);
        }
    };
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    add(file, {"actFileNew", "actNewFromTemplate", "actFileOpen"});
    // The recent files submenu sits right after Open; RecentFiles owns it and keeps its entries.
    file->addMenu(&recentFiles_->menu());
    add(file, {"actFavourite", "actClose", "actCloseAll", "|", "actSave", "actSaveAs", "actSaveAll", "|",
               "actReload", "actMakeBackup", "|"});
    add(file->addMenu(QStringLiteral("FTP")), {"actOpenFromFTP", "actSaveToFTP", "|", "actProxySettings"});
    add(file->addMenu(QStringLiteral("Print")), {"actPrint", "actPrintPreview", "actPageSetup", "actPrinterSetup"});
    add(file->addMenu(QStringLiteral("Export")), {"actExportHTML", "actExportRTF", "actExportTEX"});
    add(file->addMenu(QStringLiteral("Groups")), {"actOpenGroup", "actSaveGroup"});
    add(file, {"actProperties", "|", "actExit"});

    add(bar->addMenu(QStringLiteral("&Edit")),
        {"actUndo", "actRedo", "|", "actCut", "actCopy", "actPaste", "actPasteFile", "actDelete", "actSelectAll", "|",
         "actSelectLine", "actDuplicateLine", "actDeleteLine", "|", "actColumnMode", "actWordWrap"});
    add(bar->addMenu(QStringLiteral("Search")),
        {"actSearch", "actSearchNext", "actSearchPrev", "actReplace", "|", "actGotoLine", "|", "actFindFiles"});

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    QMenu* toolbars = view->addMenu(QStringLiteral("Toolbars"));
    add(toolbars, {"actViewMainToolbar", "actViewEditToolbar", "actViewServiceToolbar", "actViewHTMLBar",
                   "actViewExtToolbar", "|", "actOptionsToolbar"});
    view->addMenu(&viewCommands_->highlighterMenu());
    add(view, {"|", "actViewFullScreen", "actReadOnly", "actViewAutoSpellCheck", "actViewHighlightBrackets",
               "actViewSpecialChars", "actViewGutterNumbers", "|", "actViewTabs", "actViewStatus", "actViewTree"});

    QMenu* format = bar->addMenu(QStringLiteral("Format"));
    add(format->addMenu(QStringLiteral("General")),
        {"actTabsToSpaces", "actSpacesToTabs", "|", "actDecrease", "actIncrease", "|", "actSort", "actNumbering"});
    add(format->addMenu(QStringLiteral("HTML tags")),
        {"actHTMLBold", "actHTMLItalic", "actHTMLUnderline", "actHTMLFont", "actHTMLLink", "actHTMLImage",
         "actHTMLTable", "actHTMLColor", "actHTMLComment", "actHTMLP", "actHTMLPre", "actHTMLBr", "actHTMLCenter",
         "actHTMLMarker", "actHTMLHr"});
    add(format->addMenu(QStringLiteral("Insert List of Files")), {"actFileList", "actFileListAsTree"});
    add(format->addMenu(QStringLiteral("Change Case")),
        {"actCaseUpper", "actCaseLower", "actCaseInvert", "actCaseCapitalize", "actCaseSentensize"});
    add(format->addMenu(QStringLiteral("Linebreak")), {"actWinLB", "actUNIXLb", "actMacLb"});
    add(format, {"|", "actEncoding"});
    add(format->addMenu(QStringLiteral("Xor")), {"actXorEncode", "actXorDecode"});
    add(format->addMenu(QStringLiteral("Unicode (UTF-8)")), {"actToUnicode", "actFromUnicode"});
    add(format, {"|", "actFilename", "actDateTime", "actEnAlpha"});

    QMenu* service = bar->addMenu(QStringLiteral("Service"));
    add(service, {"actPlugins"});
    service->addMenu(&extensionCommands_->runMenu(ExtensionKind::Plugins));
    add(service, {"|", "actScripts"});
    service->addMenu(&extensionCommands_->runMenu(ExtensionKind::Scripts));
    add(service, {"|", "actTools"});
    service->addMenu(&extensionCommands_->runMenu(ExtensionKind::Tools));
    add(service, {"|", "actPreviewHTML", "actSpellCheck", "actHEX", "actCmd", "|", "actOptions"});

    windowMenu_ = bar->addMenu(QStringLiteral("&Window"));
    // The window menu is rebuilt each time it opens, so the document list is current. Entries are
    // numbered from 1 with a keyboard mnemonic, e.g. the third window reads "&3 " plus its title,
    // and only the window currentWindowOf returns is checked.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        // The fixed items, then one entry per document window.
        windowMenu_->clear();
        TActionList& acts = *actions_;
        windowMenu_->addAction(acts["actNext"]);
        windowMenu_->addAction(acts["actPrev"]);
        windowMenu_->addSeparator();
        windowMenu_->addAction(acts["actTile"]);
        windowMenu_->addAction(acts["actCascade"]);
        windowMenu_->addAction(acts["actArrangeIcons"]);
        const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
        if (!windows.isEmpty()) windowMenu_->addSeparator();
        for (int i = 0; i < windows.size(); ++i) {
            QMdiSubWindow* w = windows[i];
            QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
            entry->setCheckable(true);
            entry->setChecked(w == currentWindowOf(mdi_));
            connect(entry, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        }
    });
    // Emitting the signal once at build time fills the menu with its fixed actions at once, before
    // the user first opens it.
    emit windowMenu_->aboutToShow();

    add(bar->addMenu(QStringLiteral("Help")), {"actHelp", "|", "actHomepage", "actSupportMail", "|", "actAbout"});

    // A document editor's context menu.
    editorMenu_ = new QMenu(this);
    add(editorMenu_, {"actUndo", "actRedo", "|", "actCut", "actCopy", "actPaste", "actDelete", "actSelectAll", "|",
                      "actTabsToSpaces", "actSpacesToTabs", "|", "actEncoding", "actNumbering", "actSort", "|",
                      "actMakeBackup"});

    // The tab bar's context menu.
    tabBar_->addAction(a["actSave"]);
    tabBar_->addAction(a["actClose"]);
    tabBar_->addAction(a["actCloseAll"]);
    // The separator is a plain action owned by the tab bar, since the actions context menu takes
    // only actions.
    auto* separator = new QAction(tabBar_);
    separator->setSeparator(true);
    tabBar_->addAction(separator);
    tabBar_->addAction(a["actViewTabs"]);

    // Commands of the frame itself.
    a.handle("actExit", [this] { close(); });
    a.handle("actTile", [this] { mdi_->tileSubWindows(); });
    a.handle("actCascade", [this] { mdi_->cascadeSubWindows(); });
    // Only minimized windows move: x starts at 0 and grows by each one's width, and y puts each
    // bottom edge on the viewport's bottom edge.
    a.handle("actArrangeIcons", [this] {
        // Minimized windows line up along the bottom.
        int x = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    // Next and previous go through selectTab, which ignores indexes out of range, so at the last
    // or first tab nothing happens.
    a.handle("actNext", [this] { selectTab(tabBar_->currentIndex() + 1); });
    a.handle("actPrev", [this] { selectTab(tabBar_->currentIndex() - 1); });
    // The help page is a file in the program's folder, handed to the desktop's default handler.
    a.handle("actHelp", [this] { openExternally(ProgramFolder() + QStringLiteral("help.html")); });
    a.handle("actHomepage", [this] {
        // The address comes from the Help section of the settings, with a built-in default when
        // the key is missing.
        openExternally(ReadSettingString(ini(), QStringLiteral("Help"), QStringLiteral("Homepage"),
                                         QStringLiteral("https://norvel.example.org/")));
    });
    a.handle("actSupportMail", [this] {
        // The configured address gets a mailto: prefix so the desktop opens a mail program, not a
        // browser.
        openExternally(QStringLiteral("mailto:") + ReadSettingString(ini(), QStringLiteral("Help"), QStringLiteral("SupportMail"),
                                                                      QStringLiteral("support@norvel.example.org")));
    });
    a.handle("actAbout", [this] { showAbout(); });
}

void TFrameForm::openExternally(const QString& target)
{
    // A desktop without a browser or mail program must not swallow the command silently.
    if (!ShellOpen(target))
        dialogs().error(this, QStringLiteral("Unable to open %1").arg(target));
}

void TFrameForm::restorePlacement()
{
    // Defaults are top 10, left 10, 630 by 400 pixels, used when the keys are missing.
    const SettingsFile settings(ini());
    const QString position = QStringLiteral("Position");
    const int top = settings.readInteger(position, QStringLiteral("MainTop"), 10);
    const int left = settings.readInteger(position, QStringLiteral("MainLeft"), 10);
    const int width = settings.readInteger(position, QStringLiteral("MainWidth"), 630);
    const int height = settings.readInteger(position, QStringLiteral("MainHeight"), 400);
    // Width and height are kept at 100 or more, so a damaged or zero setting cannot give an
    // unusable frame.
    resize(qMax(width, 100), qMax(height, 100));
    move(left, top);
    const int treeWidth = settings.readInteger(position, QStringLiteral("FileTree"), 180);
    // The side panel gets its saved width, default 180 and never under 20 pixels.
    resizeDocks({sidePanel_}, {qMax(treeWidth, 20)}, Qt::Horizontal);
    // Status bar, tab row and side panel are each shown unless the View section switches them off.
    statusBar()->setVisible(settings.readBool(QStringLiteral("View"), QStringLiteral("StatusBar"), true));
    tabDock_->setVisible(settings.readBool(QStringLiteral("View"), QStringLiteral("Tabs"), true));
    sidePanel_->setVisible(settings.readBool(QStringLiteral("View"), QStringLiteral("Tree"), true));
}

void TFrameForm::savePlacement()
{
    SettingsFile settings(ini());
    const QString position = QStringLiteral("Position");
    // The same encoding the constructor reads: 2 maximized, 1 minimized, 0 normal.
    const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    settings.writeInteger(position, QStringLiteral("WindowState"), state);
    // While maximized the geometry keys are left untouched, so the last normal placement written
    // stays for the next start.
    if (state != 2) {
        // The outer top-left (with a window manager's frame) and the inner size: what
        // move() and resize() take at the next start, so the frame comes back in place.
        const QRect r = state == 0 ? QRect(pos(), size()) : normalGeometry();
        settings.writeInteger(position, QStringLiteral("MainTop"), r.top());
        settings.writeInteger(position, QStringLiteral("MainLeft"), r.left());
        settings.writeInteger(position, QStringLiteral("MainWidth"), r.width());
        settings.writeInteger(position, QStringLiteral("MainHeight"), r.height());
    }
    // The side panel's current width, read back by restorePlacement under the FileTree key.
    settings.writeInteger(position, QStringLiteral("FileTree"), sidePanel_->width());
    settings.save();
}

// ---- start, idle, exit -------------------------------------------------------------------

void TFrameForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ makes firstShow run on the first show only, not on any later one.
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void TFrameForm::firstShow()
{
    // An empty file name opens an untitled document; NewOnStart is on unless the settings turn it
    // off.
    if (ReadSettingBool(ini(), QStringLiteral("General"), QStringLiteral("NewOnStart"), true))
        OpenDocument(QString());
}

void TFrameForm::firstIdle(const QStringList& files)
{
    // Documents of a crashed run come back first: a file named on the command line that
    // is among them is then already open, with the changes that were not saved.
    recoveryCommands_->offerRecovery();
    // notRestored leaves out the files that recovery has just opened, so none opens twice.
    OpenCommandLineFiles(recoveryCommands_->notRestored(files));
    // The frame's window id is written as a 32-bit integer to the ~ini section.
    WriteSettingInteger(ini(), QStringLiteral("~ini"), QStringLiteral("Hwnd"), qint32(winId()));
}

void TFrameForm::OpenCommandLineFiles(const QStringList& files)
{
    // Relative names are resolved against the current folder now, so the document's path does not
    // depend on later folder changes.
    for (const QString& file : files)
        OpenDocument(QFileInfo(file).absoluteFilePath());
}

void TFrameForm::closeEvent(QCloseEvent* event)
{
    // Full-screen view is left before any document is asked to close.
    if (fullScreen_)
        viewCommands_->toggleFullScreen();
    // Unsaved bytes in the hex viewer, then every document, may refuse (a save prompt
    // answered Cancel): that stops the exit.
    if (!hexCommands_->mayClose()) {
        event->ignore();
        return;
    }
    // Documents are asked in the order documents() gives, full-screen one first and then most
    // recently activated; the first refusal ignores the event, and documents asked before it have
    // already been dealt with.
    for (TEditForm* form : documents()) {
        if (!documentCommands_->closeDocument(form)) {
            event->ignore();
            return;
        }
    }
    // From here updateActions returns at once, so idle updates do not touch the window while it is
    // shutting down.
    closing_ = true;
    idleTimer_->stop();
    // A toolbars file that cannot be written keeps its old content; the rest is still saved.
    RunShowingErrors(*dialogs_, this, [this] { optionsCommands_->SaveToolbars(); });
    // Any failure in this block is shown once, and the exit still goes ahead because the event is
    // accepted below.
    try {
        optionsCommands_->saveShortcuts();
        extensionCommands_->saveShortcuts();
        viewCommands_->saveDocking();
        SettingsFile settings(ini());
        settings.writeString(QStringLiteral("Path"), QStringLiteral("LastDir"), openFolder);
        settings.writeString(QStringLiteral("Path"), QStringLiteral("LastDir"), saveFolder);
        settings.save();
        savePlacement();
        recentFiles_->save();
    } catch (const std::exception& e) {
        dialogs_->error(this, QString::fromUtf8(e.what()));
    }
    event->accept();
}

void TFrameForm::updateActions()
{
    // Set by closeEvent once all documents have agreed to close.
    if (closing_)
        return;
    TEditForm* document = ActiveDocument();
    // Any sub-window counts here, including one whose widget is not a document form.
    const bool child = currentWindowOf(mdi_) != nullptr;
    for (QAction* a : actions_->actions()) {
        // An action that no object has registered a handler for stays disabled whatever its rule.
        if (!actions_->isHandled(a)) {
            a->setEnabled(false);
            continue;
        }
        bool enabled = true;
        // Each action's rule picks its state. With three tabs and index 2 current, Next is
        // disabled because 2 < 2 is false, while Previous is enabled.
        switch (TActionList::ruleOf(a)) {
        case UpdateRule::Always: enabled = true; break;
        case UpdateRule::Document: enabled = document; break;
        case UpdateRule::MdiChild: enabled = child; break;
        case UpdateRule::NotFullScreen: enabled = !fullScreen_; break;
        case UpdateRule::DocumentWithFile: enabled = document && document->hasFile(); break;
        case UpdateRule::Previous: enabled = document && tabBar_->currentIndex() > 0; break;
        case UpdateRule::Next: enabled = document && tabBar_->currentIndex() < tabBar_->count() - 1; break;
        case UpdateRule::Own: continue;   // the command class keeps it up to date
        }
        a->setEnabled(enabled);
    }
    // Checked states are left to the edit and view commands, which read them from the active
    // document or none.
    editCommands_->updateChecks(document);
    viewCommands_->updateChecks(document);
    updateStatusBar();
}

void TFrameForm::updateStatusBar()
{
    TEditForm* document = ActiveDocument();
    formatCommands_->updateStatus(document);
    // With no document every panel is cleared and the position cache is reset, so the next
    // document always writes its position.
    if (!document) {
        for (QLabel* panel : statusPanels_) panel->clear();
        shownPosition_ = {};
        return;
    }
    const TCustomEditor& e = document->engine();
    // The column as the reader counts it (tabs, wide characters, clusters), worked out
    // again only when the caret or the text moved: on a long line that is a walk.
    const PositionKey key{document, e.CaretXY(), e.Lines().ChangeStamp(), &e.Charset(), e.TabWidth()};
    if (!(key == shownPosition_)) {
        shownPosition_ = key;
        // Line, then the on-screen column of the caret, e.g. "12: 5 " with a trailing space.
        statusPanels_[0]->setText(
            QStringLiteral("%1: %2 ").arg(e.CaretY()).arg(e.CharIndexToColumn(e.CaretY(), e.CaretX())));
    }
    // An unmodified document leaves this panel empty rather than writing a word.
    statusPanels_[1]->setText(e.Modified() ? QStringLiteral("Modified") : QString());
    statusPanels_[2]->setText(e.InsertMode() ? QStringLiteral("Insert") : QStringLiteral("Overwrite"));
    const TCustomHighlighter* h = e.Highlighter();
    // The panel shows "None" when the editor has no highlighter.
    statusPanels_[3]->setText(h ? h->LanguageTitle() : QStringLiteral("None"));
    // Restyling re-polishes the label: only when the colour really changes.
    const QString style = h ? QStringLiteral("color: rgb(84, 1, 1);") : QStringLiteral("color: grey;");
    if (statusPanels_[3]->styleSheet() != style)
        statusPanels_[3]->setStyleSheet(style);
    // A space is put before the name so it does not touch the panel's frame.
    statusPanels_[4]->setText(u' ' + document->DocumentFileName());
}

void TFrameForm::ApplySettings()
{
    const SettingsFile settings(ini());
    const QString general = QStringLiteral("General");
    // The four tab colours are stored as integers and turned into colour references; both
    // unselected colours default to the system button face colour.
    tabBar_->setColors(TColorRef(settings.readInteger(general, QStringLiteral("TabsColors.Sel1"), 16755322)),
                       TColorRef(settings.readInteger(general, QStringLiteral("TabsColors.Sel2"), 16777215)),
                       TColorRef(settings.readInteger(general, QStringLiteral("TabsColors.Or1"), qint32(ClBtnFace))),
                       TColorRef(settings.readInteger(general, QStringLiteral("TabsColors.Or2"), qint32(ClBtnFace))));
    documentCommands_->applyBackupSettings(settings);
    // Editor settings go to every open document, and then activate is called again for the active
    // one so it takes the new settings too.
    for (TEditForm* form : documents())
        documentCommands_->ApplyEditorSettings(*form);
    spellCommands_->applySettings();
    if (TEditForm* active = ActiveDocument())
        documentCommands_->activate(*active);
}

// ---- documents -----------------------------------------------------------------------------

TEditForm* TFrameForm::ActiveDocument() const
{
    // While full screen is on, the full-screen document wins over any window in the area.
    if (fullScreen_)
        return fullScreen_;
    // The document stays the one commands act on while another program has the focus.
    QMdiSubWindow* window = currentWindowOf(mdi_);
    // qobject_cast gives null for a sub-window whose widget is not a document form.
    return window ? qobject_cast<TEditForm*>(window->widget()) : nullptr;
}

QList<TEditForm*> TFrameForm::documents() const
{
    QList<TEditForm*> forms;
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Walking the history backwards yields the most recently activated document first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* form = qobject_cast<TEditForm*>((*it)->widget()))
            forms.append(form);
    // The full-screen document may not be in the area's list, so it is put first; the contains
    // check keeps it from appearing twice.
    if (fullScreen_ && !forms.contains(fullScreen_.data()))
        forms.prepend(fullScreen_);
    return forms;
}

TEditForm* TFrameForm::OpenDocument(const QString& fileName)
{
    return documentCommands_->OpenDocument(fileName);
}

QString TFrameForm::MakeUniqueTabCaption(const QString& path) const
{
    // Only the file name counts, so equal names in different folders get numbered captions: if
    // "a.txt" is taken the next is "a.txt (1)", then "a.txt (2)".
    const QString name = QFileInfo(path).fileName();
    QString candidate = name;
    for (int n = 1; tabBar_->indexOfCaption(candidate) >= 0; ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

QString TFrameForm::openFilter() const
{
    // The filter is pairs joined by "|", description then pattern; "All Files" comes first, then
    // the catalogue's entries.
    return QStringLiteral("All Files (*.*)|*.*|") + CatalogueFilterString(catalogue_.get());
}

void TFrameForm::subWindowActivated(QMdiSubWindow* window)
{
    // Only windows holding a document form are activated through the document commands; any
    // activation, even with a null window, still updates the actions.
    if (window)
        if (auto* form = qobject_cast<TEditForm*>(window->widget()))
            documentCommands_->activate(*form);
    // At once rather than at the next idle tick: a shortcut pressed right after a
    // document opens or closes must meet the actions' new states.
    updateActions();
}

void TFrameForm::tabChanged(int index)
{
    // Index -1 comes when the bar has just lost its last tab.
    if (index < 0)
        return;
    const QString caption = tabBar_->tabText(index);
    // Every window with that caption is shown and activated; since captions are unique among open
    // documents this is normally one window.
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (window->windowTitle() == caption) {
            window->show();
            mdi_->setActiveSubWindow(window);
        }
}

void TFrameForm::selectTab(int index)
{
    // Out-of-range indexes, such as Next on the last tab, are ignored.
    if (index < 0 || index >= tabBar_->count())
        return;
    tabBar_->setCurrentIndex(index);
    // tabChanged is called directly as well, so the window is activated even when the index did
    // not change and the bar sent no currentChanged.
    tabChanged(index);
}

// ---- drops and the frame's own surface -------------------------------------------------------

void TFrameForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted; anything else is refused at entry.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFrameForm::dropEvent(QDropEvent* event)
{
    // Each local file in the drop is opened in turn; non-local URLs are skipped without notice.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenDocument(url.toLocalFile());
    // The frame is brought forward after a drop, since the drag usually started in another
    // program.
    activateWindow();
    raise();
}

bool TFrameForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the empty document area is "New".
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonDblClick && !fullScreen_) {
        OpenDocument(QString());
        return true;
    }
    // Every other event goes to the base filter unchanged.
    return QMainWindow::eventFilter(watched, event);
}

QMenu* TFrameForm::createPopupMenu()
{
    // Replaces Qt's default list of toolbars and docks with the five toolbar view actions and the
    // toolbar options.
    auto* menu = new QMenu(this);
    TActionList& a = *actions_;
    for (const char* name : {"actViewMainToolbar", "actViewEditToolbar", "actViewServiceToolbar", "actViewHTMLBar",
                             "actViewExtToolbar"})
        menu->addAction(a[name]);
    menu->addSeparator();
    menu->addAction(a["actOptionsToolbar"]);
    return menu;
}

void TFrameForm::showAbout()
{
    // The dialog is modal; exec returns only once it is closed.
    AboutDialog dialog(this);
    dialog.exec();
}
