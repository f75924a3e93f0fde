/*
 * Turns a fixed table of command definitions into the frame's QActions and lets callers attach
 * commands to them by name. The constructor first makes sure an icon theme is available. It then
 * creates one disabled action per table row, in table order, and stores the row's rule, category,
 * tag, shortcut and image index as dynamic properties on that action. The static accessors read
 * those properties back, so they work on any QAction, including ones made outside the list.
 * handle() connects a command and marks the action handled, and every trigger first consults the
 * optional beforeCommand hook.
 */
#include "shell/FrameActions.h"

#include "core/SharedHelpers.h"
#include "editor/VirtualKeys.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QStandardPaths>

namespace {

using R = UpdateRule;

// The built-in commands, grouped by category in the order the menus and the
// customization dialogs list them.
const QList<ActionDefinition> Definitions = {
    // File
    {"actFileNew", "File", "&New", "Ctrl+N", 0, R::NotFullScreen, false, "document-new"},
    {"actNewFromTemplate", "File", "New from template...", "", 0, R::NotFullScreen, false, "document-new-from-template"},
    {"actFileOpen", "File", "&Open...", "Ctrl+O", 0, R::NotFullScreen, false, "document-open"},
    {"actMakeBackup", "File", "Make back-up", "", 0, R::DocumentWithFile, false, "document-save-as-template"},
    {"actFavourite", "File", "Favourite files", "", 0, R::Always, false, "emblem-favorite"},
    {"actOpenGroup", "File", "Open group...", "", 0, R::NotFullScreen, false, "folder-open"},
    {"actSaveGroup", "File", "Save group...", "", 0, R::Document, false, "folder-new"},
    {"actOpenFromFTP", "File", "Open from FTP...", "", 0, R::NotFullScreen, false, "network-server"},
    {"actSaveToFTP", "File", "Save to FTP", "", 0, R::Document, false, "network-workgroup"},
    {"actClose", "File", "&Close", "Alt+X", 0, R::MdiChild, false, "document-close"},
    {"actCloseAll", "File", "Close &All", "Ctrl+Alt+X", 0, R::MdiChild, false, "window-close"},
    {"actSave", "File", "&Save", "Ctrl+S", 0, R::Document, false, "document-save"},
    {"actSaveAs", "File", "Sav&e As...", "", 0, R::MdiChild, false, "document-save-as"},
    {"actSaveAll", "File", "Save All", "Ctrl+Shift+S", 0, R::MdiChild, false, "document-save-all"},
    {"actPrinterSetup", "File", "Printer Setup...", "", 0, R::Always, false, "printer"},
    {"actPrint", "File", "&Print", "", 0, R::Document, false, "document-print"},
    {"actPageSetup", "File", "Page Setup...", "", 0, R::Always, false, "view-pages-single"},
    {"actPrintPreview", "File", "Print preview", "", 0, R::Document, false, "document-print-preview"},
    {"actExportHTML", "File", "Export HTML...", "", 1, R::Document, false, "text-html"},
    {"actExportRTF", "File", "Export RTF...", "", 2, R::Document, false, "text-rtf"},
    {"actExportTEX", "File", "Export TEX...", "", 3, R::Document, false, "text-x-tex"},
    {"actProperties", "File", "Properties of file...", "", 0, R::Document, false, "document-properties"},
    {"actProxySettings", "File", "Proxy settings...", "", 0, R::Always, false, "preferences-system-network"},
    {"actReload", "File", "Reload file", "", 0, R::DocumentWithFile, false, "view-refresh"},
    {"actExit", "File", "&Exit", "Alt+F4", 0, R::Always, false, "application-exit"},
    // Edit
    {"actUndo", "Edit", "Undo", "Ctrl+Z", 0, R::Document, false, "edit-undo"},
    {"actRedo", "Edit", "Redo", "Ctrl+Shift+Z", 0, R::Document, false, "edit-redo"},
    {"actCut", "Edit", "Cu&t", "Ctrl+X", 0, R::Document, false, "edit-cut"},
    {"actCopy", "Edit", "&Copy", "Ctrl+C", 0, R::Document, false, "edit-copy"},
    {"actPaste", "Edit", "P&aste", "Ctrl+V", 0, R::Document, false, "edit-paste"},
    {"actDelete", "Edit", "&Delete", "Ctrl+Del", 0, R::Document, false, "edit-delete"},
    {"actSelectAll", "Edit", "Sel&ect All", "Ctrl+A", 0, R::Document, false, "edit-select-all"},
    {"actPasteFile", "Edit", "Insert file...", "", 0, R::Document, false, "insert-text"},
    {"actSelectLine", "Edit", "Select line", "", 0, R::Document, false, "edit-select-text"},
    {"actDuplicateLine", "Edit", "Duplicate line", "", 0, R::Document, false, "edit-duplicate"},
    {"actDeleteLine", "Edit", "Delete line", "", 0, R::Document, false, "edit-clear"},
    {"actColumnMode", "Edit", "Column mode (selection)", "", 15, R::Document, true, "select-rectangular"},
    {"actWordWrap", "Edit", "&Word Wrap", "Ctrl+Alt+W", 1, R::Own, true, "text-wrap"},
    // Search
    {"actSearch", "Search", "Find...", "Ctrl+F", 0, R::Document, false, "edit-find"},
    {"actSearchNext", "Search", "Find Next", "F3", 0, R::Document, false, "go-down-search"},
    {"actSearchPrev", "Search", "Find Previous", "Alt+F3", 0, R::Document, false, "go-up-search"},
    {"actReplace", "Search", "Replace", "Ctrl+H", 0, R::Document, false, "edit-find-replace"},
    {"actGotoLine", "Search", "Go to line...", "", 0, R::Document, false, "go-jump"},
    {"actFindFiles", "Search", "Find in Files...", "", 0, R::Always, false, "system-search"},
    // View
    {"actViewMainToolbar", "View", "Main Toolbar", "", 3, R::Always, true, "bookmark-toolbar"},
    {"actViewEditToolbar", "View", "Edit Toolbar", "", 12, R::Always, true, "accessories-text-editor"},
    {"actViewServiceToolbar", "View", "Service Toolbar", "", 13, R::Always, true, "application-menu"},
    {"actViewHTMLBar", "View", "HTML-tags Toolbar", "", 6, R::Always, true, "viewhtml"},
    {"actViewExtToolbar", "View", "Extensions Toolbar", "", 14, R::Always, true, "preferences-plugin"},
    {"actViewFullScreen", "View", "Full Screen", "", 0, R::Document, true, "view-fullscreen"},
    {"actReadOnly", "View", "Read Only", "", 11, R::Document, true, "object-locked"},
    {"actViewAutoSpellCheck", "View", "Auto Spell check", "", 7, R::Document, true, "format-text-underline-squiggle"},
    {"actViewHighlightBrackets", "View", "Highlight brackets", "", 10, R::Document, true, "code-context"},
    {"actViewSpecialChars", "View", "Special Chars", "", 8, R::Document, true, "format-text-symbol"},
    {"actViewGutterNumbers", "View", "Line numbers in Gutter", "", 9, R::Document, true, "view-list-details"},
    {"actViewTabs", "View", "Tab control", "", 4, R::Always, true, "document-multiple"},
    {"actViewStatus", "View", "Status Bar", "", 1, R::Always, true, "kt-show-statusbar"},
    {"actViewTree", "View", "File Explorer", "", 5, R::Always, true, "sidebar-expand-left"},
    // Format
    {"actDateTime", "Format", "Date/Time", "F5", 0, R::Document, false, "x-office-calendar"},
    {"actFileList", "Format", "List", "", 0, R::Document, false, "view-list-text"},
    {"actFileListAsTree", "Format", "As tree", "", 0, R::Document, false, "view-list-tree"},
    {"actEncoding", "Format", "Encoding...", "", 0, R::Document, false, "preferences-desktop-locale"},
    {"actXorEncode", "Format", "Xor Encode", "", 0, R::Document, false, "document-encrypt"},
    {"actXorDecode", "Format", "Xor Decode", "", 0, R::Document, false, "document-decrypt"},
    {"actToUnicode", "Format", "To unicode...", "", 0, R::Document, false, "character-set"},
    {"actFromUnicode", "Format", "From unicode...", "", 0, R::Document, false, "text-x-generic"},
    {"actWinLB", "Format", "Convert to Windows", "", 1, R::Document, false, "folder-windows"},
    {"actUNIXLb", "Format", "Convert to UNIX", "", 2, R::Document, false, "preferences-system-linux"},
    {"actMacLb", "Format", "Convert to Mac", "", 3, R::Document, false, "folder-mac"},
    {"actCaseUpper", "Format", "Upper case", "Ctrl+Alt+U", 0, R::Document, false, "format-text-uppercase"},
    {"actCaseLower", "Format", "Lower case", "Ctrl+Alt+L", 0, R::Document, false, "format-text-lowercase"},
    {"actCaseInvert", "Format", "Invert case", "Ctrl+Alt+I", 0, R::Document, false, "color-mode-invert-text"},
    {"actCaseCapitalize", "Format", "Capitalize case", "Ctrl+Alt+C", 0, R::Document, false, "format-text-capitalize"},
    {"actCaseSentensize", "Format", "Sentensize case", "Ctrl+Alt+S", 0, R::Document, false, "format-text-blockquote"},
    {"actTabsToSpaces", "Format", "Tabs to spaces", "", 0, R::Document, false, "keyboard-spacebar"},
    {"actSpacesToTabs", "Format", "Spaces to tabs", "", 0, R::Document, false, "distribute-horizontal-left"},
    {"actIncrease", "Format", "Increase indent", "Ctrl+Shift+I", 0, R::Document, false, "format-indent-more"},
    {"actDecrease", "Format", "Decrease indent", "Ctrl+Shift+U", 0, R::Document, false, "format-indent-less"},
    {"actSort", "Format", "Sorting A-Z", "", 0, R::Document, false, "view-sort-ascending"},
    {"actNumbering", "Format", "Numbering...", "", 0, R::Document, false, "format-list-ordered"},
    {"actEnAlpha", "Format", "English alphabet", "", 0, R::Document, false, "accessories-character-map"},
    {"actFilename", "Format", "File Name", "", 0, R::Document, false, "edit-copy-path"},
    // HTML
    {"actHTMLBold", "HTML", "Bold", "", 0, R::Document, false, "format-text-bold"},
    {"actHTMLItalic", "HTML", "Italic", "", 0, R::Document, false, "format-text-italic"},
    {"actHTMLUnderline", "HTML", "Underline", "", 0, R::Document, false, "format-text-underline"},
    {"actHTMLFont", "HTML", "Font ", "", 0, R::Document, false, "preferences-desktop-font"},
    {"actHTMLLink", "HTML", "Link", "", 0, R::Document, false, "insert-link"},
    {"actHTMLImage", "HTML", "Image", "", 0, R::Document, false, "insert-image"},
    {"actHTMLTable", "HTML", "Table", "", 0, R::Document, false, "insert-table"},
    {"actHTMLColor", "HTML", "HTML Color", "", 0, R::Document, false, "color-picker"},
    {"actHTMLComment", "HTML", "HTML Comment", "", 0, R::Document, false, "edit-comment"},
    {"actHTMLP", "HTML", "Paragraph", "", 0, R::Document, false, "format-justify-left"},
    {"actHTMLPre", "HTML", "Pre-format", "", 0, R::Document, false, "format-text-code"},
    {"actHTMLBr", "HTML", "Break", "", 0, R::Document, false, "newline"},
    {"actHTMLCenter", "HTML", "Center", "", 0, R::Document, false, "format-justify-center"},
    {"actHTMLMarker", "HTML", "Unordered list", "", 0, R::Document, false, "format-list-unordered"},
    {"actHTMLHr", "HTML", "Horizontal ruler", "", 0, R::Document, false, "insert-horizontal-rule"},
    // Service
    {"actPlugins", "Service", "Plugins...", "", 0, R::Always, false, "plugins"},
    {"actScripts", "Service", "Scripts...", "", 0, R::Always, false, "text-x-script"},
    {"actTools", "Service", "Tools...", "", 0, R::Always, false, "applications-utilities"},
    {"actPreviewHTML", "Service", "Preview HTML", "", 0, R::Document, false, "document-preview"},
    {"actSpellCheck", "Service", "Spell Check", "F7", 0, R::Document, false, "tools-check-spelling"},
    {"actHEX", "Service", "HEX viewer", "", 0, R::Always, false, "text-x-hex"},
    {"actCmd", "Service", "Command line", "", 0, R::Always, false, "utilities-terminal"},
    {"actOptions", "Service", "Options...", "", 0, R::Always, false, "preferences-system"},
    {"actOptionsToolbar", "Service", "Customize toolbars...", "", 0, R::Always, false, "configure-toolbars"},
    // Window
    {"actNext", "Window", "Next", "Alt+.", 0, R::Next, false, "go-next"},
    {"actPrev", "Window", "Previous", "Alt+,", 0, R::Previous, false, "go-previous"},
    {"actTile", "Window", "&Tile", "", 0, R::Always, false, "view-split-left-right"},
    {"actCascade", "Window", "&Cascade", "", 0, R::Always, false, "window-duplicate"},
    {"actArrangeIcons", "Window", "&Arrange Icons", "", 0, R::Always, false, "window-minimize"},
    // Help
    {"actHelp", "Help", "Norvel Help", "F1", 0, R::Always, false, "help-contents"},
    {"actHomepage", "Help", "Visit official homepage", "", 0, R::Always, false, "applications-internet"},
    {"actSupportMail", "Help", "E-mail Support", "", 0, R::Always, false, "mail-send"},
    {"actAbout", "Help", "About...", "", 0, R::Always, false, "help-about"},
};

// Action icons are freedesktop names looked up in the desktop's icon theme. Without a
// desktop theme (a bare X server, a minimal desktop), and for names the desktop's theme
// lacks, the breeze theme the program depends on stands in: no button is ever blank.
void provideIconTheme()
{
    // The setup runs once per process, however many action lists are built. The flag is set before
    // the work, so any later call returns at once.
    static bool provided = false;
    if (provided)
        return;
    provided = true;
    // Every "icons" folder in the generic data locations is appended after the paths Qt already
    // searches, skipping any already listed, so the existing paths stay ahead of them.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    const QString fallback = QIcon::fallbackThemeName();
    // Only an empty fallback or "hicolor" is replaced; any other fallback the platform configured
    // is left as it is.
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    // Likewise the theme name is set only when the platform gave none, so a desktop theme, when
    // there is one, is still searched first.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("breeze"));
}

// These are the names of the dynamic properties each action carries. The accessors below read them
// through QVariant, so an action that never got one reads as 0, false or an empty string. In that
// case ruleOf yields UpdateRule::Always, the enum's first value.
const char* const ShortCutProperty = "norvelShortCut";
const char* const RuleProperty = "norvelRule";
const char* const CategoryProperty = "norvelCategory";
const char* const TagProperty = "norvelTag";
const char* const HandledProperty = "norvelHandled";

} // namespace

