/*
 * Connects the FTP menu commands and the remote-document hooks to FtpClient transfers. Each
 * download or upload goes through a temporary file in the settings folder: newTempFile creates it,
 * transfer moves the bytes inside RunFtpCall, and removeTemp deletes it. makeRemote turns an
 * opened or saved document into a remote one and records its login, without the password, in
 * remoteLogins_. saveRemote and reloadRemote read that login back and complete it with
 * completeLogin. lastLogin_ carries the connection dialog's values from one command to the next.
 */
#include "ftp/dialogs/FtpCommands.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "encoding/LineBreaks.h"
#include "ftp/FtpAccountList.h"
#include "ftp/FtpClient.h"
#include "ftp/RemotePath.h"
#include "ftp/dialogs/FtpCallRunner.h"
#include "ftp/dialogs/KeychainVault.h"
#include "ftp/dialogs/TFTPDialog.h"
#include "ftp/dialogs/TProxyDialog.h"
#include "shell/TDocumentTabBar.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryFile>

// ---- the prompts ------------------------------------------------------------------------------

bool FtpPrompts::connection(QWidget* parent, bool save, TFTPLogin& login)
{
    TFTPDialog dialog(parent, dialogs_, vault_);
    dialog.setSaveMode(save);
    dialog.fillFrom(login);
    if (dialog.exec() != QDialog::Accepted) return false;
    // On OK the whole login is replaced by the dialog's values; on cancel it keeps what it had.
    login = dialog.readLogin();
    return true;
}

bool FtpPrompts::password(QWidget* parent, TFTPLogin& login)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(
        parent, QStringLiteral("Norvel"), QStringLiteral("Password for %1 on %2:").arg(login.Username, login.Server),
        QLineEdit::Password, QString(), &ok);
    // Cancel leaves the password as it was and returns false.
    if (ok) login.Password = answer;
    return ok;
}

bool FtpPrompts::proxy(QWidget* parent, TProxySettings& values)
{
    TProxyDialog dialog(parent, values);
    if (dialog.exec() != QDialog::Accepted) return false;
    values = dialog.values();
    return true;
}

// ---- the commands -----------------------------------------------------------------------------

FtpCommands::FtpCommands(TFrameForm& frame) : frame_(frame), vault_(&KeychainVault::instance())
{
    prompts_ = std::make_unique<FtpPrompts>(frame_.dialogs(), *vault_);
    TActionList& a = frame_.actions();
    a.handle("actOpenFromFTP", [this] { OpenFromFtpCommand(); });
    a.handle("actSaveToFTP", [this] { SaveToFtpCommand(); });
    a.handle("actProxySettings", [this] { ProxySettingsCommand(); });
    // Makes this object the handler that the document commands call for Save and Reload of remote
    // documents.
    frame_.documentCommands().setRemoteHandler(this);
}

FtpCommands::~FtpCommands() = default;

QString FtpCommands::remoteName(const TFTPLogin& login, const QString& path)
{
    const QString port = login.Port != 21 && login.Port > 0 ? QStringLiteral(":%1").arg(login.Port) : QString();
    return QStringLiteral("ftp://") + login.Server + port + RemotePath::absolute(path);
}

TFTPLogin FtpCommands::remoteLogin(const TEditForm& form) const
{
    // A form that was never made remote gets a default login. Its empty Server makes saveRemote
    // and reloadRemote stop at once.
    return remoteLogins_.value(&form);
}

QString FtpCommands::newTempFile(const QString& extension)
{
    // A unique name per transfer: two running copies never touch each other's files.
    QTemporaryFile file(SettingsFolder() + QStringLiteral("/NvUpload-XXXXXX") + extension);
    // The file must outlive the QTemporaryFile object, which would otherwise delete it; callers
    // delete it with removeTemp. An empty string means it could not be created.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return file.fileName();
}

void FtpCommands::removeTemp(const QString& path)
{
    // Complains only when the file exists and cannot be deleted; an empty path or a file already
    // gone passes silently.
    if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        frame_.dialogs().error(&frame_, QStringLiteral("Unable to delete the file %1.").arg(path));
}

bool FtpCommands::transfer(QWidget* owner, const TFTPLogin& login, bool upload, const QString& remote, const QString& local)
{
    const QString ini = SettingsFilePath();
    // Proxy and call options are read from the settings file for every transfer, so a change made
    // in the proxy dialog applies to the next one.
    FtpClient client(login, TProxySettings::read(ini, *vault_), FtpCallOptions::read(ini));
    // The top-level window: asking a child for its id would make it a native window.
    client.setOwner(owner ? reinterpret_cast<void*>(owner->window()->winId()) : nullptr);
    QApplication::processEvents();
    const bool ok = RunFtpCall(owner, client, upload ? TFTPProgressDialog::Uploading : TFTPProgressDialog::Downloading,
                               [&] { return upload ? client.SaveFile(local, remote) : client.OpenFile(remote, local); });
    // Logs out after every transfer, whether it succeeded or not; the error text is taken from the
    // client afterwards.
    FtpClient::DoLogout();
    if (!ok) frame_.dialogs().error(owner, client.lastError());
    return ok;
}

