// The options dialog's "Shortcuts" page: a new key for any built-in command, never one another command holds.
#pragma once

#include "editor/EditorTypes.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QListWidget;
class QTreeWidget;
class HotKeyEdit;
class UserDialogs;

// Assignments act on the live actions at once; the dialog's Cancel does not undo them
// (they are stored at exit). Only the built-in commands are listed, but a key is checked
// against the extension commands too, since two actions sharing a key both stop
// answering it.
class TShortcutsPage : public QWidget {
    Q_OBJECT
public:
    // builtIn: the frame's action list in its order; extensions: the extension commands
    // (asked for each time, as extensions come and go).
    TShortcutsPage(QList<QAction*> builtIn, std::function<QList<QAction*>()> extensions, UserDialogs& dialogs,
                   QWidget* parent = nullptr);

    // "File" .. "Window", then "[All Actions]".
    static const QStringList& Categories();

    QListWidget* categories() const { return categories_; }
    QTreeWidget* actions() const { return actions_; }
    HotKeyEdit* hotKey() const { return hotKey_; }

    void chooseCategory(const QString& category);
    // Selects the listed action with this name; false when it is not listed.
    bool selectAction(const QString& name);
    void clearKey();
    void assign();

    // The 16-bit shortcut of any action: the one the action list keeps, else its key sequence's.
    static TShortCut shortCutOf(const QAction* action);
    static void setShortCut(QAction* action, TShortCut shortCut);

private:
    QAction* selected() const;
    void showSelected();
    void refreshRow(QAction* action);

    QList<QAction*> builtIn_;
    std::function<QList<QAction*>()> extensions_;
    UserDialogs& dialogs_;
    QListWidget* categories_;
    QTreeWidget* actions_;
    HotKeyEdit* hotKey_;
};
