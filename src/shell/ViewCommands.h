// The View commands: toolbars, tab bar, status bar, side panel, full screen, syntax choice, docking state.
#pragma once

#include <QMenu>

class QAction;
class QDockWidget;
class QToolBar;
class TEditForm;
class TFrameForm;

class ViewCommands {
public:
    explicit ViewCommands(TFrameForm& frame);

    // "Syntax highlight": "None", a separator, then every highlighter's display name.
    QMenu& highlighterMenu() { return highlighterMenu_; }
    void buildHighlighterMenu();

    void toggleFullScreen();
    // The docking state of every toolbar and tool window, in the "Toolbars<Name>" sections.
    void restoreDocking();
    void saveDocking();

    // Check marks that follow the elements' actual visibility.
    void updateChecks(TEditForm* document);

private:
    void toggleToolbar(const char* action, const char* toolbar);
    QWidget* element(const QString& name) const;

    TFrameForm& frame_;
    QMenu highlighterMenu_;
};
