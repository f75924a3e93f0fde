// One FTP connection as the dialogs, the transfers and the frame pass it around.
#pragma once

#include <QString>

// Password is plain in memory only; where it is stored is FtpAccountList's business.
struct TFTPLogin {
    QString Alias;      // account name shown in the account list
    QString FileName;   // remote path of the file
    QString Server;
    qint32 Port = 21;
    QString Username;
    QString Password;
    bool Ascii = true;
    bool Passive = false;
    quint8 Linebreak = 0;   // conversion on upload: 0 none, else a ConvertLineBreaks style
    bool Tls = false;       // explicit TLS (FTPS) on control and data connections

    bool operator==(const TFTPLogin&) const = default;
};
