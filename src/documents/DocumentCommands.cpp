/*
 * Runs the document life cycle inside the frame's MDI area: creating editor windows, opening
 * files, saving either locally or through the remote handler, closing, reloading, and making
 * back-ups. Files are opened directly, with a progress window, or in slices. Opening and creating
 * a new document both go through createForm, which builds and configures the window from the
 * settings file; text is then loaded through the form's encoding object. Closing passes through
 * the form: its closeRequested signal is answered by mayClose, and its closed signal lets
 * formClosed remove the tab and store the window size. reading_ lists files being read with
 * progress, and backupTimer_ drives autoBackup.
 */
#include "documents/DocumentCommands.h"

#include "core/DateTimePattern.h"
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/EditorAppearance.h"
#include "documents/RecentFiles.h"
#include "documents/RemoteDocument.h"
#include "documents/TEditForm.h"
#include "documents/TLoadingBar.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "editor/VirtualKeys.h"
#include "encoding/EncodedDocument.h"
#include "encoding/FormatCommands.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "shell/TDocumentTabBar.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

QString ini() { return SettingsFilePath(); }

} // namespace

// The timer is a child of this object and stays stopped until applyBackupSettings starts it.
DocumentCommands::DocumentCommands(TFrameForm& frame) : frame_(frame), backupTimer_(new QTimer(this))
{
    connect(backupTimer_, &QTimer::timeout, this, &DocumentCommands::autoBackup);
    TActionList& a = frame_.actions();
    a.handle("actFileNew", [this] { OpenDocument(QString()); });
    a.handle("actFileOpen", [this] {
        const QStringList names = frame_.dialogs().openFileNames(&frame_, frame_.openFolder, frame_.openFilter());
        for (const QString& name : names) OpenDocument(name);
    });
    a.handle("actSave", [this] { if (TEditForm* d = frame_.ActiveDocument()) SaveDocument(*d); });
    a.handle("actSaveAs", [this] { if (TEditForm* d = frame_.ActiveDocument()) SaveDocumentAs(*d); });
    a.handle("actSaveAll", [this] { SaveAll(); });
    a.handle("actClose", [this] { closeDocument(frame_.ActiveDocument()); });
    a.handle("actCloseAll", [this] { CloseAll(); });
    a.handle("actReload", [this] { if (TEditForm* d = frame_.ActiveDocument()) Reload(*d); });
    // A manual back-up shows write errors through guarded, unlike the timer's autoBackup, which
    // ignores them.
    a.handle("actMakeBackup", [this] {
        if (TEditForm* d = frame_.ActiveDocument()) guarded([&] { MakeBackup(*d); });
    });
}

DocumentCommands::~DocumentCommands() = default;

template <typename F>
void DocumentCommands::guarded(F command)
{
    RunShowingErrors(frame_.dialogs(), &frame_, command);
}

// ---- creating and opening -------------------------------------------------------------

