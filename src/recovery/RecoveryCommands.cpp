#include "recovery/RecoveryCommands.h"

#include "core/FileAccess.h"
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "ftp/dialogs/FtpCommands.h"
#include "highlight/HighlighterCatalogue.h"
#include "recovery/DiskChangeCommands.h"
#include "recovery/JournalWriter.h"
#include "recovery/TRecoveryDialog.h"
#include "shell/TDocumentTabBar.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// How often journals are handed to the writer: what a crash can lose at most.
constexpr int TickMs = 400;
// How much of the first line a journal keeps to tell untitled documents apart.
constexpr qsizetype PreviewBytes = 60;

// A remote document's way back to its server, without the password.
QByteArray describeLogin(const TFTPLogin& login)
{
    QJsonObject o;
    o[QStringLiteral("alias")] = login.Alias;
    o[QStringLiteral("path")] = login.FileName;
    o[QStringLiteral("server")] = login.Server;
    o[QStringLiteral("port")] = login.Port;
    o[QStringLiteral("user")] = login.Username;
    o[QStringLiteral("ascii")] = login.Ascii;
    o[QStringLiteral("passive")] = login.Passive;
    o[QStringLiteral("linebreak")] = int(login.Linebreak);
    o[QStringLiteral("tls")] = login.Tls;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

TFTPLogin loginFrom(const QByteArray& description)
{
    const QJsonObject o = QJsonDocument::fromJson(description).object();
    TFTPLogin login;
    login.Alias = o.value(QStringLiteral("alias")).toString();
    login.FileName = o.value(QStringLiteral("path")).toString();
    login.Server = o.value(QStringLiteral("server")).toString();
    login.Port = o.value(QStringLiteral("port")).toInt(21);
    login.Username = o.value(QStringLiteral("user")).toString();
    login.Ascii = o.value(QStringLiteral("ascii")).toBool(true);
    login.Passive = o.value(QStringLiteral("passive")).toBool(false);
    login.Linebreak = quint8(o.value(QStringLiteral("linebreak")).toInt(0));
    login.Tls = o.value(QStringLiteral("tls")).toBool(false);
    return login;
}

} // namespace

RecoveryCommands::RecoveryCommands(TFrameForm& frame)
    : frame_(frame), writer_(std::make_unique<JournalWriter>(SettingsFolder() + QStringLiteral("/recovery"))),
      timer_(new QTimer(this))
{
    DocumentCommands& documents = frame_.documentCommands();
    connect(&documents, &DocumentCommands::formCreated, this, &RecoveryCommands::attach);
    connect(&documents, &DocumentCommands::fileLoaded, this, &RecoveryCommands::documentStored);
    connect(&documents, &DocumentCommands::fileSaved, this, &RecoveryCommands::documentStored);
    for (TEditForm* form : frame_.documents()) attach(form);
    timer_->setInterval(TickMs);
    connect(timer_, &QTimer::timeout, this, &RecoveryCommands::tick);
    timer_->start();
}

RecoveryCommands::~RecoveryCommands()
{
    // Documents still open are not closed: their journals stay for the next start.
    for (auto& [form, journal] : journals_) journal->release();
    journals_.clear();
    writer_.reset();   // finishes what it was given
}

QString RecoveryCommands::folder() const
{
    return writer_->folder();
}

void RecoveryCommands::attach(TEditForm* form)
{
    if (journals_.count(form))
        return;
    journals_[form] = std::make_unique<DocumentJournal>(*writer_, form->engine().Lines());
    // A close the user granted ends the document's changes for good; the window lingers
    // a moment before it is destroyed, and must not be journalled again meanwhile.
    connect(form, &TEditForm::closed, this, [this](TEditForm* f) {
        const auto it = journals_.find(f);
        if (it == journals_.end())
            return;
        it->second->discard();
        journals_.erase(it);
        stamps_.erase(f);
    });
    // By the time destroyed() comes, the buffer is gone: the journal must not touch it.
    connect(form, &QObject::destroyed, this, [this, form] {
        const auto it = journals_.find(form);
        if (it == journals_.end())
            return;
        it->second->forgetBuffer();
        it->second->release();
        journals_.erase(it);
        stamps_.erase(form);
    });
}

DocumentJournal* RecoveryCommands::journalOf(TEditForm& form) const
{
    const auto it = journals_.find(&form);
    return it == journals_.end() ? nullptr : it->second.get();
}

QString RecoveryCommands::journalPath(TEditForm& form) const
{
    const DocumentJournal* journal = journalOf(form);
    return journal ? journal->path() : QString();
}

JournalState RecoveryCommands::stateOf(TEditForm& form) const
{
    const TCustomEditor& e = form.engine();
    JournalState s;
    s.fileName = form.DocumentFileName();
    if (form.isRemote())
        s.remote = describeLogin(frame_.ftpCommands().remoteLogin(form));
    s.encoding = form.encoding().encoding();
    s.lineBreak = e.Lines().LineBreak();
    s.modified = e.Modified();
    const auto stamp = stamps_.find(&form);
    if (stamp != stamps_.end()) s.stamp = stamp->second;
    s.caretLine = e.CaretY();
    s.caretChar = e.CaretX();
    s.preview = e.Lines().LineView(0).first(qMin<qsizetype>(e.Lines().LineView(0).size(), PreviewBytes)).toByteArray();
    // Every tick records every journalled document's position, so that after a tab
    // closes, the positions left on disk still sort the rest as their tabs stand.
    s.tabPosition = frame_.tabBar()->indexOfCaption(form.caption());
    return s;
}

