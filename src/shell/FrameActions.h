// The frame's built-in commands: their names, captions, shortcuts, categories and enabling rules.
#pragma once

#include "editor/EditorTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QObject;

// When an action is enabled; evaluated whenever the application goes idle.
enum class UpdateRule {
    Always,
    Document,            // there is an ActiveDocument (also a full-screen one)
    MdiChild,            // the frame has an active document window (not full screen)
    NotFullScreen,       // no document is full screen
    DocumentWithFile,    // there is a document and it has a file
    Previous,            // a document, and the selected tab is not the first
    Next,                // a document, and the selected tab is not the last
    Own,                 // the action's own handler decides
};

struct ActionDefinition {
    const char* name;       // also the settings key of its shortcut
    const char* category;   // as the customization dialogs list them
    const char* caption;    // with "&" before the accelerator
    const char* shortcut;   // "Ctrl+Shift+S" or empty
    int tag;
    UpdateRule rule;
    bool checkable;
    const char* icon;       // a freedesktop icon name, or empty
};

// Every built-in action in the order of the frame's action list.
const QList<ActionDefinition>& BuiltInActions();

// The frame's action list (EditActList): one QAction per definition, found by name.
// Each carries its 16-bit shortcut (as the settings store it), tag, rule and image index.
// An action that no command handles yet stays disabled, whatever its rule says.
class TActionList {
public:
    explicit TActionList(QObject* owner);

    QAction* action(const QString& name) const { return actions_.value(name); }
    QAction* operator[](const char* name) const { return action(QString::fromLatin1(name)); }
    const QList<QAction*>& actions() const { return ordered_; }

    // Connects the command that runs the action; only handled actions can be enabled.
    void handle(const char* name, std::function<void()> command);
    // Asked before every handled action runs, with its name; false skips the command.
    std::function<bool(const QString& name)> beforeCommand;
    bool isHandled(const QAction* action) const;

    static TShortCut shortCutOf(const QAction* action);
    static void setShortCut(QAction* action, TShortCut shortcut);
    static UpdateRule ruleOf(const QAction* action);
    static QString categoryOf(const QAction* action);
    // For actions kept outside the list (the extension commands) that the customization
    // dialogs list by category too.
    static void setCategory(QAction* action, const QString& category);
    static int tagOf(const QAction* action);
    // The caption without "&", also the action's hint.
    static QString hintOf(const QAction* action);

private:
    QHash<QString, QAction*> actions_;
    QList<QAction*> ordered_;
};