TEditForm* DocumentCommands::createForm()
{
    auto* form = new TEditForm;
    QMdiSubWindow* window = frame_.mdiArea()->addSubWindow(form);
    // With WA_DeleteOnClose, a closed window deletes itself and the form. This is why code that
    // closes a form or waits on one keeps a QPointer to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    form->setSubWindow(window);
    // The form asks through a bool out-parameter. mayClose can show a dialog and save, and its
    // answer decides whether the window closes.
    connect(form, &TEditForm::closeRequested, this, [this](TEditForm* f, bool* allowed) { *allowed = mayClose(*f); });
    connect(form, &TEditForm::closed, this, &DocumentCommands::formClosed);
    form->setContextMenu(frame_.editorMenu());
    frame_.formatCommands().attach(*form);

    // A document's keystrokes: the defaults without Shift+Backspace, Shift+Enter and F1.
    TEditorKeyStrokes& keys = form->engine().Keystrokes();
    // findKey gives -1 when the binding is absent, and then nothing is removed.
    for (auto [key, shift] : {std::pair<quint16, TShiftState>{VkBack, ssShift}, {VkReturn, ssShift}, {VkF1, 0}}) {
        const int i = keys.findKey(key, shift);
        if (i >= 0) keys.remove(i);
    }
    // Block indentation moves by one column: the tab width is 1 for those two commands.
    auto savedTabWidth = std::make_shared<int>(0);
    form->engine().OnProcessCommand = [savedTabWidth](TCustomEditor* e, TEditorCommand& c, char32_t&, void*) {
        if (c == ecBlockIndent || c == ecBlockUnindent) {
            *savedTabWidth = e->TabWidth();
            e->SetTabWidth(1);
        }
    };
    form->engine().OnCommandProcessed = [savedTabWidth](TCustomEditor* e, TEditorCommand& c, char32_t&, void*) {
        if ((c == ecBlockIndent || c == ecBlockUnindent) && *savedTabWidth > 0) {
            e->SetTabWidth(*savedTabWidth);
            *savedTabWidth = 0;
        }
    };

    ApplyEditorSettings(*form);
    form->SetDocumentFileName(TEditForm::Untitled);
    const SettingsFile settings(ini());
    form->engine().SetWordWrap(settings.readBool(QStringLiteral("Edit"), QStringLiteral("WordWrap"), true));
    form->engine().SetSelectionMode(settings.readBool(QStringLiteral("Edit"), QStringLiteral("ColumnMode"), false)
                                        ? smColumn : smNormal);
    TEditorOptions options = form->engine().Options();
    if (settings.readBool(QStringLiteral("View"), QStringLiteral("SpecialChars"), false)) options |= eoShowSpecialChars;
    else options &= ~eoShowSpecialChars;
    form->engine().SetOptions(options);
    form->SetBracketHighlight(settings.readBool(QStringLiteral("View"), QStringLiteral("HighlightBrackets"), true));
    window->resize(settings.readInteger(QStringLiteral("Position"), QStringLiteral("EditWidth"), 400),
                   settings.readInteger(QStringLiteral("Position"), QStringLiteral("EditHeight"), 300));
    // EditMaxi 2, the default, opens the window maximised; 1 opens it minimised; any other value
    // opens a normal window.
    const int state = settings.readInteger(QStringLiteral("Position"), QStringLiteral("EditMaxi"), 2);
    if (state == 2) window->showMaximized();
    else if (state == 1) window->showMinimized();
    else window->show();
    emit formCreated(form);
    return form;
}

