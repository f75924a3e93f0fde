/*
 * Creates one QAction for each extension file found below the folders, records it with its file in
 * commands_, and adds it to its kind's Run menu, to the frame and, when the kind's toolbar list
 * names the file, to the Extensions toolbar. Triggering an action goes through run, which finds
 * the file again, lets the active document finish loading, and then hands the path to a plugin
 * host, the script host or a detached tool process. build clears everything, recreates it and then
 * applies the shortcuts stored in the settings file. addCommand, removeCommand and retarget change
 * single entries between builds. shortcutOwner searches the frame's own actions before the
 * extension commands.
 */
#include "extensions/ExtensionCommands.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "extensions/CommandHistory.h"
#include "extensions/ExtensionToolbarList.h"
#include "extensions/PluginHost.h"
#include "extensions/TExtForm.h"
#include "extensions/ToolCommand.h"
#include "extensions/script/ScriptHost.h"
#include "shell/FrameActions.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// The settings section that loadShortcuts reads and saveShortcuts writes, with one integer key per
// command name.
const QString ShortCutSection = QStringLiteral("ShortCutsExt");

// The picture of a command: its file's bitmap, or the extension commands' own image.
QIcon commandIcon(const ExtensionFile& file, const QIcon& fallback)
{
    // A missing bitmap is checked first, so the usual case raises nothing; a read error
    // (EFileError) or data that is no picture both end in the fallback.
    if (IsRegularFile(file.bitmapPath())) {
        QPixmap picture;
        try {
            if (picture.loadFromData(ReadRegularFile(file.bitmapPath())))
                return QIcon(picture);
        } catch (const EFileError&) {
        }
    }
    return fallback;
}

// "&" shows in a menu only doubled.
QString menuText(const QString& fileName)
{
    // The copy is needed because replace changes the string in place. For example "Tom & Jerry.js"
    // becomes "Tom && Jerry.js", which the menu shows with a single "&" instead of treating it as
    // a mnemonic.
    return QString(fileName).replace(u'&', QLatin1String("&&"));
}

} // namespace

ExtensionCommands::ExtensionCommands(TFrameForm& frame) : frame_(frame), scripts_(std::make_unique<ScriptHost>(frame))
{
    // The menus are pushed in AllExtensionKinds order, which is the enum's order, so
    // menus_[size_t(kind)] in runMenu finds each kind's own menu.
    for (ExtensionKind kind : AllExtensionKinds) {
        auto menu = std::make_unique<QMenu>(ExtensionKindOf(kind).menuCaption);
        menu->setObjectName(QStringLiteral("Run") + ExtensionKindOf(kind).category);
        menus_.push_back(std::move(menu));
    }
    TActionList& a = frame_.actions();
    a.handle("actPlugins", [this] { showManager(ExtensionKind::Plugins); });
    a.handle("actScripts", [this] { showManager(ExtensionKind::Scripts); });
    a.handle("actTools", [this] { showManager(ExtensionKind::Tools); });
    a.handle("actCmd", [this] { showCommandLine(); });
    // Shows and hides the Extensions toolbar, unless the view commands already do; its
    // state is kept with the other toolbars'.
    if (!a.isHandled(a["actViewExtToolbar"]))
        a.handle("actViewExtToolbar", [this] {
            // A frame without this toolbar makes the action do nothing; otherwise each trigger
            // flips the toolbar between shown and hidden.
            if (QToolBar* bar = frame_.toolBar(QStringLiteral("ExtToolbar")))
                bar->setVisible(bar->isHidden());
        });
    try {
        build(ExtensionFolders::standard());
    } catch (const std::exception& e) {
        // The frame still starts; the error is shown once it runs.
        const QString message = QString::fromUtf8(e.what());
        // The message is copied into the lambda because the exception dies at the end of the
        // catch; a zero-delay timer fires only once the event loop runs.
        QTimer::singleShot(0, &frame_, [this, message] { frame_.dialogs().error(&frame_, message); });
    }
}

ExtensionCommands::~ExtensionCommands()
{
    // The actions are deleted and commands_ is emptied before the QObject base destroys its
    // remaining children, such as the script host's owner chain.
    clear();
}

void ExtensionCommands::clear()
{
    // Deleting a QAction removes it from every widget it was added to (Run menu, toolbar, frame);
    // the menus themselves stay and are refilled by build.
    for (Command& c : commands_)
        delete c.action;
    commands_.clear();
}

