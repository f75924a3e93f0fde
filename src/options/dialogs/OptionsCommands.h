// The options commands: "Options..." and "Customize toolbars...", and the toolbars and shortcuts kept between runs.
#pragma once

#include "options/ToolbarsFile.h"

#include <QList>

class QAction;
class QToolBar;
class TFrameForm;

class OptionsCommands {
public:
    explicit OptionsCommands(TFrameForm& frame);

    // "Options...": the options dialog; OK applies the settings to the frame and every
    // document and stores the highlighters, Cancel puts their colours back.
    void options();
    // "Customize toolbars...".
    void customizeToolbars();

    // The four customizable toolbars in their stored order.
    QList<QToolBar*> customizableToolbars() const;
    // What those toolbars hold now.
    ToolbarLayout toolbarLayout() const;
    // Replaces their contents with layout (actions the frame does not have are left out).
    void applyToolbarLayout(const ToolbarLayout& layout);

    // At start: when the toolbars file exists, the toolbars are rebuilt from it; items a
    // damaged file names wrongly are left out and listed in a message once the frame
    // is up. Never throws: a bad file must not stop the start.
    void LoadToolbars();
    // At exit: the toolbars file, replaced in one step (an error keeps the old file).
    void SaveToolbars();
    // Start and exit: every built-in action's shortcut in "ShortCuts" (the extension
    // commands keep theirs in "ShortCutsExt" themselves).
    void loadShortcuts();
    void saveShortcuts();

    // The extension commands, against which a new key is checked too.
    QList<QAction*> extensionActions() const;

private:
    TFrameForm& frame_;
};
