// The frame window: document windows, actions, menus, toolbars, docks, tab bar and status bar.
#pragma once

#include "documents/TEditForm.h"
#include "shell/FrameActions.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class CollectionCommands;
class DocumentCommands;
class EditCommands;
class HexCommands;
class FormatCommands;
class FtpCommands;
class HtmlCommands;
class PrintCommands;
class ExtensionCommands;
class SearchCommands;
class SpellCommands;
class HighlighterCatalogue;
class RecentFiles;
class TCustomHighlighter;
class TDocumentTabBar;
class TEditForm;
class UserDialogs;
class ViewCommands;

// Exists once per run. Owns the document windows, the shared highlighters and their
// catalogue, the actions (each subsystem's command class does the actions' work) and
// everything the layout holds. Every command acts on ActiveDocument().
class TFrameForm : public QMainWindow {
    Q_OBJECT
public:
    // dialogs may be replaced (tests); the frame does not own it when given.
    explicit TFrameForm(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TFrameForm() override;

    // ---- documents ---------------------------------------------------------------------
    // The full-screen document if there is one, else the active document window.
    TEditForm* ActiveDocument() const;
    // Opens a file, or creates an empty document for an empty name; returns the new
    // document or none (missing file, already open).
    TEditForm* OpenDocument(const QString& fileName);
    // Every document window, most recently active first.
    QList<TEditForm*> documents() const;
    // The file name part of path, made unique among the tabs with " (n)".
    QString MakeUniqueTabCaption(const QString& path) const;
    void OpenCommandLineFiles(const QStringList& files);
    int& UntitledCounter() { return untitledCounter_; }
    TEditForm* FullScreenDocument() const { return fullScreen_; }
    void setFullScreenDocument(TEditForm* form) { fullScreen_ = form; }

    // ---- shared parts --------------------------------------------------------------------
    TActionList& actions() { return *actions_; }
    UserDialogs& dialogs() { return *dialogs_; }
    QMdiArea* mdiArea() const { return mdi_; }
    TDocumentTabBar* tabBar() const { return tabBar_; }
    RecentFiles& recentFiles() { return *recentFiles_; }
    HighlighterCatalogue& catalogue() { return *catalogue_; }
    const std::vector<TCustomHighlighter*>& highlighters() const { return highlighterPointers_; }
    DocumentCommands& documentCommands() { return *documentCommands_; }
    SearchCommands& searchCommands() { return *searchCommands_; }
    SpellCommands& spellCommands() { return *spellCommands_; }
    HexCommands& hexCommands() { return *hexCommands_; }
    FormatCommands& formatCommands() { return *formatCommands_; }
    FtpCommands& ftpCommands() { return *ftpCommands_; }
    HtmlCommands& htmlCommands() { return *htmlCommands_; }
    PrintCommands& printCommands() { return *printCommands_; }
    ExtensionCommands& extensionCommands() { return *extensionCommands_; }
    QString openFolder;   // initial folder of the open dialog
    QString saveFolder;   // initial folder of the save dialog
    // "All Files (*.*)|*.*|" followed by every highlighter's filter.
    QString openFilter() const;

    // Re-reads and applies what the options dialog changes.
    void ApplySettings();
    // Enables and checks every action by its rule and refreshes the status bar (what
    // the idle phase does).
    void updateActions();

    // Layout elements (by their component names) for view commands and tests.
    QToolBar* toolBar(const QString& name) const;
    QDockWidget* tabDock() const { return tabDock_; }
    QDockWidget* sidePanel() const { return sidePanel_; }
    QLabel* statusPanel(int index) const { return statusPanels_[index]; }
    QMenu* windowMenu() const { return windowMenu_; }
    // The document editors' shared context menu.
    QMenu* editorMenu() const { return editorMenu_; }

    // Runs once when the frame is first shown: the "NewOnStart" document.
    void firstShow();
    // Runs at the first idle moment: command-line files, then the window handle.
    void firstIdle(const QStringList& files);

protected:
    // The docks' context menu: the five toolbar toggles and "Customize toolbars...".
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildDocks();
    void buildStatusBar();
    // Hands a file or address to the desktop; says so when nothing could open it.
    void openExternally(const QString& target);
    void restorePlacement();
    void savePlacement();
    void loadShortcuts();
    void saveShortcuts();
    void updateStatusBar();
    void subWindowActivated(QMdiSubWindow* window);
    void tabChanged(int index);
    void selectTab(int index);
    void showAbout();

    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_;
    std::unique_ptr<TActionList> actions_;
    QMdiArea* mdi_;
    TDocumentTabBar* tabBar_;
    QDockWidget* tabDock_ = nullptr;
    QDockWidget* sidePanel_ = nullptr;
    QList<QToolBar*> toolBars_;
    QLabel* statusPanels_[5] = {};
    QMenu* windowMenu_ = nullptr;
    QMenu* editorMenu_ = nullptr;
    QTimer* idleTimer_;
    // What the position panel shows was worked out for this.
    struct PositionKey {
        const TEditForm* document = nullptr;
        TBufferCoord caret;
        quint64 stamp = 0;
        const void* charset = nullptr;
        int tabWidth = 0;
        bool operator==(const PositionKey&) const = default;
    };
    PositionKey shownPosition_;
    int untitledCounter_ = 0;
    QPointer<TEditForm> fullScreen_;
    bool shown_ = false;
    bool closing_ = false;
    std::vector<std::unique_ptr<TCustomHighlighter>> highlighters_;
    std::vector<TCustomHighlighter*> highlighterPointers_;
    std::unique_ptr<HighlighterCatalogue> catalogue_;
    std::unique_ptr<RecentFiles> recentFiles_;
    std::unique_ptr<DocumentCommands> documentCommands_;
    CollectionCommands* collectionCommands_ = nullptr;
    SpellCommands* spellCommands_ = nullptr;
    std::unique_ptr<EditCommands> editCommands_;
    std::unique_ptr<SearchCommands> searchCommands_;
    std::unique_ptr<ViewCommands> viewCommands_;
    std::unique_ptr<HexCommands> hexCommands_;
    std::unique_ptr<FormatCommands> formatCommands_;
    std::unique_ptr<FtpCommands> ftpCommands_;
    std::unique_ptr<HtmlCommands> htmlCommands_;
    std::unique_ptr<PrintCommands> printCommands_;
    std::unique_ptr<ExtensionCommands> extensionCommands_;
};