bool FtpCommands::OpenFromFTP(QWidget* owner, TFTPLogin& login, QString& localFile, bool showDialog)
{
    // Without the dialog nothing is downloaded, and false is returned.
    if (!showDialog) return false;
    if (!login.FileName.isEmpty()) login.FileName = RemotePath::absolute(login.FileName);
    if (!prompts_->connection(owner, false, login)) return false;
    QApplication::processEvents();
    const QString remote = RemotePath::absolute(login.FileName);
    // The temporary file gets the remote extension: "/pub/a.tar.gz" gives a local name ending in
    // ".gz".
    localFile = newTempFile(RemotePath::extension(remote));
    if (localFile.isEmpty()) {
        frame_.dialogs().error(owner, QStringLiteral("Can't write temporary file %1.").arg(SettingsFolder()));
        return false;
    }
    if (!transfer(owner, login, false, remote, localFile)) {
        // A failed download leaves no file and an empty localFile, so the caller never opens a
        // partial copy.
        QFile::remove(localFile);
        localFile.clear();
        return false;
    }
    return true;
}

bool FtpCommands::SaveToFTP(QWidget* owner, TFTPLogin& login, const QString& localFile, const QString& defaultName,
                            bool showDialog)
{
    // An empty remote name becomes "/" plus the default name, so "notes.txt" gives "/notes.txt"; a
    // relative name gets a leading "/".
    login.FileName = login.FileName.isEmpty() ? u'/' + defaultName : RemotePath::absolute(login.FileName);
    if (showDialog) {
        if (!prompts_->connection(owner, true, login)) return false;
        QApplication::processEvents();
    }
    // The line-break conversion is written into the local temporary file before the upload, and
    // only when it changes the bytes.
    if (login.Linebreak != 0) {
        const QByteArray text = ReadRegularFile(localFile);
        const QByteArray converted = ConvertLineBreaks(text, login.Linebreak);
        if (converted != text)
            WriteFileAtomically(localFile, converted, QStringLiteral("Can't write temporary file %1."), FileAccessMode::OwnerOnly);
    }
    return transfer(owner, login, true, RemotePath::absolute(login.FileName), localFile);
}

void FtpCommands::makeRemote(TEditForm& form, const TFTPLogin& login)
{
    const QString path = RemotePath::absolute(login.FileName);
    const QString name = remoteName(login, path);
    form.SetDocumentFileName(name);
    form.setRemote(RemoteOrigin{login.Server, path, login.Alias});
    // The stored copy holds the absolute path and no password; completeLogin supplies the password
    // again on each save or reload.
    TFTPLogin kept = login;
    kept.FileName = path;
    kept.Password.clear();
    // Connected only once per form, so the entry goes when the window does and repeated saves add
    // no further connections.
    if (!remoteLogins_.contains(&form))
        connect(&form, &QObject::destroyed, this, [this, f = &form] { remoteLogins_.remove(f); });
    remoteLogins_[&form] = kept;
    // The caption is unique among the tabs, as every document's is.
    const QString oldCaption = form.caption();
    if (oldCaption == name) return;
    QString caption = name;
    for (int n = 1; frame_.tabBar()->indexOfCaption(caption) >= 0; ++n) caption = QStringLiteral("%1 (%2)").arg(name).arg(n);
    // The form's tab is found by its old caption, before the new one is set.
    const int tab = frame_.tabBar()->indexOfCaption(oldCaption);
    if (tab >= 0) frame_.tabBar()->setTabText(tab, caption);
    form.setCaption(caption);
}

void FtpCommands::OpenFromFtpCommand()
{
    TFTPLogin login;
    login.Port = 21;
    login.Ascii = true;
    login.Passive = false;
    QString local;
    if (!OpenFromFTP(&frame_, login, local, true)) return;
    // The window OpenDocument gives is the new document, whatever its caption.
    TEditForm* form = frame_.OpenDocument(local);
    if (form) {
        makeRemote(*form, login);
        lastLogin_ = login;
        hasLastLogin_ = true;
    }
    // The temporary file is removed whether or not a document opened.
    removeTemp(local);
}

void FtpCommands::SaveToFtpCommand()
{
    // lastLogin_ is passed by reference, so the connection dialog edits it directly, and those
    // edits stay even when the upload fails.
    saveActive(lastLogin_);
}