void RecoveryCommands::documentStored(TEditForm* form)
{
    DocumentJournal* journal = journalOf(*form);
    if (!journal)
        return;
    const QString name = form->DocumentFileName();
    const bool local = form->hasFile() && !form->isRemote() && !name.contains(QLatin1String("NvUpload"));
    const FileStamp stamp = local ? FileStamp::of(name) : FileStamp();
    stamps_[form] = stamp;
    // A journal may start from a copy of the file only where the buffer holds the file's
    // bytes as they are.
    const DocumentEncoding& encoding = form->encoding().encoding();
    const bool bytesAsText = encoding.form == DocumentEncoding::SingleByte ||
                             (encoding.form == DocumentEncoding::Utf8 && !encoding.byteOrderMark);
    if (local && bytesAsText && stamp.exists())
        journal->reset(DocumentJournal::BaseFile{name, stamp});
    else
        journal->reset(std::nullopt);
}

void RecoveryCommands::tick()
{
    for (auto& [form, journal] : journals_)
        journal->tick(stateOf(*form));
    const QString error = writer_->takeError();
    if (!error.isEmpty() && !errorShown_) {
        // Said once per run: the user must know the safety net is gone, but not at every tick.
        errorShown_ = true;
        QTimer::singleShot(0, this, [this, error] {
            frame_.dialogs().error(&frame_, error + QStringLiteral("\nUnsaved changes may not survive a crash."));
        });
    }
}

void RecoveryCommands::waitUntilWritten()
{
    writer_->waitUntilIdle();
}

// ---- after a crash --------------------------------------------------------------------------------

void RecoveryCommands::offerRecovery()
{
    const JournalFolder folder(writer_->folder());
    const QList<JournalFolder::Offer> offers = folder.scan();
    if (offers.isEmpty())
        return;
    // The untouched document a start opens, which restored documents make needless.
    const QList<TEditForm*> before = frame_.documents();
    QPointer<TEditForm> blank;
    if (before.size() == 1 && !before[0]->hasFile() && !before[0]->isRemote() && !before[0]->engine().Modified() &&
        before[0]->engine().LineCount() <= 1 && before[0]->engine().LineText(1).isEmpty())
        blank = before[0];
    TRecoveryDialog dialog(&frame_, offers);
    const TRecoveryDialog::Choice choice =
        frame_.dialogs().exec(dialog) == QDialog::Accepted ? dialog.choice() : TRecoveryDialog::Later;
    bool restored = false;
    for (int i = 0; i < offers.size(); ++i) {
        const JournalFolder::Offer& offer = offers[i];
        const bool chosen = dialog.isChecked(i);
        if (chosen && choice == TRecoveryDialog::Discard)
            writer_->remove(offer.file);
        else if (chosen && choice == TRecoveryDialog::Restore && restore(folder, offer))
            restored = true;
        else
            writer_->release(offer.file);   // offered again at the next start
    }
    if (restored && blank && !blank->engine().Modified() && blank->engine().LineText(1).isEmpty()) {
        TEditForm* const active = frame_.ActiveDocument();
        frame_.documentCommands().closeDocument(blank);
        if (active && active != blank) frame_.mdiArea()->setActiveSubWindow(active->subWindow());
    }
    // A file changed or deleted while the program was down (a checkout, another editor)
    // is asked about now, as for any open document, not first at the next save.
    if (restored)
        frame_.diskChangeCommands().checkAll();
}

QStringList RecoveryCommands::notRestored(const QStringList& files) const
{
    QStringList rest;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        bool open = false;
        for (const auto& [form, journal] : journals_)
            open = open || (form->hasFile() && !form->isRemote() && SamePath(form->DocumentFileName(), path));
        if (!open) rest << file;
    }
    return rest;
}

bool RecoveryCommands::restore(const JournalFolder& folder, const JournalFolder::Offer& offer)
{
    JournalFolder::Recovered recovered;
    if (!RunShowingErrors(frame_.dialogs(), &frame_, [&] { recovered = folder.replay(offer); }))
        return false;
    const JournalState& s = recovered.state;
    DocumentCommands& documents = frame_.documentCommands();
    TEditForm* form = nullptr;
    if (!s.remote.isEmpty()) {
        form = documents.OpenDocument(QString());
        const TFTPLogin login = loginFrom(s.remote);
        frame_.ftpCommands().makeRemote(*form, login);
        form->setHighlighter(HighlighterForExtension(&frame_.catalogue(), fileExtension(login.FileName)));
    } else if (s.fileName == TEditForm::Untitled || s.fileName.isEmpty()) {
        form = documents.OpenDocument(QString());
    } else {
        form = documents.newDocumentFor(s.fileName);
    }
    if (!form)
        return false;
    TCustomEditor& e = form->engine();
    form->encoding().restore(std::move(recovered.text), s.encoding, s.lineBreak);
    for (const auto& [index, text] : recovered.exactLines) e.Lines().Put(index, text);
    e.SetCaretXY({s.caretChar, s.caretLine});
    e.EnsureCursorPosVisibleEx(true);
    stamps_[form] = s.stamp;
    frame_.diskChangeCommands().setKnownStamp(*form, s.stamp);
    // The document's own journal starts from what was restored; the old one goes only
    // after it is written (the writer keeps the order).
    if (DocumentJournal* journal = journalOf(*form))
        journal->snapshotNow(stateOf(*form));
    writer_->remove(offer.file);
    if (!recovered.complete)
        frame_.dialogs().error(&frame_, QStringLiteral("Part of the recovery journal of %1 is damaged: the document "
                                                       "holds its text as it was recorded up to that point.")
                                            .arg(TRecoveryDialog::describe(s)));
    return true;
}