void ExtensionCommands::build(const ExtensionFolders& folders)
{
    clear();
    // The folders are stored before listing, so folders() already reports the new folders even if
    // a later step throws.
    folders_ = folders;
    QList<ExtensionFile> files;
    // The files of all kinds are gathered into one list before AssignCommandNames runs, so it sees
    // every file at once.
    for (ExtensionKind kind : AllExtensionKinds)
        files += ListExtensionFiles(folders_, kind);
    AssignCommandNames(files);
    QToolBar* bar = frame_.toolBar(QStringLiteral("ExtToolbar"));
    // Actions are created kind by kind, so the menus and the toolbar receive plugins, then
    // scripts, then tools, each kind in the order ListExtensionFiles returned its files.
    for (ExtensionKind kind : AllExtensionKinds) {
        // Each kind's list is read once; it may be empty, and matching against it ignores case.
        const QStringList onToolbar = ReadExtensionToolbarList(ExtensionToolbarListPath(kind));
        for (const ExtensionFile& file : files) {
            if (file.kind != kind)
                continue;
            QAction* action = createAction(file);
            // Without the toolbar the commands still get their menu entries.
            if (bar && ExtensionToolbarListHolds(onToolbar, file.fileName))
                bar->addAction(action);
        }
    }
    // Shortcuts come last because loadShortcuts only walks the commands that already exist in
    // commands_.
    loadShortcuts();
}

QAction* ExtensionCommands::createAction(const ExtensionFile& file)
{
    // The action is parented to this, but clear and removeCommand delete it explicitly through
    // commands_.
    auto* action = new QAction(this);
    action->setObjectName(file.commandName);
    TActionList::setCategory(action, ExtensionKindOf(file.kind).category);
    updateLook(action, file);
    // Only the pointer is captured; run looks it up in commands_ again and does nothing if the
    // action is no longer listed.
    connect(action, &QAction::triggered, this, [this, action] { run(action); });
    runMenu(file.kind).addAction(action);
    // Shortcuts of the frame's own actions work wherever the frame has the keyboard.
    frame_.addAction(action);
    commands_.push_back({action, file});
    return action;
}

