/*
 * Loads the nvftp shared library at run time with dlopen and calls its exports through function
 * pointers, one call at a time under a process-wide recursive mutex. Each FtpClient operation goes
 * through run. run binds the export by name and sets the library options, including TLS,
 * time-outs, the CA file and a progress callback pointing at this object. It fills a
 * TFTPConnectInfo from the login and proxy, makes the call and reads the library's error text on
 * failure. Finally it resets the options without the callback. Listing entries arrive through a C
 * callback that appends to a thread-local list. Only IsConnected reads its function pointer
 * without the mutex.
 */
#include "ftp/FtpClient.h"

#define NVFTP_NO_PROTOTYPES
#include "ftp/nvftp.h"

#include "core/SettingsFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

#ifndef NVFTP_RELATIVE_DIR
#define NVFTP_RELATIVE_DIR "../lib/norvel"
#endif

namespace {

// The library handle and the exports bound so far; one call at a time goes through it,
// so the options set for a call are the ones it runs with.
std::recursive_mutex BindingMutex;
void* Library = nullptr;
FTP_DoLogin_t DoLoginFn = nullptr;
FTP_DoLogout_t DoLogoutFn = nullptr;
FTP_GetCurDir_t GetCurDirFn = nullptr;
FTP_ListDir_t ListDirFn = nullptr;
// Read without the lock: asking whether a session is open never waits for a call.
std::atomic<FTP_IsConnected_t> IsConnectedFn{nullptr};

// Where the running program lives (the library is looked for beside it first).
QString programDir()
{
    // This is the directory of the running executable, with symbolic links resolved through the
    // /proc entry.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The listing callback has no context argument; the calling thread is the context.
thread_local QList<FtpEntry>* ListSink = nullptr;

void NVFTP_CALL collectEntry(const char* name, const char* permissions, double modified, int64_t size,
                             NvFtpBool isDirectory)
{
    // Entries reported while no list is being collected on this thread are dropped.
    if (!ListSink) return;
    ListSink->append({QString::fromUtf8(name), QString::fromUtf8(permissions), modified, qint64(size),
                      isDirectory != 0});
}

// The byte arrays own the strings whose constData pointers go into info, so the Block must outlive
// the library call.
struct Block {
    QByteArray remotePath, host, user, pass, proxyHost, proxyUser, proxyPass;
    TFTPConnectInfo info{};
};

} // namespace

FtpCallOptions FtpCallOptions::read(const QString& settingsPath)
{
    const SettingsFile s(settingsPath);
    FtpCallOptions o;
    // Values are clamped. For example, ConnectTimeout 0 becomes 1 and 1000 becomes 600.
    o.connectTimeout = qBound(1, s.readInteger(QStringLiteral("FTP"), QStringLiteral("ConnectTimeout"), 20), 600);
    o.stallTimeout = qBound(1, s.readInteger(QStringLiteral("FTP"), QStringLiteral("StallTimeout"), 30), 3600);
    o.trustedCertificates = s.readString(QStringLiteral("FTP"), QStringLiteral("TrustedCertificates"), {});
    return o;
}

QString FtpClient::libraryFileName()
{
    return QStringLiteral("libnvftp.so");
}

QString FtpClient::loadLibrary()
{
    const std::lock_guard<std::recursive_mutex> lock(BindingMutex);
    // Once FTP_DoLogin is bound, later calls return at once without touching the library.
    if (DoLoginFn) return {};
    if (!Library) {
        const QString name = libraryFileName();
        const QString dir = programDir();
        // The library is looked for beside the program first, then in the relative library folder.
        for (const QString& candidate : {dir + u'/' + name, dir + QStringLiteral("/" NVFTP_RELATIVE_DIR "/") + name}) {
            if (QFile::exists(candidate) && (Library = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL)))
                break;
        }
        // A bare name leaves the search to the dynamic loader's usual paths.
        if (!Library) Library = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
        // Library stays null, so the next call tries to load again.
        if (!Library) return QStringLiteral("Unable to load Library \"%1\"!").arg(name);
    }
    DoLoginFn = reinterpret_cast<FTP_DoLogin_t>(dlsym(Library, "FTP_DoLogin"));
    DoLogoutFn = reinterpret_cast<FTP_DoLogout_t>(dlsym(Library, "FTP_DoLogout"));
    GetCurDirFn = reinterpret_cast<FTP_GetCurDir_t>(dlsym(Library, "FTP_GetCurDir"));
    ListDirFn = reinterpret_cast<FTP_ListDir_t>(dlsym(Library, "FTP_ListDir"));
    IsConnectedFn = reinterpret_cast<FTP_IsConnected_t>(dlsym(Library, "FTP_IsConnected"));
    // If FTP_DoLogin is missing, the library stays open and the next call rebinds all the exports.
    if (!DoLoginFn) return QStringLiteral("Unable to load Library \"%1\"!").arg(libraryFileName());
    return {};
}

