// The extension commands: one action per plugin, script and tool file, their menus, toolbar buttons and hot keys.
#pragma once

#include "editor/EditorTypes.h"
#include "extensions/ExtensionCatalog.h"
#include "extensions/ExtensionKind.h"

#include <QObject>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class ScriptHost;
class TFrameForm;

// Works for the frame on the Service menu's extension part: the managers ("Plugins...",
// "Scripts...", "Tools..."), "Command line", and the extension commands (actnsExt). An
// extension command is an ordinary action named by its file's command name, captioned
// with the file name, in category "plugins", "scripts" or "tools"; its shortcut lives in
// section "ShortCutsExt" under that name. It keeps the path of its file, so that it runs
// exactly that file whatever its name holds. Extension commands are always enabled.
class ExtensionCommands : public QObject {
    Q_OBJECT
public:
    explicit ExtensionCommands(TFrameForm& frame);
    ~ExtensionCommands() override;

    // "Run plugin", "Run script" and "Run tool", which the frame puts in its Service menu.
    QMenu& runMenu(ExtensionKind kind) { return *menus_[size_t(kind)]; }

    // Replaces the extension commands by one per file found below the folders (the
    // standard folders at start): menu entries, toolbar buttons for the files the
    // toolbar lists name, pictures and hot keys.
    void build(const ExtensionFolders& folders);
    const ExtensionFolders& folders() const { return folders_; }

    // actnsExt, in menu order: plugins, scripts, tools.
    QList<QAction*> actions() const;
    // The command of a command name (compared without case), or none.
    QAction* command(const QString& commandName) const;
    // The command running a file of a kind (by file name), or none.
    QAction* commandForFile(ExtensionKind kind, const QString& fileName) const;
    // The file a command runs; none for other actions.
    const ExtensionFile* fileOf(const QAction* command) const;
    // Adds the command and menu entry of a file (no toolbar button); its command name is
    // made unique among the commands.
    QAction* addCommand(ExtensionFile file);
    void removeCommand(QAction* command);
    // The command's file moved (an installed file edited into the user's folder, or a
    // user's copy deleted so that the installed file shows again).
    void retarget(QAction* command, const QString& path, bool userFile);

    // The action of the frame or extension command that has the shortcut, other than
    // except; none for 0.
    QAction* shortcutOwner(TShortCut shortCut, const QAction* except) const;

    void run(QAction* command);
    void runPlugin(const QString& path);
    // Runs a script's Main(); an error is shown. Returns the error text, empty when the
    // script ran to its end.
    QString runScript(const QString& path);
    void runTool(const QString& path);
    void showCommandLine();
    void showManager(ExtensionKind kind);

    // Section "ShortCutsExt": read at start, written at exit (every command, also 0).
    void loadShortcuts();
    void saveShortcuts();

    ScriptHost& scripts() { return *scripts_; }

private:
    struct Command {
        QAction* action;
        ExtensionFile file;
    };
    const Command* find(const QAction* action) const;
    QAction* createAction(const ExtensionFile& file);
    void updateLook(QAction* action, const ExtensionFile& file);
    void clear();

    TFrameForm& frame_;
    ExtensionFolders folders_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    std::vector<Command> commands_;
    std::unique_ptr<ScriptHost> scripts_;
};