TEditForm* DocumentCommands::OpenDocument(const QString& fileName)
{
    if (fileName.isEmpty()) {
        TEditForm* form = createForm();
        // The caption uses the counter's current value before the counter advances, so untitled
        // documents are numbered in creation order.
        form->setCaption(QStringLiteral("Untitled%1").arg(frame_.UntitledCounter()));
        ++frame_.UntitledCounter();
        frame_.tabBar()->addTab(form->caption());
        frame_.tabBar()->setCurrentIndex(frame_.tabBar()->count() - 1);
        frame_.mdiArea()->setActiveSubWindow(form->subWindow());
        return form;
    }
    const FileKind kind = KindOfFile(fileName);
    // A missing file, or anything other than a regular file, is refused with a message before any
    // window exists.
    if (kind == FileKind::Missing) {
        frame_.dialogs().error(&frame_, QStringLiteral("File not exists!\n%1").arg(fileName));
        return nullptr;
    }
    if (kind != FileKind::Regular) {
        frame_.dialogs().error(&frame_, NotRegularFileMessage(fileName, kind));
        return nullptr;
    }
    // A local document already open under the same path is refused. So is a file that
    // readWithProgress is still reading, because its progress window lets other commands run
    // meanwhile.
    for (TEditForm* open : frame_.documents())
        if (open->hasFile() && !open->isRemote() && SamePath(open->DocumentFileName(), fileName)) {
            frame_.dialogs().error(&frame_, QStringLiteral("File already opened!"));
            return nullptr;
        }
    for (const QString& reading : reading_)
        if (SamePath(reading, fileName)) {
            frame_.dialogs().error(&frame_, QStringLiteral("File already opened!"));
            return nullptr;
        }
    // A very large file shows its first lines at once and reads on while the window
    // answers input. A large one is read before its window exists, so that Cancel (or a
    // failing read) leaves no window, tab or recent-files entry behind.
    const qint64 size = QFileInfo(fileName).size();
    // The size picks one of three ways: above slicedThreshold the file loads in slices; above
    // progressThreshold it is read whole with a progress window; otherwise it is loaded directly
    // inside guarded below.
    const bool inSlices = size > slicedThreshold;
    std::optional<QByteArray> raw;
    if (!inSlices && size > progressThreshold) {
        raw = readWithProgress(fileName);
        if (!raw)
            return nullptr;
    }
    TEditForm* form = createForm();
    // A name containing NvUpload is kept out of the recent files and does not move the open and
    // save folders.
    const bool upload = fileName.contains(QLatin1String("NvUpload"));
    if (!upload)
        frame_.recentFiles().add(fileName);
    form->SetDocumentFileName(fileName);
    form->setCaption(frame_.MakeUniqueTabCaption(fileName));
    frame_.tabBar()->addTab(form->caption());
    frame_.tabBar()->setCurrentIndex(frame_.tabBar()->count() - 1);
    frame_.mdiArea()->setActiveSubWindow(form->subWindow());
    if (!upload)
        frame_.openFolder = frame_.saveFolder = QFileInfo(fileName).absolutePath();
    bool loaded = false;
    guarded([&] {
        TCustomEditor& e = form->engine();
        // A file that was read beforehand is handed over. When loadInSlices declines a sliced
        // load, a full load follows.
        if (raw) form->encoding().loadRead(fileName, *std::move(raw));
        else if (!inSlices || !form->encoding().loadInSlices(fileName, TLoadingBar::FirstSliceBytes))
            form->encoding().load(fileName);
        e.SetCaretXY({1, 1});
        e.SetModified(false);
        // Stays false when a load throws. The window then remains open, but no slice reading
        // starts and fileLoaded is not emitted.
        loaded = true;
    });
    chooseHighlighter(*form);
    // Lines still loading means a sliced load has begun; readOn continues it with a loading bar.
    if (loaded && form->engine().Lines().Loading())
        readOn(*form);
    if (loaded) emit fileLoaded(form);
    return form;
}

void DocumentCommands::readOn(TEditForm& form)
{
    auto* bar = new TLoadingBar(form);
    // closeDocument can delete the form, so each handler checks alive both before and after
    // touching it.
    const QPointer<TEditForm> alive(&form);
    // A document typed into asks to be saved as it closes, and a save reads the rest first;
    // one that stays open goes on loading.
    connect(bar, &TLoadingBar::cancelled, this, [this, alive] {
        // The document may not close, because the save question was cancelled or it is the
        // full-screen document. If its lines are then still loading, a new loading bar resumes the
        // reading.
        if (alive && !closeDocument(alive) && alive && alive->engine().Lines().Loading())
            readOn(*alive);
    });
    connect(bar, &TLoadingBar::failed, this, [this, alive](const QString& message) {
        if (alive && alive->engine().Modified()) {
            // The changes stay, but a save over the file must not cut off the lines that
            // could not be read: the document lets go of its file.
            alive->SetDocumentFileName(TEditForm::Untitled);
            frame_.dialogs().error(&frame_, message + QStringLiteral("\nThe document keeps the lines read and your "
                                                                     "changes. Save it under another name."));
            return;
        }
        frame_.dialogs().error(&frame_, message);
        if (alive) closeDocument(alive);
    });
}