FtpClient::FtpClient(const TFTPLogin& login, const TProxySettings& proxy, const FtpCallOptions& options)
    : login_(login), proxy_(proxy), options_(options)
{
}

// Loads and binds what the call needs, sets the options, builds the block and runs the
// call under the binding's lock; collects the library's message on failure.
template <typename Call>
bool FtpClient::run(const char* exportName, Call call)
{
    // The mutex is recursive because loadLibrary locks it again on the same thread.
    const std::lock_guard<std::recursive_mutex> lock(BindingMutex);
    lastError_.clear();
    const QString loadError = loadLibrary();
    if (!loadError.isEmpty()) {
        lastError_ = loadError;
        return false;
    }
    // The export is looked up on every call. FTP_SetOptions and FTP_GetLastError are optional.
    void* fn = dlsym(Library, exportName);
    auto setOptions = reinterpret_cast<FTP_SetOptions_t>(dlsym(Library, "FTP_SetOptions"));
    auto getLastError = reinterpret_cast<FTP_GetLastError_t>(dlsym(Library, "FTP_GetLastError"));
    if (!fn) {
        lastError_ = QStringLiteral("The library \"%1\" has no function %2.")
                         .arg(libraryFileName(), QString::fromLatin1(exportName));
        return false;
    }
    // These are reset at the start of each call, so a cancel() made before the call is forgotten.
    cancelled_ = false;
    done_ = 0;
    total_ = 0;
    const QByteArray caFile = QFile::encodeName(options_.trustedCertificates);
    if (setOptions) {
        TFTPOptions o{};
        o.Size = sizeof o;
        o.Tls = login_.Tls;
        o.VerifyPeer = 1;
        o.ConnectTimeout = options_.connectTimeout;
        o.StallTimeout = options_.stallTimeout;
        // An empty path is passed as null instead of an empty string.
        o.CaFile = caFile.isEmpty() ? nullptr : caFile.constData();
        // The lambda captures nothing, so it converts to a plain function pointer. Returning 1
        // once cancel() has been called asks the library to stop.
        o.Progress = [](void* data, int64_t done, int64_t total) -> int {
            auto* c = static_cast<FtpClient*>(data);
            c->done_ = done;
            c->total_ = total;
            return c->cancelled_ ? 1 : 0;
        };
        o.ProgressData = this;
        setOptions(&o);
    } else if (login_.Tls) {
        lastError_ = QStringLiteral("The library \"%1\" cannot make secure connections.").arg(libraryFileName());
        return false;
    }
    Block b;
    b.host = login_.Server.trimmed().toUtf8();
    b.user = login_.Username.toUtf8();
    b.pass = login_.Password.toUtf8();
    b.proxyHost = proxy_.ProxyHost.trimmed().toUtf8();
    b.proxyUser = proxy_.ProxyUser.toUtf8();
    b.proxyPass = proxy_.ProxyPass.toUtf8();
    TFTPConnectInfo& info = b.info;
    info.Host = b.host.constData();
    info.Port = login_.Port;
    info.User = b.user.constData();
    info.Pass = b.pass.constData();
    info.Ascii = login_.Ascii;
    info.Passive = login_.Passive;
    info.ProxyType = proxy_.ProxyType;
    info.ProxyHost = b.proxyHost.constData();
    info.ProxyUser = b.proxyUser.constData();
    info.ProxyPass = b.proxyPass.constData();
    info.ProxyPort = proxy_.ProxyPort;
    // Calls that need a remote path replace this inside their lambda.
    info.RemotePath = "";
    const bool ok = call(fn, b);
    if (!ok) {
        if (getLastError) {
            QByteArray message(1024, '\0');
            const int32_t n = getLastError(message.data(), int32_t(message.size()));
            // The length is capped at the buffer size minus one. For example, a reported 2000
            // reads only 1023 bytes.
            lastError_ = QString::fromUtf8(message.constData(), qMin<qsizetype>(n, message.size() - 1));
        }
        // This generic message is used when the library gives no text or has no FTP_GetLastError.
        if (lastError_.isEmpty()) lastError_ = QStringLiteral("The FTP call %1 failed.").arg(QString::fromLatin1(exportName));
    }
    if (setOptions) {
        // The library must not keep a pointer into this object.
        TFTPOptions o{};
        o.Size = sizeof o;
        // The reset keeps peer verification and the time-outs but clears TLS, the CA file and the
        // progress callback.
        o.VerifyPeer = 1;
        o.ConnectTimeout = options_.connectTimeout;
        o.StallTimeout = options_.stallTimeout;
        setOptions(&o);
    }
    return ok;
}

