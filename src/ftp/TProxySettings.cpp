/*
 * Loads and stores the proxy settings in the "FTP" section of one settings file. The password
 * lives either in the password vault or scrambled in the file. read and write build the same vault
 * key from proxy user and host, and take the scrambling key from the same file entry.
 */
#include "ftp/TProxySettings.h"

#include "core/SettingsFile.h"
#include "encoding/XorHex.h"
#include "ftp/PasswordVault.h"

namespace {

const QString Section = QStringLiteral("FTP");

// The key depends on both user and host: user "u" on host "h" gives "proxy:u@h".
QString vaultKey(const TProxySettings& p) { return QStringLiteral("proxy:%1@%2").arg(p.ProxyUser, p.ProxyHost); }

QByteArray passKey(const SettingsFile& settings)
{
    // Both read and write take the key from this entry, with a fixed default when it is absent. A
    // password scrambled under one key reads back correctly only with that same key.
    return settings.readString(Section, QStringLiteral("ProxyPassKey"), QStringLiteral("Murlo")).toUtf8();
}

} // namespace

const QStringList& ProxyTypeNames()
{
    static const QStringList names = {
        QStringLiteral("None (Connect method)"),
        QStringLiteral("UserSite (Send command USER user@hostname)"),
        QStringLiteral("Site (Send command SITE (with logon))"),
        QStringLiteral("Open (Send command OPEN)"),
        QStringLiteral("UserPass (USER / PASS)"),
        QStringLiteral("Transparent"),
        QStringLiteral("HttpProxyWithFtp (HTTP Proxy with FTP support)"),
    };
    return names;
}

TProxySettings TProxySettings::read(const QString& settingsPath, PasswordVault& vault)
{
    const SettingsFile settings(settingsPath);
    TProxySettings p;
    // Clamped to 0..6, the positions in ProxyTypeNames(): a stored 9 becomes 6 and -1 becomes 0.
    p.ProxyType = quint8(qBound(0, settings.readInteger(Section, QStringLiteral("ProxyType"), 0), 6));
    p.ProxyHost = settings.readString(Section, QStringLiteral("ProxyHost"), {});
    p.ProxyUser = settings.readString(Section, QStringLiteral("ProxyUser"), {});
    p.PortText = settings.readString(Section, QStringLiteral("ProxyPort"), QStringLiteral("21"));
    // ProxyPort is the parsed PortText, with 21 passed as the fallback.
    p.ProxyPort = ParseSettingInteger(p.PortText, 21);
    const QString stored = settings.readString(Section, QStringLiteral("ProxyPass"), {});
    // A scrambled password in the file comes first; the vault is asked only when the file holds
    // none and a host is set.
    if (!stored.isEmpty()) {
        p.ProxyPass = QString::fromUtf8(XorHexDecode(passKey(settings), stored.toLatin1()));
    } else if (!p.ProxyHost.isEmpty() && vault.available()) {
        p.ProxyPass = vault.read(vaultKey(p)).value_or(QString());
    }
    return p;
}

void TProxySettings::write(const QString& settingsPath, PasswordVault& vault) const
{
    SettingsFile settings(settingsPath);
    settings.writeInteger(Section, QStringLiteral("ProxyType"), ProxyType);
    settings.writeString(Section, QStringLiteral("ProxyHost"), ProxyHost);
    settings.writeString(Section, QStringLiteral("ProxyUser"), ProxyUser);
    settings.writeString(Section, QStringLiteral("ProxyPort"), PortText);
    // The vault is tried before the file is written, so the file entry can stay empty when the
    // vault accepts the password; a refusing or unavailable vault sends the password to the file.
    const bool inVault = !ProxyPass.isEmpty() && vault.available() && vault.write(vaultKey(*this), ProxyPass);
    // An emptied password also clears the vault entry stored under the current user and host.
    if (ProxyPass.isEmpty() && vault.available())
        vault.remove(vaultKey(*this));
    settings.writeString(Section, QStringLiteral("ProxyPass"),
                         inVault ? QString()
                                 : QString::fromLatin1(XorHexEncode(passKey(settings), ProxyPass.toUtf8())));
    // Nothing reaches the disk before save().
    settings.save();
}
