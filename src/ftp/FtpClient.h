// The program's side of the transport library: loading it, binding its exports, and
// one object per connection that makes the calls.
#pragma once

#include "ftp/TFTPLogin.h"
#include "ftp/TProxySettings.h"

#include <QList>
#include <QString>

#include <atomic>

struct FtpEntry {
    QString name;
    QString permissions;
    double modified = 0;   // days since 30 December 1899
    qint64 size = 0;
    bool directory = false;
};

// What the block does not carry: time-outs and the certificates to trust.
struct FtpCallOptions {
    int connectTimeout = 20;     // seconds
    int stallTimeout = 30;       // seconds without progress
    QString trustedCertificates; // a PEM file trusted instead of the system's, or empty

    // Section "FTP": "ConnectTimeout", "StallTimeout", "TrustedCertificates".
    static FtpCallOptions read(const QString& settingsPath);
};

// Each call blocks until the library returns and is meant for a worker thread; cancel()
// and the progress figures may be used from any thread meanwhile. A failed call leaves
// the library's message (or the load error) in lastError(). The library keeps one
// session for the whole program, as FTP_DoLogin opened it.
class FtpClient {
public:
    FtpClient(const TFTPLogin& login, const TProxySettings& proxy, const FtpCallOptions& options = {});

    void setOwner(void* owner) { owner_ = owner; }

    bool DoLogin();
    static void DoLogout();
    static bool IsConnected();
    bool GetCurDir(QString& folder);
    bool ListDir(const QString& folder, QList<FtpEntry>& entries);
    // remotePath into localFile, which appears only when the download is whole.
    bool OpenFile(const QString& remotePath, const QString& localFile);
    bool SaveFile(const QString& localFile, const QString& remotePath);
    bool CreateDir(const QString& parent, const QString& name);
    bool RenameFile(const QString& oldPath, const QString& newPath);
    bool DeleteFile(const QString& path);
    // Lines separated by CR LF.
    bool SendCommand(const QString& commands);

    const QString& lastError() const { return lastError_; }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    qint64 bytesDone() const { return done_; }
    qint64 bytesTotal() const { return total_; }

    // "Unable to load Library "%s"!" when the library cannot be loaded; empty when it is
    // (or was) loaded. The next call tries again after a failure.
    static QString loadLibrary();
    // The file name the program loads.
    static QString libraryFileName();

private:
    template <typename Call>
    bool run(const char* exportName, Call call);

    TFTPLogin login_;
    TProxySettings proxy_;
    FtpCallOptions options_;
    void* owner_ = nullptr;
    QString lastError_;
    std::atomic<bool> cancelled_{false};
    std::atomic<qint64> done_{0}, total_{0};
};
