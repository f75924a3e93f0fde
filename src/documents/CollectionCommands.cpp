/*
 * Carries out the frame's collection and insertion actions: favourites, file groups, new documents
 * from templates, the properties dialog, and text insertions. The constructor binds each action
 * name to a member. Dialogs come from the frame, and each step that can throw runs inside guarded,
 * so its error is shown instead of leaving the action. Every insertion ends in insert, which
 * replaces the selection with bytes. Settings are read fresh from the settings file at each use.
 */
#include "documents/CollectionCommands.h"

#include "core/DateTimePattern.h"
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "documents/FavouriteList.h"
#include "documents/FileGroup.h"
#include "documents/FileListing.h"
#include "documents/FileProperties.h"
#include "documents/TEditForm.h"
#include "documents/TFavForm.h"
#include "documents/TPropertiesForm.h"
#include "documents/TTemplateForm.h"
#include "documents/Templates.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString GroupFilter = QStringLiteral("Norvel FileGroups (*.ng)|*.ng|");

// The pattern is read from the settings file on every call, so a changed General/DateTimeFormat
// takes effect at the next insertion. The caller's default applies when the key is missing.
QString dateTimeText(const QString& defaultPattern)
{
    const QString pattern = ReadSettingString(SettingsFilePath(), QStringLiteral("General"),
                                              QStringLiteral("DateTimeFormat"), defaultPattern);
    return FormatDateTimePattern(pattern, QDateTime::currentDateTime());
}

} // namespace

CollectionCommands::CollectionCommands(TFrameForm& frame) : QObject(&frame), frame_(frame)
{
    TActionList& a = frame_.actions();
    // Wraps a member that takes a document into an action handler that does nothing while no
    // document is active, so the member can rely on having a form.
    auto onDocument = [this](void (CollectionCommands::*command)(TEditForm&)) {
        return [this, command] {
            if (TEditForm* d = frame_.ActiveDocument()) (this->*command)(*d);
        };
    };
    a.handle("actFavourite", [this] { showFavourites(); });
    a.handle("actOpenGroup", [this] { openGroup(); });
    a.handle("actSaveGroup", [this] { saveGroup(); });
    a.handle("actNewFromTemplate", [this] { newFromTemplate(); });
    a.handle("actProperties", onDocument(&CollectionCommands::showProperties));
    a.handle("actFileList", [this] { if (TEditForm* d = frame_.ActiveDocument()) insertFileList(*d, false); });
    a.handle("actFileListAsTree", [this] { if (TEditForm* d = frame_.ActiveDocument()) insertFileList(*d, true); });
    a.handle("actPasteFile", onDocument(&CollectionCommands::insertFile));
    a.handle("actDateTime", onDocument(&CollectionCommands::insertDateTime));
}

template <typename F>
void CollectionCommands::guarded(F command)
{
    RunShowingErrors(frame_.dialogs(), &frame_, command);
}

void CollectionCommands::insert(TEditForm& form, const QByteArray& text)
{
    TCustomEditor& e = form.engine();
    // A read-only document or an empty text leaves the selection untouched, so an empty listing or
    // an empty insertion changes nothing.
    if (e.ReadOnly() || text.isEmpty())
        return;
    e.SetSelectedText(text);
}

// ---- favourites ---------------------------------------------------------------------------

void CollectionCommands::showFavourites()
{
    guarded([&] {
        const TEditForm* active = frame_.ActiveDocument();
        // A remote document has no local path to keep: "Add current" adds nothing for it.
        const QString current = active && !active->isRemote() ? active->DocumentFileName() : QString();
        TFavForm form(&frame_, frame_.dialogs(), [this](const QString& path) { frame_.OpenDocument(path); }, current,
                      LoadFavourites(SettingsFilePath()));
        // Favourites are loaded when the dialog opens and written back only on OK, so Cancel
        // leaves the stored list as it was.
        if (frame_.dialogs().exec(form) == QDialog::Accepted)
            SaveFavourites(SettingsFilePath(), form.paths());
    });
}

// ---- groups -----------------------------------------------------------------------------

void CollectionCommands::openGroup()
{
    // The file dialog runs outside guarded. Cancelling it gives an empty name, which ends the
    // command.
    const QString name = frame_.dialogs().openFileName(&frame_, frame_.openFolder, GroupFilter);
    if (name.isEmpty())
        return;
    guarded([&] {
        // Every line opens on its own: a missing or already open file is reported and the
        // rest of the group still opens; an empty line makes an untitled document.
        for (const QString& path : ReadFileGroup(name))
            frame_.OpenDocument(path);
    });
}