bool DocumentCommands::settleLoad(TEditForm* form)
{
    if (!form || !form->engine().Lines().Loading())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Reads the rest of the file synchronously under a wait cursor. The cursor is restored
        // both on the normal path and on the ENorvelError path.
        form->engine().Lines().FinishLoad();
    } catch (const ENorvelError&) {
        // The loading bar tells it and closes the document.
        QApplication::restoreOverrideCursor();
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

TEditForm* DocumentCommands::newDocumentFor(const QString& fileName)
{
    // Builds a document for fileName without reading any file. The window, caption and tab are set
    // up as in OpenDocument.
    TEditForm* form = createForm();
    form->SetDocumentFileName(fileName);
    form->setCaption(frame_.MakeUniqueTabCaption(fileName));
    frame_.tabBar()->addTab(form->caption());
    frame_.tabBar()->setCurrentIndex(frame_.tabBar()->count() - 1);
    frame_.mdiArea()->setActiveSubWindow(form->subWindow());
    chooseHighlighter(*form);
    return form;
}

void DocumentCommands::chooseHighlighter(TEditForm& form)
{
    const TEditorStringList& lines = form.engine().Lines();
    // The first line goes along with the name; an empty buffer passes an empty view.
    form.setHighlighter(HighlighterForFile(&frame_.catalogue(), form.DocumentFileName(),
                                           lines.Count() > 0 ? lines.LineView(0) : QByteArrayView()));
}

// ---- saving -------------------------------------------------------------------------------------

bool DocumentCommands::writeLines(TEditForm& form, const QString& fileName)
{
    // The flag is true only when fileName is the document's own file, as in Save and Save As
    // (which sets the name first). Back-ups pass other names and give false.
    return form.encoding().save(fileName, fileName == form.DocumentFileName());
}

bool DocumentCommands::SaveDocument(TEditForm& form)
{
    // ---- remote: the text goes back to its server ----
    if (form.isRemote()) {
        // Without a remote handler, a remote document cannot be saved and the result is false.
        const bool uploaded = remoteHandler_ && remoteHandler_->saveRemote(form);
        if (uploaded) emit fileSaved(&form);
        return uploaded;
    }
    if (!form.hasFile())
        return SaveDocumentAs(form);
    bool saved = false;
    guarded([&] {
        bool allowed = true;
        // Listeners may veto the save through allowed. A veto or a failed write leaves the
        // document modified and returns false.
        emit savingFile(&form, &allowed);
        if (!allowed || !writeLines(form, form.DocumentFileName()))
            return;
        // Repeated after each save because Save As may have given the document a new extension.
        chooseHighlighter(form);
        form.engine().SetModified(false);
        saved = true;
    });
    if (saved) emit fileSaved(&form);
    return saved;
}

bool DocumentCommands::SaveDocumentAs(TEditForm& form)
{
    // The filter text is pairs of a description and a pattern, each followed by |. When the
    // highlighter has a default filter, it is put in front of All Files.
    QString filter = QStringLiteral("All Files (*.*)|*.*|");
    if (const TCustomHighlighter* h = form.engine().Highlighter())
        if (!h->DefaultFilter().isEmpty())
            filter = h->DefaultFilter() + u'|' + filter;
    const QString name = frame_.dialogs().saveFileName(&frame_, form.DocumentFileName(), filter);
    if (name.isEmpty())
        return false;
    const QString oldCaption = form.caption();
    const QString oldName = QFileInfo(form.DocumentFileName()).fileName();
    // The new name is set before saving, so SaveDocument writes to it.
    form.SetDocumentFileName(name);
    // Only a changed file-name part needs a new caption. The tab is found by the old caption,
    // because tabs are matched by their text.
    if (QFileInfo(name).fileName() != oldName) {
        const QString caption = frame_.MakeUniqueTabCaption(name);
        const int tab = frame_.tabBar()->indexOfCaption(oldCaption);
        if (tab >= 0) frame_.tabBar()->setTabText(tab, caption);
        form.setCaption(caption);
    }
    return SaveDocument(form);
}

void DocumentCommands::SaveAll()
{
    // Every document with a file is written, whether changed or not. Each untitled document opens
    // its own Save As dialog, and a cancel there skips only that document.
    for (TEditForm* form : frame_.documents()) {
        if (form->isRemote())
            SaveDocument(*form);
        else if (form->hasFile()) {
            bool saved = false;
            guarded([&] {
                bool allowed = true;
                emit savingFile(form, &allowed);
                if (!allowed || !writeLines(*form, form->DocumentFileName()))
                    return;
                chooseHighlighter(*form);
                form->engine().SetModified(false);
                saved = true;
            });
            if (saved) emit fileSaved(form);
        } else
            SaveDocumentAs(*form);
    }
}

// ---- closing --------------------------------------------------------------------------------------

bool DocumentCommands::mayClose(TEditForm& form)
{
    if (!form.engine().Modified())
        return true;
    switch (frame_.dialogs().askYesNoCancel(&frame_,
                                            QStringLiteral("Save changes to %1?").arg(form.DocumentFileName()))) {
    case UserDialogs::Yes:
        // A save that did not happen (cancelled dialog, failed write) keeps the window
        // open: closing it would lose the text.
        return SaveDocument(form);
    case UserDialogs::No:
        return true;
    default:
        return false;
    }
}

bool DocumentCommands::closeDocument(TEditForm* form)
{
    if (!form)
        return true;
    // The full-screen document cannot be closed here; false reports that it is still open.
    if (form == frame_.FullScreenDocument())
        return false;
    QPointer<TEditForm> guard(form);
    QMdiSubWindow* window = form->subWindow();
    // The form may be deleted during close, so guard is checked before form is touched again. True
    // means the form is gone or reports itself closed.
    if (window) window->close();
    else form->close();
    return guard.isNull() || form->isClosed();
}

void DocumentCommands::formClosed(TEditForm* form)
{
    // The form's window closes: its tab and the window size go with it.
    const int tab = frame_.tabBar()->indexOfCaption(form->caption());
    if (tab >= 0) frame_.tabBar()->removeTab(tab);
    if (QMdiSubWindow* window = form->subWindow()) {
        try {
            SettingsFile settings(ini());
            settings.writeInteger(QStringLiteral("Position"), QStringLiteral("EditWidth"), window->width());
            settings.writeInteger(QStringLiteral("Position"), QStringLiteral("EditHeight"), window->height());
            settings.save();
        } catch (const std::exception&) {
            // A settings file that cannot be written must not stop a window from closing.
        }
    }
}

void DocumentCommands::CloseAll()
{
    // Works on a copy of the list, back to front, because closing removes documents. A refused
    // close leaves that document open, and the remaining documents are still asked.
    const QList<TEditForm*> forms = frame_.documents();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        closeDocument(*it);
}

// ---- reload and back-ups ----------------------------------------------------------------------------

void DocumentCommands::Reload(TEditForm& form)
{
    // Asked first, for remote and local documents alike; only OK goes on.
    if (frame_.dialogs().askOkCancel(&frame_, QStringLiteral("Do you want to reload this file and lose all changes?"))
        != UserDialogs::Ok)
        return;
    // ---- remote: downloaded again ----
    if (form.isRemote()) {
        if (remoteHandler_) remoteHandler_->reloadRemote(form);
        return;
    }
    if (!QFileInfo(form.DocumentFileName()).isFile()) {
        frame_.dialogs().error(&frame_, QStringLiteral("Error! File does not exist!"));
        return;
    }
    reloadFrom(form, form.DocumentFileName());
}

std::optional<QByteArray> DocumentCommands::readWithProgress(const QString& fileName)
{
    // While the path is listed in reading_, OpenDocument refuses a second open of it, because the
    // progress window lets other commands run meanwhile.
    reading_ << fileName;
    std::optional<QByteArray> raw;
    guarded([&] {
        const std::unique_ptr<ProgressWindow> window =
            frame_.dialogs().progress(&frame_, QStringLiteral("Loading %1...").arg(QFileInfo(fileName).fileName()));
        raw = EncodedDocument::readFile(fileName, [&](qint64 done, qint64 total) {
            // Gives the percentage done for the progress window. Example: 50 of 200 MB gives 25,
            // and an empty file reports 100.
            return window->report(total > 0 ? int(done * 100 / total) : 100);
        });
    });
    reading_.removeOne(fileName);
    // Empty when the read did not complete; callers treat that as cancelled or failed.
    return raw;
}

void DocumentCommands::reloadFrom(TEditForm& form, const QString& fileName)
{
    std::optional<QByteArray> raw;
    if (QFileInfo(fileName).size() > progressThreshold) {
        // Cancelled: the document keeps its text. The window may close while events run.
        const QPointer<TEditForm> alive(&form);
        raw = readWithProgress(fileName);
        // The form can close while the progress window runs events, so a deleted form ends the
        // reload here.
        if (!raw || !alive)
            return;
    }
    bool loaded = false;
    guarded([&] {
        if (raw) form.encoding().reloadRead(fileName, *std::move(raw));
        else form.encoding().reload(fileName);
        form.engine().SetModified(false);
        loaded = true;
    });
    if (loaded) emit fileLoaded(&form);
}

namespace {
// A remote document's back-ups go to the settings folder under its remote name part
// alone: never to a local path made of names the server supplied.
QString backupBase(const TEditForm& form)
{
    if (!form.isRemote())
        return form.DocumentFileName();
    // Only the last path part is kept, with each : replaced by _. Example: /pub/a:b.txt gives
    // ftp-a_b.txt in the settings folder, and a path ending in / gives ftp-remote.
    QString name = form.remote()->path.section(u'/', -1);
    name.replace(u':', u'_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("remote");
    return SettingsFolder() + QStringLiteral("/ftp-") + name;
}
} // namespace

QString DocumentCommands::MakeBackup(TEditForm& form)
{
    // The base name gets a dot, a time stamp made by FormatDateTimePattern, and .bak.
    const QString name = backupBase(form) + u'.' +
                         FormatDateTimePattern(QStringLiteral("yyy-mm-dd_hh.nn.ss"), QDateTime::currentDateTime()) +
                         QStringLiteral(".bak");
    // Write errors propagate to the caller; the actMakeBackup handler shows them through guarded.
    writeLines(form, name);
    return name;
}

void DocumentCommands::autoBackup()
{
    TEditForm* form = frame_.ActiveDocument();
    if (!form)
        return;
    // A document without a file is backed up in the settings folder, which is writable,
    // unlike whatever the process's current folder happens to be.
    const QString name = form->hasFile() ? backupBase(*form) + QStringLiteral(".bak")
                                         : SettingsFolder() + QStringLiteral("/Untitled.bak");
    // The name has no time stamp, so each tick writes over the same .bak file of the active
    // document.
    try {
        writeLines(*form, name);
    } catch (const std::exception&) {
        // A failing automatic back-up must not interrupt typing every few seconds;
        // the document itself is untouched.
    }
}

void DocumentCommands::applyBackupSettings(const SettingsFile& settings)
{
    const bool active = settings.readBool(QStringLiteral("General"), QStringLiteral("BackUpActive"), false);
    const int interval = settings.readInteger(QStringLiteral("General"), QStringLiteral("BackUp"), 1);
    // QTimer takes milliseconds: the BackUp value is used as is, and 0 or less becomes 1.
    backupTimer_->setInterval(qMax(interval, 1));
    if (active) backupTimer_->start();
    else backupTimer_->stop();
}

// ---- settings and activation ---------------------------------------------------------------------------

void DocumentCommands::ApplyEditorSettings(TEditForm& form)
{
    const SettingsFile settings(ini());
    const EditorAppearance appearance = EditorAppearance::read(settings);
    appearance.applyTo(form);
}

void DocumentCommands::activate(TEditForm& form)
{
    const int tab = frame_.tabBar()->indexOfCaption(form.caption());
    // The tab bar's signals are held back while its index changes, so listeners on tab changes do
    // not react to this switch.
    if (tab >= 0 && tab != frame_.tabBar()->currentIndex()) {
        const QSignalBlocker block(frame_.tabBar());
        frame_.tabBar()->setCurrentIndex(tab);
    }
    form.setFocus();
}
