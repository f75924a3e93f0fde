#include "recovery/DiskChangeCommands.h"

#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <utility>

namespace {

// Programs write a file in several steps (and some delete it first): changes are looked
// at once they have settled for this long.
constexpr int SettleMs = 250;
// A file missing this long after a change is taken as deleted, not as being replaced.
constexpr int MissingMs = 1000;

} // namespace

DiskChangeCommands::DiskChangeCommands(TFrameForm& frame)
    : frame_(frame), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    connect(settle_, &QTimer::timeout, this, &DiskChangeCommands::checkAll);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) checkAll();
    });
    DocumentCommands& documents = frame_.documentCommands();
    connect(&documents, &DocumentCommands::fileLoaded, this, &DiskChangeCommands::stored);
    connect(&documents, &DocumentCommands::fileSaved, this, &DiskChangeCommands::stored);
    connect(&documents, &DocumentCommands::savingFile, this, [this](TEditForm* form, bool* allowed) {
        if (*allowed) *allowed = maySave(*form);
    });
    connect(&documents, &DocumentCommands::formCreated, this, [this](TEditForm* form) {
        connect(form, &QObject::destroyed, this, [this, form] { forget(form); });
    });
}

DiskChangeCommands::~DiskChangeCommands() = default;

void DiskChangeCommands::stored(TEditForm* form)
{
    if (form->isRemote() || !form->hasFile()) {
        forget(form);
        return;
    }
    Entry& entry = entries_[form];
    entry.path = form->DocumentFileName();
    entry.known = FileStamp::of(entry.path);
    entry.asked.reset();
    entry.missingSeen = false;
    renewWatches();
}

void DiskChangeCommands::forget(TEditForm* form)
{
    if (entries_.remove(form))
        renewWatches();
}

void DiskChangeCommands::setKnownStamp(TEditForm& form, const FileStamp& stamp)
{
    if (form.isRemote() || !form.hasFile())
        return;
    Entry& entry = entries_[&form];
    entry.path = form.DocumentFileName();
    entry.known = stamp;
    entry.asked.reset();
    entry.missingSeen = false;
    renewWatches();
}

FileStamp DiskChangeCommands::knownStamp(TEditForm& form) const
{
    return entries_.value(&form).known;
}

void DiskChangeCommands::renewWatches()
{
    QSet<QString> files;
    QSet<QString> folders;
    for (const Entry& entry : std::as_const(entries_)) {
        if (QFileInfo::exists(entry.path)) files.insert(entry.path);
        const QString folder = QFileInfo(entry.path).absolutePath();
        if (QFileInfo(folder).isDir()) folders.insert(folder);
    }
    // A watched path that was replaced is watched no more, though it is still listed:
    // it is removed and added again.
    const QStringList watchedFiles = watcher_->files();
    if (!watchedFiles.isEmpty()) watcher_->removePaths(watchedFiles);
    const QStringList watchedFolders = watcher_->directories();
    for (const QString& folder : watchedFolders)
        if (!folders.contains(folder)) watcher_->removePath(folder);
    if (!files.isEmpty()) watcher_->addPaths(QStringList(files.begin(), files.end()));
    for (const QString& folder : std::as_const(folders))
        if (!watchedFolders.contains(folder)) watcher_->addPath(folder);
}

void DiskChangeCommands::checkAll()
{
    // A question shown below runs an event loop: a change noticed meanwhile is looked at
    // when it is answered.
    if (checking_) {
        again_ = true;
        return;
    }
    checking_ = true;
    do {
        again_ = false;
        for (TEditForm* form : frame_.documents()) {
            QPointer<TEditForm> alive(form);
            if (entries_.contains(form))
                check(*form);
            if (!alive) {
                // Closed while a question was open: the list is stale, so start again.
                again_ = true;
                break;
            }
        }
    } while (again_);
    checking_ = false;
    renewWatches();
    // After the look is over: a look the message's event loop starts tells of its own.
    const QStringList gone = std::exchange(gone_, {});
    if (gone.size() == 1)
        frame_.dialogs().information(
            &frame_, QStringLiteral("\"%1\" was deleted by another program.\n\nIts document keeps the text: save it "
                                    "to write the file again.").arg(gone[0]));
    else if (gone.size() > 1)
        frame_.dialogs().information(
            &frame_, QStringLiteral("These files were deleted by another program:\n%1\n\nTheir documents keep the "
                                    "text: save them to write the files again.").arg(gone.join(u'\n')));
}