void CollectionCommands::saveGroup()
{
    QStringList paths;
    // Only local files: an untitled or remote document has no path a group could open.
    for (const TEditForm* form : frame_.documents())
        if (form->hasFile() && !form->isRemote())
            paths << form->DocumentFileName();
    // The paths were gathered before this dialog, so the group holds the documents that were open
    // when the command started.
    const QString name = frame_.dialogs().saveFileName(&frame_, QString(), GroupFilter);
    if (name.isEmpty())
        return;
    guarded([&] { WriteFileGroup(name, paths); });
}

// ---- templates --------------------------------------------------------------------------

void CollectionCommands::newFromTemplate()
{
    // The template list is built once, before the chooser, and the chosen index is checked against
    // that same list, so the entry matches what the dialog showed.
    const std::vector<TemplateEntry> templates = ListTemplates(TemplateFolders());
    TTemplateForm chooser(&frame_, templates);
    if (frame_.dialogs().exec(chooser) != QDialog::Accepted)
        return;
    const int index = chooser.selectedIndex();
    if (index < 0 || index >= int(templates.size()))
        return;   // OK with nothing selected makes nothing
    const TemplateEntry& chosen = templates[size_t(index)];
    guarded([&] {
        // Read before the window exists: a template that cannot be read leaves no empty
        // document behind.
        const QByteArray text = FillTemplateMarkers(ReadRegularFile(chosen.path), LogonUserName(),
                                                    dateTimeText(QString::fromLatin1(DefaultDateTimePattern)));
        // An untitled document receives the filled text. If OpenDocument returns null, the command
        // ends with nothing inserted.
        TEditForm* form = frame_.OpenDocument(QString());
        if (!form)
            return;
        TCustomEditor& e = form->engine();
        e.SetText(text);
        e.SetCaretXY({1, 1});
        // Cleared after SetText, so the new document counts as unchanged until the user edits it.
        e.SetModified(false);
        // The highlighter comes from the extension of the template's own name, because an untitled
        // document has none.
        form->setHighlighter(HighlighterForExtension(&frame_.catalogue(), fileExtension(chosen.name)));
    });
}

// ---- properties ---------------------------------------------------------------------------

void CollectionCommands::showProperties(TEditForm& form)
{
    const TCustomEditor& e = form.engine();
    qint64 chars = 0;
    const int lines = e.LineCount();
    for (int i = 0; i < lines; ++i) chars += e.Lines().LineView(i).size();
    // Each line break counts two characters, as CR LF. Example: three lines of 4, 0 and 5
    // characters give 9 + 2 × 2 = 13.
    if (lines > 1) chars += 2 * qint64(lines - 1);
    // Reads the same settings key as dateTimeText, but falls back to the properties dialog's own
    // default pattern when the key is missing.
    const QString pattern = ReadSettingString(SettingsFilePath(), QStringLiteral("General"),
                                              QStringLiteral("DateTimeFormat"),
                                              QString::fromLatin1(DefaultPropertiesDateTimePattern));
    const TCustomHighlighter* h = e.Highlighter();
    TPropertiesForm dialog(&frame_, ReadFileProperties(form.DocumentFileName(), pattern), lines, chars,
                           h ? highlighterDisplayName(*h) : QString());
    frame_.dialogs().exec(dialog);
}

// ---- insertions -----------------------------------------------------------------------------

void CollectionCommands::insertFileList(TEditForm& form, bool tree)
{
    const QString folder = frame_.dialogs().chooseFolder(&frame_, QStringLiteral("Select folder"), frame_.openFolder);
    if (folder.isEmpty())
        return;
    // The listing is built only after a folder was chosen; an empty folder name means the dialog
    // was cancelled.
    insert(form, BuildFileList(folder, tree));
}

void CollectionCommands::insertFile(TEditForm& form)
{
    const QString name = frame_.dialogs().openFileName(&frame_, frame_.openFolder, frame_.openFilter());
    if (name.isEmpty())
        return;
    guarded([&] {
        // The file's lines, each followed by CR LF, as the buffer would read them.
        TEditorStringList lines;
        lines.LoadFromFile(name);
        QByteArray text = lines.Text();
        // Only a file with at least one line gets the final CR LF, so whatever follows the
        // insertion starts on a new line.
        if (lines.Count() > 0) text += "\r\n";
        insert(form, text);
    });
}

void CollectionCommands::insertDateTime(TEditForm& form)
{
    // The date text is converted to UTF-8 because insert works on the editor's bytes.
    insert(form, dateTimeText(QString::fromLatin1(DefaultDateTimePattern)).toUtf8());
}