bool FtpClient::DoLogin()
{
    return run("FTP_DoLogin", [this](void* fn, Block& b) {
        // The library returns an int, and any nonzero value counts as success.
        return reinterpret_cast<FTP_DoLogin_t>(fn)(owner_, b.info) != 0;
    });
}

void FtpClient::DoLogout()
{
    const std::lock_guard<std::recursive_mutex> lock(BindingMutex);
    // This does nothing if the library was never bound.
    if (DoLogoutFn) DoLogoutFn();
}

bool FtpClient::IsConnected()
{
    // The atomic is loaded once, so the null check and the call use the same pointer.
    const FTP_IsConnected_t fn = IsConnectedFn;
    return fn && fn(nullptr) != 0;
}

bool FtpClient::GetCurDir(QString& folder)
{
    return run("FTP_GetCurDir", [&](void* fn, Block& b) {
        // A negative return means failure. Otherwise n bytes of the buffer hold the folder in
        // UTF-8.
        QByteArray buffer(4096, '\0');
        const int32_t n = reinterpret_cast<FTP_GetCurDir_t>(fn)(owner_, b.info, buffer.data(), int32_t(buffer.size()));
        if (n < 0) return false;
        folder = QString::fromUtf8(buffer.constData(), n);
        return true;
    });
}

bool FtpClient::ListDir(const QString& folder, QList<FtpEntry>& entries)
{
    entries.clear();
    return run("FTP_ListDir", [&](void* fn, Block& b) {
        const QByteArray dir = folder.toUtf8();
        // The sink is set only for the duration of the call and is cleared before the result is
        // returned.
        ListSink = &entries;
        const bool ok = reinterpret_cast<FTP_ListDir_t>(fn)(owner_, b.info, dir.constData(), "", collectEntry) != 0;
        ListSink = nullptr;
        return ok;
    });
}

bool FtpClient::OpenFile(const QString& remotePath, const QString& localFile)
{
    return run("FTP_OpenFile", [&](void* fn, Block& b) {
        // The path is stored in the Block so that the pointer given in info stays valid during the
        // call.
        b.remotePath = remotePath.toUtf8();
        b.info.RemotePath = b.remotePath.constData();
        const QByteArray local = QFile::encodeName(localFile);
        return reinterpret_cast<FTP_OpenFile_t>(fn)(owner_, b.info, local.constData()) != 0;
    });
}

bool FtpClient::SaveFile(const QString& localFile, const QString& remotePath)
{
    return run("FTP_SaveFile", [&](void* fn, Block& b) {
        b.remotePath = remotePath.toUtf8();
        b.info.RemotePath = b.remotePath.constData();
        const QByteArray local = QFile::encodeName(localFile);
        return reinterpret_cast<FTP_SaveFile_t>(fn)(owner_, b.info, local.constData()) != 0;
    });
}

bool FtpClient::CreateDir(const QString& parent, const QString& name)
{
    return run("FTP_CreateDir", [&](void* fn, Block& b) {
        // The temporary UTF-8 arrays live until the end of the full expression, so their pointers
        // stay valid for the whole call.
        return reinterpret_cast<FTP_CreateDir_t>(fn)(owner_, b.info, parent.toUtf8().constData(),
                                                     name.toUtf8().constData()) != 0;
    });
}

bool FtpClient::RenameFile(const QString& oldPath, const QString& newPath)
{
    return run("FTP_RenameFile", [&](void* fn, Block& b) {
        return reinterpret_cast<FTP_RenameFile_t>(fn)(owner_, b.info, oldPath.toUtf8().constData(),
                                                      newPath.toUtf8().constData()) != 0;
    });
}

bool FtpClient::DeleteFile(const QString& path)
{
    return run("FTP_DeleteFile", [&](void* fn, Block& b) {
        return reinterpret_cast<FTP_DeleteFile_t>(fn)(owner_, b.info, path.toUtf8().constData()) != 0;
    });
}

bool FtpClient::SendCommand(const QString& commands)
{
    return run("FTP_SendCommand", [&](void* fn, Block& b) {
        // The whole text is passed in a single call, lines and all.
        return reinterpret_cast<FTP_SendCommand_t>(fn)(owner_, b.info, commands.toUtf8().constData()) != 0;
    });
}