void DiskChangeCommands::check(TEditForm& form)
{
    if (form.isRemote() || !form.hasFile())
        return;
    Entry& entry = entries_[&form];
    if (entry.path != form.DocumentFileName())
        return;   // renamed by a Save As that failed: its stamps are of another file
    const FileStamp now = FileStamp::of(entry.path);
    if (now == entry.known || now == entry.asked) {
        entry.missingSeen = false;
        return;
    }
    TCustomEditor& editor = form.engine();
    if (!now.exists()) {
        // Some programs delete a file and write it again: only a file still missing a
        // moment later is taken as gone.
        if (!entry.missingSeen) {
            entry.missingSeen = true;
            QTimer::singleShot(MissingMs, this, &DiskChangeCommands::checkAll);
            return;
        }
        entry.asked = now;
        // The text is now the only copy: closing the window must not drop it unasked.
        editor.SetModified(true);
        gone_ << entry.path;
        return;
    }
    entry.missingSeen = false;
    // Asked about, or reloaded, once per version: a file that cannot be read back is
    // reported once, not at every look.
    entry.asked = now;
    if (!editor.Modified()) {
        reloadKeepingView(form);
        return;
    }
    const QString path = entry.path;
    const int answer = frame_.dialogs().askChoice(
        &frame_,
        QStringLiteral("\"%1\" was changed by another program.\n\nReload it and lose your changes, keep your "
                       "version, or save your version under another name and show both?").arg(path),
        {QStringLiteral("Reload"), QStringLiteral("Keep mine"), QStringLiteral("Show both")}, -1);
    QPointer<TEditForm> alive(&form);
    switch (answer) {
    case 0:
        if (alive) reloadKeepingView(form);
        break;
    case 2:
        // Your version goes to a name of your choosing; the file opens beside it.
        if (frame_.documentCommands().SaveDocumentAs(form) && alive && form.DocumentFileName() != path)
            frame_.OpenDocument(path);
        break;
    case 1:
        // Saving over the file is what the user now wants.
        if (entries_.contains(&form)) entries_[&form].known = now;
        break;
    default:
        break;   // closed unanswered: not asked again, but a save still asks
    }
}

bool DiskChangeCommands::maySave(TEditForm& form)
{
    const auto it = entries_.constFind(&form);
    if (form.isRemote() || it == entries_.cend() || it->path != form.DocumentFileName())
        return true;   // not a file this document was loaded from (a Save As elsewhere)
    const FileStamp now = FileStamp::of(it->path);
    if (!now.exists() || now == it->known)
        return true;
    return frame_.dialogs().askChoice(
               &frame_,
               QStringLiteral("\"%1\" was changed by another program since it was opened or last saved.\n\n"
                              "Overwrite it with your version?").arg(it->path),
               {QStringLiteral("Overwrite"), QStringLiteral("Cancel")}, 1) == 0;
}

void DiskChangeCommands::reloadKeepingView(TEditForm& form)
{
    TCustomEditor& e = form.engine();
    const TBufferCoord caret = e.CaretXY();
    const int top = e.TopRow();
    const int left = e.LeftColumn();
    frame_.documentCommands().reloadFrom(form, form.DocumentFileName());
    e.SetCaretXY(caret);
    e.SetTopRow(top);
    e.SetLeftColumn(left);
}
