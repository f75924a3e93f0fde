// The stored FTP accounts (sites) of the "FTP\Servers" section.
#pragma once

#include "ftp/TFTPLogin.h"

#include <QList>
#include <QString>

class PasswordVault;

// The list as the connection dialog edits it: one login per account, the selected
// index and the "Save password" switch. Passwords live in the vault when one answers,
// otherwise scrambled under "_Pass"; stored "_Pass" values are read either way.
class FtpAccountList {
public:
    QList<TFTPLogin> accounts;
    int last = -1;            // selected account, -1 for none
    bool savePassword = false;

    static FtpAccountList read(const QString& settingsPath, PasswordVault& vault);
    // Rewrites the whole section, so that no key of a deleted or moved account survives
    // to be read for another one. Without "savePassword" no password is kept anywhere.
    void write(const QString& settingsPath, PasswordVault& vault) const;

    int indexOf(const QString& alias) const;
    // The password used for anonymous logins ("Email", default "user@server").
    static QString anonymousPassword(const QString& settingsPath);
    // The key of an account's password in the vault.
    static QString vaultKey(const TFTPLogin& login);
};