void ExtensionCommands::updateLook(QAction* action, const ExtensionFile& file)
{
    action->setText(menuText(file.fileName));
    // For example the tooltip and the status tip both read "scripts: Sort.js".
    const QString hint = QStringLiteral("%1: %2").arg(ExtensionKindOf(file.kind).category, file.fileName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    QIcon fallback = QIcon::fromTheme(QStringLiteral("system-run"));
    // fromTheme returns a null icon when no theme provides "system-run".
    if (fallback.isNull()) {
        // Without an icon theme: the file name's first letters, as the frame's own
        // actions show theirs.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        QFont f = frame_.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        // For example "Sort.js" draws "So", centred in a 16x16 pixmap, in the frame's font at 9
        // pixels and bold.
        p.drawText(pixmap.rect(), Qt::AlignCenter, file.fileName.left(2));
        fallback = QIcon(pixmap);
    }
    // The fallback is used only when the file's own bitmap is missing or cannot be loaded.
    action->setIcon(commandIcon(file, fallback));
}

QList<QAction*> ExtensionCommands::actions() const
{
    QList<QAction*> out;
    // The outer loop over kinds keeps the order plugins, scripts, tools even after addCommand has
    // appended entries out of that order.
    for (ExtensionKind kind : AllExtensionKinds)
        for (const Command& c : commands_)
            if (c.file.kind == kind)
                out.append(c.action);
    return out;
}

QAction* ExtensionCommands::command(const QString& commandName) const
{
    // The first entry whose name matches without regard to case wins.
    for (const Command& c : commands_)
        if (c.file.commandName.compare(commandName, Qt::CaseInsensitive) == 0)
            return c.action;
    return nullptr;
}

QAction* ExtensionCommands::commandForFile(ExtensionKind kind, const QString& fileName) const
{
    // Unlike command(), the file name is compared with case, and the kind must match as well.
    for (const Command& c : commands_)
        if (c.file.kind == kind && c.file.fileName == fileName)
            return c.action;
    return nullptr;
}

const ExtensionCommands::Command* ExtensionCommands::find(const QAction* action) const
{
    for (const Command& c : commands_)
        if (c.action == action)
            return &c;
    return nullptr;
}

const ExtensionFile* ExtensionCommands::fileOf(const QAction* command) const
{
    const Command* c = find(command);
    // The pointer points into commands_ and stays valid only until the vector is next changed.
    return c ? &c->file : nullptr;
}

QAction* ExtensionCommands::addCommand(ExtensionFile file)
{
    const QString base = ExtCommandName(file.fileName);
    file.commandName = base;
    // For example "a.js" gives "a_dot_js"; if that name is taken, the loop tries "a_dot_js_2",
    // then "a_dot_js_3", and so on, each checked without regard to case.
    for (int n = 2; command(file.commandName); ++n)
        file.commandName = base + u'_' + QString::number(n);
    return createAction(file);
}

void ExtensionCommands::removeCommand(QAction* action)
{
    // An action that is not in commands_ is left alone and is not deleted.
    auto it = std::find_if(commands_.begin(), commands_.end(), [action](const Command& c) { return c.action == action; });
    if (it == commands_.end())
        return;
    commands_.erase(it);
    delete action;   // leaves its menu and toolbar with it
}

void ExtensionCommands::retarget(QAction* action, const QString& path, bool userFile)
{
    // The command name stays the same, so the shortcut stored under it still applies after the
    // move.
    for (Command& c : commands_)
        if (c.action == action) {
            c.file.path = path;
            c.file.userFile = userFile;
            updateLook(action, c.file);
        }
}

QAction* ExtensionCommands::shortcutOwner(TShortCut shortCut, const QAction* except) const
{
    // A zero shortcut means no key, and nothing owns it.
    if (!shortCut)
        return nullptr;
    // The frame's actions are searched first, so when a frame action and an extension command
    // share a key, the frame action is returned.
    for (QAction* a : frame_.actions().actions())
        if (a != except && TActionList::shortCutOf(a) == shortCut)
            return a;
    for (const Command& c : commands_)
        if (c.action != except && TActionList::shortCutOf(c.action) == shortCut)
            return c.action;
    return nullptr;
}

// ---- running -------------------------------------------------------------------------------

void ExtensionCommands::run(QAction* action)
{
    // An action not found in commands_ (for example one already removed) is ignored.
    const Command* c = find(action);
    if (!c)
        return;
    const ExtensionFile file = c->file;   // running may rebuild the list
    // An extension may read all of the active document: a file still loading is read first.
    if (!frame_.documentCommands().settleLoad(frame_.ActiveDocument()))
        return;
    switch (file.kind) {
    case ExtensionKind::Plugins: runPlugin(file.path); break;
    case ExtensionKind::Scripts: runScript(file.path); break;
    case ExtensionKind::Tools: runTool(file.path); break;
    }
}

void ExtensionCommands::runPlugin(const QString& path)
{
    // A fresh host is made for each run; it loads the library and unloads it again within this
    // call.
    PluginHost(frame_).run(path);
}

QString ExtensionCommands::runScript(const QString& path)
{
    // An empty string means the script ran to its end.
    const QString error = scripts_->run(path);
    if (!error.isEmpty())
        frame_.dialogs().error(&frame_, error);
    return error;
}

void ExtensionCommands::runTool(const QString& path)
{
    try {
        std::optional<ToolDocument> document;
        // The tool receives the active document's name, and the name counts as a file only when
        // the document has one and its name is an absolute path; with no document, nothing is
        // passed.
        if (TEditForm* d = frame_.ActiveDocument())
            document = ToolDocument{d->DocumentFileName(), d->hasFile() && QDir::isAbsolutePath(d->DocumentFileName())};
        // The tool is started detached in the process's current folder; both parse and start
        // failures arrive as ENorvelError and are shown.
        StartDetached(ExpandToolCommand(ReadToolCommandLine(path), document), QDir::currentPath());
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    }
}

void ExtensionCommands::showCommandLine()
{
    const QString ini = SettingsFilePath();
    // The history is read before the dialog opens, so the dialog can offer earlier commands; a
    // command that is empty or only whitespace counts as a cancel.
    QStringList history = ReadCommandHistory(SettingsFile(ini));
    QString command;
    if (!frame_.dialogs().askCommandLine(&frame_, history, command) || command.trimmed().isEmpty())
        return;
    try {
        // std::nullopt means the typed command is expanded without any document.
        StartDetached(ExpandToolCommand(command, std::nullopt), QDir::currentPath());
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    }
    // Also a command that failed to start is kept: it is there to be corrected.
    try {
        // The settings are opened again here and saved with the new history; a write failure is
        // shown in the same way as a start failure.
        SettingsFile settings(ini);
        WriteCommandHistory(settings, AddToCommandHistory(history, command));
        settings.save();
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    }
}

void ExtensionCommands::showManager(ExtensionKind kind)
{
    // The form receives this object, so it can add, remove and retarget commands while it is open;
    // exec blocks until the form closes.
    TExtForm form(frame_, *this, kind, &frame_);
    form.exec();
}

// ---- shortcuts --------------------------------------------------------------------------------

void ExtensionCommands::loadShortcuts()
{
    // Commands without a stored key keep the shortcut they already have, while a stored 0 clears
    // it.
    const SettingsFile settings(SettingsFilePath());
    for (const Command& c : commands_)
        if (settings.hasKey(ShortCutSection, c.file.commandName))
            TActionList::setShortCut(c.action, TShortCut(settings.readInteger(ShortCutSection, c.file.commandName, 0)));
}

void ExtensionCommands::saveShortcuts()
{
    SettingsFile settings(SettingsFilePath());
    // Every command is written, including those with 0, so a cleared key still overrides on the
    // next load.
    for (const Command& c : commands_)
        settings.writeInteger(ShortCutSection, c.file.commandName, TActionList::shortCutOf(c.action));
    settings.save();
}
