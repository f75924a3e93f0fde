// "Open from FTP...", "Save to FTP", "Proxy settings..." and the saving and reloading of
// documents that live on an FTP server.
#pragma once

#include "documents/RemoteDocument.h"
#include "ftp/TFTPLogin.h"
#include "ftp/TProxySettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class PasswordVault;
class QWidget;
class TEditForm;
class TFrameForm;
class UserDialogs;

// The questions the FTP commands ask, behind one replaceable object (tests answer
// them from a script).
class FtpPrompts {
public:
    FtpPrompts(UserDialogs& dialogs, PasswordVault& vault) : dialogs_(dialogs), vault_(vault) {}
    virtual ~FtpPrompts() = default;
    // The connection dialog in open or save mode, filled from login; true, with login as
    // the dialog left it, on OK.
    virtual bool connection(QWidget* parent, bool save, TFTPLogin& login);
    // The password of a login that has none stored; true on OK.
    virtual bool password(QWidget* parent, TFTPLogin& login);
    virtual bool proxy(QWidget* parent, TProxySettings& values);

protected:
    UserDialogs& dialogs_;
    PasswordVault& vault_;
};

// Downloads and uploads go through private temporary files in the settings folder
// ("NvUpload-XXXXXX" and the remote extension, so that they never reach the recent
// files), which are removed after success, failure or cancel. A document opened from or
// saved to FTP becomes a remote document: its name reads ftp://host/path, Save uploads
// it again and Reload downloads it again; nothing is ever written to a local path made
// of names the server supplied.
class FtpCommands : public QObject, public RemoteDocumentHandler {
    Q_OBJECT
public:
    explicit FtpCommands(TFrameForm& frame);
    ~FtpCommands() override;

    // true when a file was downloaded to localFile (a new temporary file).
    bool OpenFromFTP(QWidget* owner, TFTPLogin& login, QString& localFile, bool showDialog);
    // true when localFile was uploaded.
    bool SaveToFTP(QWidget* owner, TFTPLogin& login, const QString& localFile, const QString& defaultName,
                   bool showDialog);

    void OpenFromFtpCommand();
    void SaveToFtpCommand();
    // "Save to FTP" for the active document starting from login, which the connection
    // dialog edits (the command passes the last login); and a download with the given
    // login, without the dialog, opened as a remote document (what scripts ask for).
    void saveActive(TFTPLogin& login);
    void openWithLogin(TFTPLogin login);
    void ProxySettingsCommand();

    bool saveRemote(TEditForm& form) override;
    void reloadRemote(TEditForm& form) override;

    const TFTPLogin& lastLogin() const { return lastLogin_; }
    bool hasLastLogin() const { return hasLastLogin_; }
    // The login a remote document was opened or saved with (no password).
    TFTPLogin remoteLogin(const TEditForm& form) const;

    void setPrompts(std::unique_ptr<FtpPrompts> prompts) { prompts_ = std::move(prompts); }
    void setVault(PasswordVault& vault) { vault_ = &vault; }

    // "ftp://host[:port]/path": a remote document's name and caption.
    static QString remoteName(const TFTPLogin& login, const QString& path);

private:
    QString newTempFile(const QString& extension);
    bool transfer(QWidget* owner, const TFTPLogin& login, bool upload, const QString& remote, const QString& local);
    void makeRemote(TEditForm& form, const TFTPLogin& login);
    // The stored password of the login's account, else the anonymous one, else asks.
    bool completeLogin(QWidget* owner, TFTPLogin& login);
    void removeTemp(const QString& path);

    TFrameForm& frame_;
    PasswordVault* vault_;
    std::unique_ptr<FtpPrompts> prompts_;
    TFTPLogin lastLogin_;
    bool hasLastLogin_ = false;
    QHash<const TEditForm*, TFTPLogin> remoteLogins_;
};
