/*
 * Wires the options and toolbar-customization commands into the frame. It also moves toolbar
 * contents and built-in shortcuts between the frame's widgets and the settings files. Toolbars
 * travel as a ToolbarLayout: toolbarLayout() reads it from the widgets for SaveToolbars, and
 * LoadToolbars passes what LoadToolbarsFile returns to applyToolbarLayout. Shortcuts go through a
 * ShortcutTable that is built afresh from the frame's actions on every load and every save.
 */
#include "options/dialogs/OptionsCommands.h"

#include "core/SettingsFile.h"
#include "extensions/ExtensionCommands.h"
#include "core/SettingsStore.h"
#include "highlight/HighlighterCatalogue.h"
#include "options/ShortcutTable.h"
#include "options/dialogs/TOptionsBarForm.h"
#include "options/dialogs/TOptionsForm.h"
#include "options/dialogs/TShortcutsPage.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolBar>

OptionsCommands::OptionsCommands(TFrameForm& frame) : frame_(frame)
{
    TActionList& a = frame.actions();
    // The handlers capture this, so this object must outlive any call the frame's action list
    // makes to them.
    a.handle("actOptions", [this] { options(); });
    a.handle("actOptionsToolbar", [this] { customizeToolbars(); });
}

void OptionsCommands::options()
{
    TOptionsForm form(frame_, [this] { return extensionActions(); }, &frame_);
    const int result = frame_.dialogs().exec(form);
    // commit() runs only when the form has not committed already; a failed commit takes the Cancel
    // path and reverts.
    if (result == QDialog::Accepted && (form.committed() || form.commit())) {
        // Settings are applied before the highlighters are stored, each step in its own
        // RunShowingErrors call, and the wait cursor covers only the storing.
        RunShowingErrors(frame_.dialogs(), &frame_, [&] { frame_.ApplySettings(); });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunShowingErrors(frame_.dialogs(), &frame_, [&] { SaveHighlighterSettings(frame_.highlighters()); });
        QApplication::restoreOverrideCursor();
    } else {
        form.revert();
    }
}

QList<QAction*> OptionsCommands::extensionActions() const
{
    return frame_.extensionCommands().actions();
}

void OptionsCommands::customizeToolbars()
{
    TOptionsBarForm form(customizableToolbars(), frame_.actions().actions(), &frame_);
    frame_.dialogs().exec(form);
}

QList<QToolBar*> OptionsCommands::customizableToolbars() const
{
    QList<QToolBar*> bars;
    for (const QString& name : CustomizableToolbarNames())
        if (QToolBar* bar = frame_.toolBar(name)) bars << bar;
    return bars;
}

ToolbarLayout OptionsCommands::toolbarLayout() const
{
    ToolbarLayout layout;
    for (QToolBar* bar : customizableToolbars()) {
        ToolbarContent content{bar->objectName(), {}};
        for (const QAction* a : bar->actions())
            content.items << (a->isSeparator() ? QString() : a->objectName());
        layout << content;
    }
    return layout;
}

void OptionsCommands::applyToolbarLayout(const ToolbarLayout& layout)
{
    for (const ToolbarContent& content : layout) {
        QToolBar* bar = frame_.toolBar(content.name);
        if (!bar)
            continue;
        // The separators belong to the toolbar; the commands' actions live on in the list.
        for (QAction* a : bar->actions()) {
            // The loop walks a copy of the action list, so removing actions from the toolbar does
            // not disturb it.
            bar->removeAction(a);
            if (a->isSeparator() && a->parent() == bar) delete a;
        }
        for (const QString& item : content.items) {
            // An empty item adds a fresh separator owned by the toolbar, which the next call
            // deletes again. A name the frame has no action for is dropped without a message.
            if (item.isEmpty()) bar->addSeparator();
            else if (QAction* a = frame_.actions().action(item)) bar->addAction(a);
        }
    }
}

void OptionsCommands::LoadToolbars()
{
    ToolbarsFileProblems problems;
    const auto layout = LoadToolbarsFile(ToolbarsFilePath(),
                                         [this](const QString& name) { return frame_.actions().action(name) != nullptr; },
                                         &problems);
    if (!layout)
        return;   // no file of ours: the default toolbars stay
    applyToolbarLayout(*layout);
    if (!problems.skipped.isEmpty()) {
        const QString message = QStringLiteral("Some toolbar items in %1 could not be restored and were left out:\n%2")
                                    .arg(ToolbarsFilePath(), problems.skipped.mid(0, 10).join(u'\n'))
                                + (problems.skipped.size() > 10
                                       ? QStringLiteral("\n(and %1 more)").arg(problems.skipped.size() - 10) : QString());
        // The message is posted with a zero timer so it appears after start-up returns to the
        // event loop, and frame_ as the context drops the call if the frame is gone. It shows at
        // most ten lines: 13 skipped items give ten lines plus "(and 3 more)".
        QTimer::singleShot(0, &frame_, [this, message] { frame_.dialogs().information(&frame_, message); });
    }
}

void OptionsCommands::SaveToolbars()
{
    SaveToolbarsFile(ToolbarsFilePath(), toolbarLayout());
}

void OptionsCommands::loadShortcuts()
{
    ShortcutTable table;
    const QList<QAction*> actions = frame_.actions().actions();
    // The table is filled in the order of actions, so entries()[i] belongs to actions[i]. Each
    // entry starts from the action's current shortcut, which load() keeps when no key is stored.
    for (QAction* a : actions) table.append({a->objectName(), {}, TShortcutsPage::shortCutOf(a), false});
    table.load(SettingsFile(SettingsFilePath()));
    // Only shortcuts that changed are set on their actions.
    for (int i = 0; i < actions.size(); ++i)
        if (table.entries()[i].shortcut != TShortcutsPage::shortCutOf(actions[i]))
            TShortcutsPage::setShortCut(actions[i], table.entries()[i].shortcut);
}

void OptionsCommands::saveShortcuts()
{
    ShortcutTable table;
    for (QAction* a : frame_.actions().actions()) table.append({a->objectName(), {}, TShortcutsPage::shortCutOf(a), false});
    // Every built-in action's shortcut is written, a cleared one as 0, and the file is saved at
    // once.
    SettingsFile settings(SettingsFilePath());
    table.save(settings);
    settings.save();
}
