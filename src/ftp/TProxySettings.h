// The proxy values every FTP call carries, kept in the settings file's "FTP" section.
#pragma once

#include <QString>
#include <QStringList>

class PasswordVault;

struct TProxySettings {
    quint8 ProxyType = 0;   // position in ProxyTypeNames()
    QString ProxyHost;
    QString ProxyUser;
    QString ProxyPass;      // plain after reading
    qint32 ProxyPort = 21;
    QString PortText = QStringLiteral("21");   // as typed; ProxyPort is its value

    // Reads the settings; the password from the vault when it holds one, else
    // "ProxyPass" unscrambled with "ProxyPassKey".
    static TProxySettings read(const QString& settingsPath, PasswordVault& vault);
    // Writes all five keys; the password goes to the vault when it takes it, and only
    // otherwise (scrambled) to "ProxyPass".
    void write(const QString& settingsPath, PasswordVault& vault) const;
};

// The proxy kinds in list order; the position goes to the transport library unchanged.
const QStringList& ProxyTypeNames();