void FtpCommands::saveActive(TFTPLogin& login)
{
    TEditForm* form = frame_.ActiveDocument();
    if (!form) return;
    const QString temp = newTempFile(QStringLiteral(".tmp"));
    try {
        if (temp.isEmpty()) throw std::runtime_error("no temporary file");
        // Writes the document into the temporary file; a throw here, or a missing temporary file,
        // ends in the "Can't write" message.
        frame_.documentCommands().writeCopy(*form, temp);
        // The default remote name is the last part of the remote path for a remote document, else
        // of the local file name.
        const QString defaultName = form->isRemote() ? RemotePath::namePart(form->remote()->path)
                                                     : RemotePath::namePart(form->DocumentFileName());
        if (SaveToFTP(form, login, temp, defaultName, true)) {
            // The document is marked unmodified and made remote only after a successful upload.
            form->engine().SetModified(false);
            // Skips self-assignment when the caller passed lastLogin_ itself.
            if (&login != &lastLogin_) lastLogin_ = login;
            hasLastLogin_ = true;
            makeRemote(*form, login);
        }
    } catch (const std::exception&) {
        frame_.dialogs().error(form, QStringLiteral("Can't write temporary file %1.").arg(temp));
    }
    removeTemp(temp);
}

void FtpCommands::openWithLogin(TFTPLogin login)
{
    // No dialog and no password completion: the login is used exactly as given.
    login.FileName = RemotePath::absolute(login.FileName);
    const QString local = newTempFile(RemotePath::extension(login.FileName));
    if (local.isEmpty()) {
        frame_.dialogs().error(&frame_, QStringLiteral("Can't write temporary file %1.").arg(SettingsFolder()));
        return;
    }
    if (transfer(&frame_, login, false, login.FileName, local)) {
        if (TEditForm* form = frame_.OpenDocument(local)) {
            makeRemote(*form, login);
            lastLogin_ = login;
            hasLastLogin_ = true;
        }
    }
    removeTemp(local);
}

void FtpCommands::ProxySettingsCommand()
{
    const QString ini = SettingsFilePath();
    TProxySettings values = TProxySettings::read(ini, *vault_);
    if (!prompts_->proxy(&frame_, values)) return;
    try {
        values.write(ini, *vault_);
    } catch (const std::exception& e) {
        frame_.dialogs().error(&frame_, QString::fromUtf8(e.what()));
    }
}

bool FtpCommands::completeLogin(QWidget* owner, TFTPLogin& login)
{
    const QString ini = SettingsFilePath();
    // "anonymous" in any letter case takes the stored anonymous password without looking at the
    // accounts.
    if (login.Username.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0) {
        login.Password = FtpAccountList::anonymousPassword(ini);
        return true;
    }
    const FtpAccountList list = FtpAccountList::read(ini, *vault_);
    // The first account that matches alias, server and user and has a stored password supplies it;
    // otherwise the user is asked.
    for (const TFTPLogin& a : list.accounts)
        if (a.Alias == login.Alias && a.Server == login.Server && a.Username == login.Username && !a.Password.isEmpty()) {
            login.Password = a.Password;
            return true;
        }
    return prompts_->password(owner, login);
}

bool FtpCommands::saveRemote(TEditForm& form)
{
    TFTPLogin login = remoteLogin(form);
    if (login.Server.isEmpty() || !completeLogin(&form, login)) return false;
    const QString temp = newTempFile(QStringLiteral(".tmp"));
    bool saved = false;
    try {
        if (temp.isEmpty()) throw std::runtime_error("no temporary file");
        frame_.documentCommands().writeCopy(form, temp);
        // No dialog and no default name: the remote path comes from the login stored for the form.
        saved = SaveToFTP(&form, login, temp, QString(), false);
    } catch (const std::exception&) {
        frame_.dialogs().error(&form, QStringLiteral("Can't write temporary file %1.").arg(temp));
    }
    removeTemp(temp);
    // Cleared only after the upload succeeded; any error keeps the document marked modified.
    if (saved) form.engine().SetModified(false);
    return saved;
}

void FtpCommands::reloadRemote(TEditForm& form)
{
    TFTPLogin login = remoteLogin(form);
    if (login.Server.isEmpty() || !completeLogin(&form, login)) return;
    const QString temp = newTempFile(RemotePath::extension(login.FileName));
    if (temp.isEmpty()) {
        frame_.dialogs().error(&form, QStringLiteral("Can't write temporary file %1.").arg(SettingsFolder()));
        return;
    }
    // The document is reloaded only from a complete download; on failure it stays as it was.
    if (transfer(&form, login, false, login.FileName, temp))
        frame_.documentCommands().reloadFrom(form, temp);
    removeTemp(temp);
}
