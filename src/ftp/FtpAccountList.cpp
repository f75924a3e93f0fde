/*
 * Loads and stores the FTP account list in the settings file. Each account's keys are numbered
 * under FTP\Servers, such as "0_Server" and "0_Alias". read prefers a scrambled "_Pass" value and
 * asks the PasswordVault only when none is stored and saving passwords is on. write rewrites the
 * section and puts passwords in the vault when it accepts them, otherwise scrambling them into
 * "_Pass". It then removes vault entries that are no longer needed. The vault key is built from
 * user, server and port, so accounts that agree on those three share one vault entry.
 */
#include "ftp/FtpAccountList.h"

#include "core/SettingsFile.h"
#include "encoding/XorHex.h"
#include "ftp/PasswordVault.h"

namespace {

const QString Servers = QStringLiteral("FTP\\Servers");
const QString Ftp = QStringLiteral("FTP");

// read and write must use the same key, or stored "_Pass" values decode to different text.
QByteArray serverPassKey(const SettingsFile& settings)
{
    return settings.readString(Ftp, QStringLiteral("ServerPassKey"), QStringLiteral("Wuf")).toUtf8();
}

// For example, key(3, "_Port") gives "3_Port".
QString key(int n, const char* suffix) { return QString::number(n) + QLatin1String(suffix); }

} // namespace

QString FtpAccountList::vaultKey(const TFTPLogin& login)
{
    // For example, user "ann", server "host" and port 21 give "ftp:ann@host:21". The port needs
    // its own arg call because it is an int.
    return QStringLiteral("ftp:%1@%2:%3").arg(login.Username, login.Server).arg(login.Port);
}

QString FtpAccountList::anonymousPassword(const QString& settingsPath)
{
    return SettingsFile(settingsPath).readString(Ftp, QStringLiteral("Email"), QStringLiteral("user@server"));
}

int FtpAccountList::indexOf(const QString& alias) const
{
    for (int i = 0; i < accounts.size(); ++i)
        if (accounts[i].Alias == alias) return i;
    return -1;
}

FtpAccountList FtpAccountList::read(const QString& settingsPath, PasswordVault& vault)
{
    const SettingsFile settings(settingsPath);
    FtpAccountList list;
    list.savePassword = settings.readBool(Ftp, QStringLiteral("SavePass"), false);
    // The count is clamped, so a damaged Count can neither go negative nor drive an oversized
    // loop.
    const int count = qBound(0, settings.readInteger(Servers, QStringLiteral("Count"), 0), SettingsFile::MaxListCount);
    const QByteArray passKey = serverPassKey(settings);
    bool vaultAnswers = vault.available();
    for (int n = 0; n < count; ++n) {
        TFTPLogin a;
        a.Server = settings.readString(Servers, key(n, "_Server"), {});
        // An account without an alias is listed under its server name.
        a.Alias = settings.readString(Servers, key(n, "_Alias"), a.Server);
        a.Username = settings.readString(Servers, key(n, "_Username"), {});
        a.Port = settings.readInteger(Servers, key(n, "_Port"), 21);
        a.Ascii = settings.readBool(Servers, key(n, "_ASCII"), true);
        a.Passive = settings.readBool(Servers, key(n, "_Passive"), false);
        // Stored values outside 0..3 are clamped to that range.
        a.Linebreak = quint8(qBound(0, settings.readInteger(Servers, key(n, "_Linebreak"), 0), 3));
        a.Tls = settings.readBool(Servers, key(n, "_TLS"), false);
        const QString stored = settings.readString(Servers, key(n, "_Pass"), {});
        // A stored "_Pass" value wins over the vault, even when savePassword is off.
        if (!stored.isEmpty())
            a.Password = QString::fromUtf8(XorHexDecode(passKey, stored.toLatin1()));
        else if (vaultAnswers && list.savePassword) {
            const std::optional<QString> secret = vault.read(vaultKey(a));
            if (secret) a.Password = *secret;
            vaultAnswers = vault.available();   // a store that stopped answering is not asked again
        }
        list.accounts.append(a);
    }
    list.last = settings.readInteger(Servers, QStringLiteral("Last"), -1);
    // An out-of-range selection becomes "none". For example, Last=5 with 3 accounts gives -1.
    if (list.last < -1 || list.last >= list.accounts.size()) list.last = -1;
    return list;
}

void FtpAccountList::write(const QString& settingsPath, PasswordVault& vault) const
{
    SettingsFile settings(settingsPath);
    const QByteArray passKey = serverPassKey(settings);
    // Forget the vault entries of accounts that are gone or no longer keep a password.
    NoPasswordVault settingsOnly;
    // The old list is read with NoPasswordVault, so only the settings are consulted. This supplies
    // the vault keys of the accounts as they were before this write.
    const FtpAccountList before = read(settingsPath, settingsOnly);
    const bool vaultAnswers = vault.available();
    settings.writeBool(Ftp, QStringLiteral("SavePass"), savePassword);
    // The section is erased first, so keys of accounts beyond the new count do not remain.
    settings.eraseSection(Servers);
    settings.writeInteger(Servers, QStringLiteral("Count"), int(accounts.size()));
    settings.writeInteger(Servers, QStringLiteral("Last"), last);
    QStringList kept;
    for (int n = 0; n < accounts.size(); ++n) {
        const TFTPLogin& a = accounts[n];
        settings.writeString(Servers, key(n, "_Alias"), a.Alias);
        settings.writeString(Servers, key(n, "_Server"), a.Server);
        settings.writeString(Servers, key(n, "_Username"), a.Username);
        if (savePassword && !a.Password.isEmpty()) {
            // A vault that refuses the write falls back to the scrambled "_Pass" value.
            if (vaultAnswers && vault.write(vaultKey(a), a.Password))
                kept << vaultKey(a);
            else
                settings.writeString(Servers, key(n, "_Pass"), QString::fromLatin1(XorHexEncode(passKey, a.Password.toUtf8())));
        }
        settings.writeInteger(Servers, key(n, "_Port"), a.Port);
        settings.writeBool(Servers, key(n, "_ASCII"), a.Ascii);
        settings.writeBool(Servers, key(n, "_Passive"), a.Passive);
        settings.writeInteger(Servers, key(n, "_Linebreak"), a.Linebreak);
        // The key is written only when true; read treats a missing key as false.
        if (a.Tls) settings.writeBool(Servers, key(n, "_TLS"), true);
    }
    // The settings are saved before the vault is cleaned up.
    settings.save();
    // This runs only when the vault answered at the start. Every key not just written is removed,
    // covering both removed accounts and current ones whose password went to "_Pass" or was not
    // kept.
    if (vaultAnswers) {
        for (const TFTPLogin& old : before.accounts)
            if (!kept.contains(vaultKey(old))) vault.remove(vaultKey(old));
        for (const TFTPLogin& a : accounts)
            if (!kept.contains(vaultKey(a))) vault.remove(vaultKey(a));
    }
}