// Returns the namespace-scope table itself, so the reference stays valid for the program's run.
const QList<ActionDefinition>& BuiltInActions()
{
    return Definitions;
}

// Each action is parented to owner, which deletes it; the list only keeps pointers, so it must not
// be used after owner is gone.
TActionList::TActionList(QObject* owner)
{
    // This must come before the QIcon::fromTheme calls below, which resolve icon names against the
    // theme and search paths set up there.
    provideIconTheme();
    // Image indices follow table order from 0: actFileNew is 0, actNewFromTemplate 1, actFileOpen
    // 2.
    int imageIndex = 0;
    for (const ActionDefinition& d : Definitions) {
        auto* action = new QAction(QString::fromUtf8(d.caption), owner);
        action->setObjectName(QString::fromLatin1(d.name));
        action->setProperty(RuleProperty, int(d.rule));
        action->setProperty(CategoryProperty, QString::fromLatin1(d.category));
        // Tags repeat across categories (1 is on Export HTML, Word Wrap, Status Bar and Convert to
        // Windows), so a tag alone doesn't single out an action.
        action->setProperty(TagProperty, d.tag);
        action->setProperty("imageIndex", imageIndex++);
        action->setCheckable(d.checkable);
        action->setEnabled(false);
        // An empty icon name, tested by its first character, leaves the action without an icon.
        if (*d.icon)
            action->setIcon(QIcon::fromTheme(QString::fromLatin1(d.icon)));
        // Going through setShortCut sets the stored value and Qt's key sequence together, from the
        // one parsed shortcut.
        setShortCut(action, textToShortCut(QString::fromLatin1(d.shortcut)));
        // The tool tip and status tip are the caption without ampersands, so "Sav&e As..." becomes
        // "Save As...". They are set only here, so a later caption change leaves them as they
        // were.
        action->setToolTip(hintOf(action));
        action->setStatusTip(hintOf(action));
        // ordered_ keeps table order for menus and dialogs; actions_ serves lookups by object
        // name.
        actions_.insert(action->objectName(), action);
        ordered_.append(action);
    }
}

