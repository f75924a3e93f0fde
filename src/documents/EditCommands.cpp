/*
 * Binds the Edit menu's actions and the per-document switches to handlers that act on the frame's
 * active document, and keeps those switches' check marks in step with it. Each handler looks up
 * the active document when it runs and does nothing when there is none. Each switch also writes
 * its new state to the settings file. updateChecks goes the other way: it reads the given
 * document's state, or null, back into the actions.
 */
#include "documents/EditCommands.h"

#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QMdiArea>

EditCommands::EditCommands(TFrameForm& frame) : frame_(frame)
{
    TActionList& a = frame_.actions();
    // Each runs on the active document's editor; a raised error is shown, not lost.
    auto on = [this](void (*command)(TEditForm&)) {
        return [this, command] {
            TEditForm* d = frame_.ActiveDocument();
            if (!d)
                return;
            try {
                command(*d);
            } catch (const ENorvelError& e) {
                frame_.dialogs().error(&frame_, e.message());
            }
        };
    };
    a.handle("actUndo", on([](TEditForm& d) { d.engine().Undo(); }));
    a.handle("actRedo", on([](TEditForm& d) { d.engine().Redo(); }));
    a.handle("actCut", on([](TEditForm& d) { d.engine().CutToClipboard(); }));
    a.handle("actCopy", on([](TEditForm& d) { d.engine().CopyToClipboard(); }));
    a.handle("actPaste", on([](TEditForm& d) { d.engine().PasteFromClipboard(); }));
    // Delete clears the selection only in a writable document; in a read-only one the command does
    // nothing.
    a.handle("actDelete", on([](TEditForm& d) {
        if (!d.engine().ReadOnly()) d.engine().ClearSelection();
    }));
    a.handle("actSelectAll", on([](TEditForm& d) { d.engine().SelectAll(); }));
    a.handle("actWordWrap", [this] {
        TEditForm* d = frame_.ActiveDocument();
        if (!d)
            return;
        // The new value is taken from the editor's own state, not from the action's check mark,
        // and then stored under Edit/WordWrap.
        const bool wrap = !d->engine().WordWrap();
        d->engine().SetWordWrap(wrap);
        WriteSettingBool(SettingsFilePath(), QStringLiteral("Edit"), QStringLiteral("WordWrap"), wrap);
    });
    a.handle("actColumnMode", [this] {
        TEditForm* d = frame_.ActiveDocument();
        if (!d)
            return;
        // The check mark was inverted by the click; the mode follows it.
        const bool column = frame_.actions()["actColumnMode"]->isChecked();
        d->engine().SetSelectionMode(column ? smColumn : smNormal);
        WriteSettingBool(SettingsFilePath(), QStringLiteral("Edit"), QStringLiteral("ColumnMode"), column);
    });
    a.handle("actReadOnly", on([](TEditForm& d) { d.engine().SetReadOnly(!d.engine().ReadOnly()); }));
    a.handle("actViewSpecialChars", [this] {
        TEditForm* d = frame_.ActiveDocument();
        if (!d)
            return;
        const bool show = frame_.actions()["actViewSpecialChars"]->isChecked();
        // Only the eoShowSpecialChars bit changes; for example, a set holding auto-indent and
        // group-undo keeps both whether the bit is added or removed.
        TEditorOptions options = d->engine().Options();
        d->engine().SetOptions(show ? options | eoShowSpecialChars : options & ~eoShowSpecialChars);
        WriteSettingBool(SettingsFilePath(), QStringLiteral("View"), QStringLiteral("SpecialChars"), show);
    });
    a.handle("actViewGutterNumbers", [this] {
        TEditForm* d = frame_.ActiveDocument();
        if (!d)
            return;
        d->setLineNumbers(!d->lineNumbers());
        // Section "Editor", key "Gutter.GutterLineNumbers" is the same key EditorAppearance::read
        // takes gutterLineNumbers from.
        WriteSettingBool(SettingsFilePath(), QStringLiteral("Editor"), QStringLiteral("Gutter.GutterLineNumbers"),
                         d->lineNumbers());
    });
    a.handle("actViewHighlightBrackets", [this] {
        TEditForm* d = frame_.ActiveDocument();
        if (!d)
            return;
        // Bracket highlighting is kept on the form rather than on the editor engine.
        d->SetBracketHighlight(!d->BracketHighlight());
        WriteSettingBool(SettingsFilePath(), QStringLiteral("View"), QStringLiteral("HighlightBrackets"),
                         d->BracketHighlight());
    });
}

void EditCommands::updateChecks(TEditForm* d)
{
    TActionList& a = frame_.actions();
    // Only word wrap is disabled without a document; the other actions keep their enabling, and
    // each "d &&" turns their check marks off for null.
    a["actWordWrap"]->setEnabled(d != nullptr);
    a["actWordWrap"]->setChecked(d && d->engine().WordWrap());
    a["actColumnMode"]->setChecked(d && d->engine().SelectionMode() == smColumn);
    a["actReadOnly"]->setChecked(d && d->engine().ReadOnly());
    a["actViewSpecialChars"]->setChecked(d && d->engine().HasOption(eoShowSpecialChars));
    a["actViewGutterNumbers"]->setChecked(d && d->lineNumbers());
    a["actViewHighlightBrackets"]->setChecked(d && d->BracketHighlight());
}