void TActionList::handle(const char* name, std::function<void()> command)
{
    // name must be one of the table's names; debug builds assert it.
    QAction* a = action(QString::fromLatin1(name));
    Q_ASSERT(a);
    // This sets the flag that isHandled reads; nothing here clears it afterwards.
    a->setProperty(HandledProperty, true);
    // The action is the connection's context, so the connection goes when the action is deleted.
    // Each call adds another connection, so handling one name twice runs both commands on every
    // trigger. The lambda reads beforeCommand only when triggered, so a hook assigned after
    // handle() still applies.
    QObject::connect(a, &QAction::triggered, a, [this, a, command = std::move(command)] {
        // With no hook set the command always runs; otherwise it runs only when the hook, given
        // the action's object name, returns true.
        if (!beforeCommand || beforeCommand(a->objectName()))
            command();
    });
}

bool TActionList::isHandled(const QAction* action) const
{
    return action->property(HandledProperty).toBool();
}

TShortCut TActionList::shortCutOf(const QAction* action)
{
    // Reads back the raw value setShortCut stored; an action never given one yields 0.
    return TShortCut(action->property(ShortCutProperty).toUInt());
}

void TActionList::setShortCut(QAction* action, TShortCut shortcut)
{
    // The raw value goes into the property and, translated by shortCutToQtKey, into Qt's shortcut;
    // a zero value clears the key sequence instead of being translated.
    action->setProperty(ShortCutProperty, uint(shortcut));
    action->setShortcut(shortcut ? QKeySequence(shortCutToQtKey(shortcut)) : QKeySequence());
}

UpdateRule TActionList::ruleOf(const QAction* action)
{
    return UpdateRule(action->property(RuleProperty).toInt());
}

QString TActionList::categoryOf(const QAction* action)
{
    return action->property(CategoryProperty).toString();
}

void TActionList::setCategory(QAction* action, const QString& category)
{
    // Writes the same property that categoryOf reads, so extension actions group with the built-in
    // ones of that category.
    action->setProperty(CategoryProperty, category);
}

int TActionList::tagOf(const QAction* action)
{
    // Yields 0 for an action without a tag, the same value most table rows carry.
    return action->property(TagProperty).toInt();
}

QString TActionList::hintOf(const QAction* action)
{
    // Computed from the current text on each call, so it follows caption changes even though the
    // tips set in the constructor do not.
    return StripAmpersands(action->text());
}
