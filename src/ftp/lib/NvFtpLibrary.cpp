// The FTP transport library: the exports of nvftp.h on libcurl, one session at a time.
#include "ftp/nvftp.h"
#include "ftp/lib/FtpListParser.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <strings.h>
#include <string>
#include <vector>

// extern "C" keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols by default.
#define NVFTP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Calls run one at a time under CallMutex; Session is the connection that FTP_DoLogin
// opened (libcurl keeps it alive between calls as long as the login stays the same).
std::mutex CallMutex;
// Created by prepare when null, reused by every call and destroyed only in FTP_DoLogout; each Call
// borrows it without owning it.
CURL* Session = nullptr;
// Atomic so FTP_IsConnected can read it without CallMutex; only a successful FTP_DoLogin sets it,
// and logout or a failure listed in losesConnection clears it.
std::atomic<bool> Connected{false};

// Options and the last error are kept apart from the call lock so that they can be read
// and set while a call runs.
std::mutex StateMutex;
TFTPOptions Options{sizeof(TFTPOptions), 0, 1, {0, 0}, 20, 30, nullptr, nullptr, nullptr};
// A private copy of the CA file path: FTP_SetOptions nulls Options.CaFile, so no caller pointer is
// kept past that call.
std::string CaFile;
std::string LastError;

// 256 MiB (268435456 bytes), the most a listing may buffer before FTP_ListDir gives up.
constexpr size_t MaxListingBytes = 256u << 20;

void setLastError(std::string message)
{
    const std::lock_guard<std::mutex> lock(StateMutex);
    LastError = std::move(message);
}

// Null C strings become empty strings, so any text field of the connect block may be null.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// A CR or LF inside a name would end the FTP command early and let the rest be read as a second
// command.
bool holdsLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Everything a failing call needs to explain itself.
struct Call {
    // Borrowed from Session for the call's lifetime; the destructor resets it but never frees it.
    CURL* handle = nullptr;
    // A snapshot of Options taken by prepare, so FTP_SetOptions during the call does not change
    // it.
    TFTPOptions options{};
    std::string caFile;
    // These start as the server of the connect block; proxy type 1 swaps in the proxy's host and
    // port, which messages then show.
    std::string host;
    int port = 21;
    std::string password, proxyPassword;
    // Filled by collectReply; lastReply and FTP_GetCurDir search it from the newest line back.
    std::vector<std::string> replies;   // the server's reply lines of this call
    // libcurl writes its detailed message here; perform and the upload lambda clear it before each
    // transfer.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Bytes moved so far as last reported by reportProgress; FTP_SaveFile reads it to tell whether
    // an upload was refused before any data went out.
    int64_t lastDone = 0;
    // Selects the upload or the download pair of progress counts.
    bool upload = false;

    Call() = default;
    // libcurl callbacks hold &call as their user pointer, so a Call is never copied.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // The session outlives the call: it must keep no pointer into it (closing the
    // connection later still reads replies and may report errors).
    ~Call()
    {
        // Reset drops the callbacks, user pointers and error buffer that point into this Call; the
        // two options set afterwards keep later waits for replies on this handle to two seconds
        // without signals.
        if (!handle) return;
        curl_easy_reset(handle);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2L);
    }
};

// The newest stored line that starts with a digit and has at least three characters, such as "550
// No such file", or empty.
std::string lastReply(const Call& call)
{
    for (auto it = call.replies.rbegin(); it != call.replies.rend(); ++it)
        if (it->size() >= 3 && std::isdigit(static_cast<unsigned char>((*it)[0]))) return *it;
    return {};
}

// Passwords never reach a message, whatever a server or libcurl echoes.
std::string scrub(std::string message, const Call& call)
{
    for (const std::string* secret : {&call.password, &call.proxyPassword}) {
        // Secrets under three characters are left alone, since masking one or two characters would
        // garble ordinary words; every occurrence of a longer one becomes "***".
        if (secret->size() < 3) continue;
        for (size_t at; (at = message.find(*secret)) != std::string::npos;)
            message.replace(at, secret->size(), "***");
    }
    return message;
}

// Header callback: libcurl passes each server reply line separately. Returning anything but
// size*count would make libcurl abort the transfer.
size_t collectReply(char* data, size_t size, size_t count, void* user)
{
    auto* call = static_cast<Call*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // A reply to PASS never says more than "230"; keep the lines short all the same.
    if (line.size() > 300) line.resize(300);
    // Once more than 200 lines are stored the oldest is dropped, so at most 201 are kept.
    if (call->replies.size() > 200) call->replies.erase(call->replies.begin());
    call->replies.push_back(std::move(line));
    return size * count;
}

// Passes the upload or download counts to the options' Progress callback; a true return from it
// makes this return 1, which libcurl turns into CURLE_ABORTED_BY_CALLBACK, described as
// "Cancelled." and treated as a lost connection.
int reportProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    auto* call = static_cast<Call*>(user);
    const int64_t done = call->upload ? upNow : downNow;
    const int64_t total = call->upload ? upTotal : downTotal;
    call->lastDone = done;
    if (call->options.Progress)
        return call->options.Progress(call->options.ProgressData, done, total) ? 1 : 0;
    return 0;
}

// Only letters, digits and ".-_:[]", at most 253 characters, so a name cannot carry "/", "@", "?"
// or blanks into the URL that urlOf builds.
bool validHost(const std::string& host)
{
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(".-_:[]", c)) return false;
    return true;
}

// Example: "::1" gives "[::1]", while "[::1]" and "srv" pass unchanged.
std::string hostPart(const std::string& host)
{
    // A bare IPv6 address goes in brackets.
    if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
    return host;
}

// The path with every byte but unreserved ones and "/" percent-encoded.
std::string encodePath(const std::string& path)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    // Every other byte becomes %XX in upper-case hex: "a b#" gives "a%20b%23", and each byte of a
    // multi-byte UTF-8 letter gets its own escape.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += char(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

// The URL of a remote path: an absolute path keeps its leading "/" (as "%2F"), so that
// libcurl sends it whole and never changes folders (commands sent by hand may have).
std::string urlOf(const Call& call, const std::string& path, bool directory)
{
    std::string url = "ftp://" + hostPart(call.host) + ":" + std::to_string(call.port) + "/";
    if (path.empty()) return url;
    std::string p = path;
    if (directory && p.back() != '/') p += '/';
    if (p.front() == '/') url += "%2F" + encodePath(p.substr(1));
    else url += encodePath(p);
    return url;
}

// Indexed by proxy type 0 to 6; used only to name an unsupported type in the error message.
const char* const ProxyNames[] = {"None",        "UserSite (USER user@hostname)", "Site (SITE)", "Open (OPEN)",
                                  "UserPass (USER / PASS)", "Transparent", "HTTP proxy"};

// Prepares the session handle for one call from the block; false (with the error set)
// when the block cannot be served.
bool prepare(Call& call, const TFTPConnectInfo& info)
{
    {
        const std::lock_guard<std::mutex> lock(StateMutex);
        // Options and CaFile are copied under StateMutex so the rest of the call works on a stable
        // snapshot.
        call.options = Options;
        call.caFile = CaFile;
    }
    call.host = text(info.Host);
    // Ports outside 1 to 65535, zero and negatives included, fall back to 21.
    call.port = info.Port > 0 && info.Port <= 65535 ? info.Port : 21;
    call.password = text(info.Pass);
    call.proxyPassword = text(info.ProxyPass);
    if (!validHost(call.host)) {
        setLastError(call.host.empty() ? "No server name was given." : "\"" + call.host + "\" is not a valid server name.");
        return false;
    }
    // The handle is created on the first call after start or after FTP_DoLogout.
    if (!Session) Session = curl_easy_init();
    if (!Session) {
        setLastError("The FTP library could not start a session.");
        return false;
    }
    CURL* h = call.handle = Session;
    // Reset clears every option left by the previous call (upload mode, quote lists, URL) before
    // this call sets its own.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, call.errorBuffer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectReply);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &call);
    // Progress must be switched on for reportProgress, and with it the Cancel path, to run.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &call);
    // NOCWD sends each command with the full path instead of changing folders step by step,
    // matching the "%2F" URLs from urlOf; PATH_AS_IS keeps "." and ".." segments as given.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    // Large blocks: fewer callbacks and system calls per megabyte.
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024);
    // Zero or negative option values fall back to 20 seconds to connect and 30 seconds of stall.
    const long connectTimeout = call.options.ConnectTimeout > 0 ? call.options.ConnectTimeout : 20;
    const long stallTimeout = call.options.StallTimeout > 0 ? call.options.StallTimeout : 30;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallTimeout);
    // In active mode the wait for the server to connect back uses the connect time-out in
    // milliseconds: 20 seconds gives 20000.
    curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, connectTimeout * 1000);
    // A transfer moving under 1 byte per second for the whole stall time is aborted as a time-out.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallTimeout);
    // Active mode cannot carry TLS data connections with the libcurl this is built on
    // (the accepted connection's address is lost): secure sessions use passive mode.
    if (info.Passive || call.options.Tls) {
        curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        // "-" makes libcurl listen on the local address of the control connection; EPRT allows
        // IPv6 addresses.
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(h, CURLOPT_FTP_USE_EPRT, 1L);
    }
    if (call.options.Tls) {
        // CURLUSESSL_ALL demands TLS on both control and data connections and fails with
        // CURLE_USE_SSL_FAILED when the server will not use it; VERIFYHOST 2 checks the
        // certificate's name against the host.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, call.options.VerifyPeer ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, call.options.VerifyPeer ? 2L : 0L);
        if (!call.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, call.caFile.c_str());
    }
    std::string user = text(info.User);
    // Servers know the anonymous user by its lower-case name only.
    if (strcasecmp(user.c_str(), "anonymous") == 0) user = "anonymous";
    // Proxies: what libcurl can do; anything else fails here rather than connect directly.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // The empty CURLOPT_PROXY set just above keeps libcurl from taking a proxy from the
    // environment, so types 0 and 5 connect directly.
    const int proxyType = info.ProxyType;
    const std::string proxyHost = text(info.ProxyHost);
    const int proxyPort = info.ProxyPort > 0 && info.ProxyPort <= 65535 ? info.ProxyPort : 21;
    // Only the two types that route traffic through a named proxy need a valid proxy host.
    if (proxyType == 1 || proxyType == 6) {
        if (!validHost(proxyHost)) {
            setLastError(proxyHost.empty() ? "No proxy host is set (Proxy settings)."
                                           : "\"" + proxyHost + "\" is not a valid proxy host.");
            return false;
        }
    }
    switch (proxyType) {
    case 0:
    case 5:   // the network redirects the connection itself
        break;
    case 1:
        // The proxy logs in to the server named after "@" in the user name.
        user.append("@").append(call.host);
        if (call.port != 21) user.append(":").append(std::to_string(call.port));
        call.host = proxyHost;
        call.port = proxyPort;
        break;
    case 6: {
        // An HTTP CONNECT tunnel through the proxy; proxy credentials are set only when a proxy
        // user name is given.
        const std::string proxy = "http://" + hostPart(proxyHost) + ":" + std::to_string(proxyPort);
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (info.ProxyUser && *info.ProxyUser) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, info.ProxyUser);
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, info.ProxyPass ? info.ProxyPass : "");
        }
        break;
    }
    // Types 2, 3 and 4, and any value outside 0 to 6, end the call here before any connection.
    default:
        setLastError(std::string("The proxy type \"") +
                     (proxyType >= 0 && proxyType < 7 ? ProxyNames[proxyType] : "unknown") +
                     "\" is not supported; no connection was made.");
        return false;
    }
    // With no user name no credentials are set, and libcurl's own default login applies.
    if (!user.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, info.Pass ? info.Pass : "");
    }
    // The root URL; each export replaces it when it works on a path.
    curl_easy_setopt(h, CURLOPT_URL, urlOf(call, "", true).c_str());
    return true;
}

// Whether a failure means the session is gone.
bool losesConnection(CURLcode code)
{
    // After any of these the session is treated as gone and Connected is cleared; a cancel through
    // the progress callback counts too.
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_LOGIN_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    default:
        return false;
    }
}

std::string describe(CURLcode code, const Call& call, const std::string& subject)
{
    // libcurl's detailed message when it left one, else the generic text for the code.
    const std::string detail = call.errorBuffer[0] ? std::string(call.errorBuffer) : curl_easy_strerror(code);
    const std::string reply = lastReply(call);
    // A refusal is a last reply starting with 4 or 5; only then is the server's own wording added
    // to the message.
    const bool refusal = !reply.empty() && (reply[0] == '4' || reply[0] == '5');
    const std::string server = call.host + ":" + std::to_string(call.port);
    std::string message;
    // Example: CURLE_REMOTE_FILE_NOT_FOUND for subject "/a.txt" after the reply "550 No such file"
    // gives: "/a.txt" was not found on the server: 550 No such file.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: message = "Unable to find the server \"" + call.host + "\"."; break;
    case CURLE_COULDNT_RESOLVE_PROXY: message = "Unable to find the proxy server: " + detail; break;
    case CURLE_COULDNT_CONNECT: message = "Unable to connect to " + server + ": " + detail; break;
    case CURLE_OPERATION_TIMEDOUT:
        message = "The server " + server + " stopped answering (time-out): " + detail;
        break;
    case CURLE_LOGIN_DENIED:
        message = "The server refused the login" + (refusal ? ": " + reply : std::string("."));
        break;
    case CURLE_ABORTED_BY_CALLBACK: message = "Cancelled."; break;
    case CURLE_PEER_FAILED_VERIFICATION:
        message = "The server's certificate was not accepted: " + detail;
        break;
    case CURLE_USE_SSL_FAILED: message = "The server " + server + " does not offer FTPS (AUTH TLS)."; break;
    case CURLE_SSL_CONNECT_ERROR: message = "The secure connection to " + server + " failed: " + detail; break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        message = "\"" + subject + "\" was not found on the server" + (refusal ? ": " + reply : std::string("."));
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        message = "The server refused " + (subject.empty() ? std::string("the command") : "\"" + subject + "\"") +
                  (refusal ? ": " + reply : ": " + detail);
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        message = "The connection to " + server + " was lost: " + detail;
        break;
    case CURLE_WRITE_ERROR: message = detail; break;
    default:
        message = "FTP error with " + server + ": " + detail + (refusal ? " (" + reply + ")" : std::string());
        break;
    }
    // Every message passes through scrub, since server replies and libcurl's text may echo a
    // password.
    return scrub(message, call);
}

// Runs the prepared transfer; on failure sets the error and, when the session is gone,
// clears the connected state.
bool perform(Call& call, const std::string& subject, std::string* extraError = nullptr)
{
    // Clearing the buffer keeps a message from an earlier transfer on the same handle out of
    // describe.
    call.errorBuffer[0] = 0;
    const CURLcode code = curl_easy_perform(call.handle);
    if (code == CURLE_OK) return true;
    if (losesConnection(code)) Connected = false;
    // A non-empty extraError replaces the described message.
    std::string message = extraError && !extraError->empty() ? *extraError : describe(code, call, subject);
    setLastError(message);
    return false;
}

void setQuote(Call& call, curl_slist*& list, const std::vector<std::string>& commands, CURLoption option)
{
    // Appends onto whatever list is passed in; the caller frees it after the transfer, clearing
    // the option first.
    for (const std::string& c : commands) list = curl_slist_append(list, c.c_str());
    curl_easy_setopt(call.handle, option, list);
}

// Runs commands on the control connection without a transfer.
bool runCommands(Call& call, const std::vector<std::string>& commands, const std::string& subject)
{
    curl_slist* list = nullptr;
    // libcurl sends quote commands before the transfer and stops with CURLE_QUOTE_ERROR at the
    // first one the server refuses; NOBODY makes the transfer itself empty.
    setQuote(call, list, commands, CURLOPT_QUOTE);
    curl_easy_setopt(call.handle, CURLOPT_NOBODY, 1L);
    const bool ok = perform(call, subject);
    // The option is cleared before the list is freed so the handle never holds a freed list.
    curl_easy_setopt(call.handle, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return ok;
}

// Checks every name before any command is built; one offending name fails the whole call.
bool refuseLineBreaks(const std::initializer_list<std::string>& names)
{
    for (const std::string& n : names)
        if (holdsLineBreak(n)) {
            setLastError("A name holding a line break cannot be sent to the server.");
            return false;
        }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    // Examples: "" and "x" give "/x"; "/pub/" and "x" give "/pub/x"; "/pub" and "x" give "/pub/x".
    if (folder.empty()) return "/" + name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string parentOf(const std::string& path)
{
    // Examples: "/pub/x" gives "/pub", "/x" gives "/", and "x", with no slash, gives an empty
    // folder.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    // "/pub/x" gives "x"; a path without a slash is its own name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError(int error) { return std::strerror(error); }

struct DownloadTarget {
    int fd = -1;
    int error = 0;
    // Loops over partial writes and retries on EINTR; any other failure keeps errno in error for
    // the caller's message.
    bool writeAll(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
                return false;
            }
            data += n;
            size -= size_t(n);
        }
        return true;
    }
};

size_t writeDownload(char* data, size_t size, size_t count, void* user)
{
    auto* target = static_cast<DownloadTarget*>(user);
    // Returning 0 instead of the full count makes libcurl stop with CURLE_WRITE_ERROR.
    return target->writeAll(data, size * count) ? size * count : 0;
}

struct UploadSource {
    int fd = -1;
    int error = 0;
};

// A return of 0 at end of file ends the upload; on a read error errno is kept and
// CURL_READFUNC_ABORT stops the transfer, after which fail reports the read error rather than
// libcurl's text.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* source = static_cast<UploadSource*>(user);
    for (;;) {
        const ssize_t n = ::read(source->fd, buffer, size * count);
        if (n >= 0) return size_t(n);
        if (errno == EINTR) continue;
        source->error = errno;
        return CURL_READFUNC_ABORT;
    }
}

std::string randomSuffix()
{
    // Seeded once per process; the generator is shared without a lock and is reached only from
    // FTP_SaveFile while CallMutex is held.
    static std::mt19937_64 generator{std::random_device{}()};
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    // Eight characters drawn from 36, giving a suffix such as "k3j9x0qa".
    for (int i = 0; i < 8; ++i) s += Letters[generator() % 36];
    return s;
}

// Lets curl_global_init run once, whichever of the exports that open a call comes first.
std::once_flag GlobalInit;

} // namespace

// ---- the exports ------------------------------------------------------------------------------

NVFTP_EXPORT NvFtpBool FTP_DoLogin(NvFtpOwner, TFTPConnectInfo info)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    // NOBODY on the root URL: connect and log in, nothing more; Connected then follows the result.
    curl_easy_setopt(call.handle, CURLOPT_NOBODY, 1L);
    const bool ok = perform(call, "");
    Connected = ok;
    return ok;
}

NVFTP_EXPORT void FTP_DoLogout(void)
{
    // Taking CallMutex makes a logout wait for a running call to finish.
    const std::lock_guard<std::mutex> lock(CallMutex);
    Connected = false;
    if (Session) {
        // Closing sends QUIT, and must not wait long on a server that has gone (each
        // call leaves the session with a short reply time-out).
        curl_easy_cleanup(Session);
        // With Session null the next call's prepare creates a fresh handle.
        Session = nullptr;
    }
}

NVFTP_EXPORT NvFtpBool FTP_IsConnected(NvFtpOwner)
{
    // Read without CallMutex, so it can answer while another call runs.
    return Connected;
}

NVFTP_EXPORT int32_t FTP_GetCurDir(NvFtpOwner, TFTPConnectInfo info, char* buffer, int32_t size)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The buffer is emptied first so every failure leaves an empty string.
    if (buffer && size > 0) buffer[0] = 0;
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return -1;
    if (!runCommands(call, {"PWD"}, "PWD")) return -1;
    // The last "257" reply names the folder in quotes, a quote inside doubled.
    std::string folder;
    bool found = false;
    for (auto it = call.replies.rbegin(); it != call.replies.rend() && !found; ++it) {
        // Only lines starting with "257 " count; for example, 257 "/a""b" is current gives /a"b.
        if (it->compare(0, 4, "257 ") != 0) continue;
        const size_t open = it->find('"');
        if (open == std::string::npos) continue;
        for (size_t i = open + 1; i < it->size(); ++i) {
            if ((*it)[i] == '"') {
                if (i + 1 < it->size() && (*it)[i + 1] == '"') { folder += '"'; ++i; continue; }
                found = true;
                break;
            }
            folder += (*it)[i];
        }
    }
    if (!found) {
        setLastError("The server did not name its current folder: " + lastReply(call));
        return -1;
    }
    // The folder plus its NUL must fit: "/pub" needs a size of at least 5 and returns 4. A null
    // buffer or a size of 0 or less also ends here.
    if (!buffer || size <= 0 || folder.size() + 1 > size_t(size)) {
        setLastError("The server's current folder is longer than " + std::to_string(size > 0 ? size - 1 : 0) +
                     " bytes.");
        return -1;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return int32_t(folder.size());
}

NVFTP_EXPORT NvFtpBool FTP_ListDir(NvFtpOwner, TFTPConnectInfo info, const char* directory, const char* filter,
                                   TFTPListProc proc)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    std::string folder = text(directory);
    if (!refuseLineBreaks({folder})) return 0;
    // An empty folder lists the root.
    if (folder.empty()) folder = "/";
    std::string listing;
    bool tooLong = false;
    struct Sink {
        std::string* listing;
        bool* tooLong;
    } sink{&listing, &tooLong};
    curl_easy_setopt(call.handle, CURLOPT_URL, urlOf(call, folder, true).c_str());
    curl_easy_setopt(call.handle, CURLOPT_WRITEDATA, &sink);
    // The unary + turns the captureless lambda into a plain function pointer, which libcurl's
    // variadic setopt requires.
    curl_easy_setopt(call.handle, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
        auto* s = static_cast<Sink*>(user);
        // Returning 0 when the next block would pass MaxListingBytes aborts with a write error;
        // tooLong lets the message name the real cause.
        if (s->listing->size() + size * count > MaxListingBytes) {
            *s->tooLong = true;
            return size_t(0);
        }
        s->listing->append(data, size * count);
        return size * count;
    });
    if (!perform(call, folder)) {
        if (tooLong) setLastError("The listing of \"" + folder + "\" is too long.");
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Today's local date is what Unix lines showing a time instead of a year are read against.
    const FtpListDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const std::string pattern = text(filter);
    size_t start = 0;
    while (start < listing.size()) {
        // Lines are split on LF only; the parser strips a trailing CR, and the last line needs no
        // LF.
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        FtpListEntry entry;
        // A filter is an fnmatch pattern with no flags, such as "*.txt"; with a null proc the
        // lines are parsed and dropped.
        if (ParseFtpListLine(std::string_view(listing).substr(start, end - start), today, entry) &&
            (pattern.empty() || fnmatch(pattern.c_str(), entry.name.c_str(), 0) == 0) && proc)
            proc(entry.name.c_str(), entry.permissions.c_str(), entry.modified, entry.size, entry.directory);
        start = end + 1;
    }
    return 1;
}

NVFTP_EXPORT NvFtpBool FTP_OpenFile(NvFtpOwner, TFTPConnectInfo info, const char* localFile)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    const std::string remote = text(info.RemotePath), local = text(localFile);
    if (!refuseLineBreaks({remote})) return 0;
    // A path ending in "/" names a folder and cannot be downloaded.
    if (remote.empty() || remote.back() == '/' || local.empty()) {
        setLastError("No remote file or local file was given.");
        return 0;
    }
    // The data goes to a private file beside the target that becomes the target only
    // when the download is whole: a failure leaves nothing behind.
    std::string temp = local + ".part-XXXXXX";
    DownloadTarget target;
    // mkstemp replaces XXXXXX and creates a file only its owner can read, such as
    // "a.txt.part-Q3x9Zk" beside "a.txt"; being in the same folder lets rename replace the target
    // in one step.
    target.fd = mkstemp(temp.data());
    if (target.fd < 0) {
        setLastError("Unable to create " + temp + ": " + systemError(errno));
        return 0;
    }
    curl_easy_setopt(call.handle, CURLOPT_URL, urlOf(call, remote, false).c_str());
    // ASCII mode asks libcurl for a text transfer; otherwise the data moves as binary.
    curl_easy_setopt(call.handle, CURLOPT_TRANSFERTEXT, info.Ascii ? 1L : 0L);
    curl_easy_setopt(call.handle, CURLOPT_WRITEFUNCTION, writeDownload);
    curl_easy_setopt(call.handle, CURLOPT_WRITEDATA, &target);
    bool ok = perform(call, remote);
    // A close error counts only when the transfer itself succeeded, so it never replaces the
    // transfer's own message.
    if (::close(target.fd) != 0 && ok) {
        target.error = errno;
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), local.c_str()) != 0) {
        target.error = errno;
        ok = false;
    }
    if (!ok) {
        // A local error replaces the message perform set, for example a full disk during the
        // write.
        if (target.error) setLastError("Unable to write " + local + ": " + systemError(target.error));
        ::unlink(temp.c_str());
    }
    return ok;
}

NVFTP_EXPORT NvFtpBool FTP_SaveFile(NvFtpOwner, TFTPConnectInfo info, const char* localFile)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    const std::string remote = text(info.RemotePath), local = text(localFile);
    if (!refuseLineBreaks({remote})) return 0;
    if (remote.empty() || remote.back() == '/' || local.empty()) {
        setLastError("No remote file or local file was given.");
        return 0;
    }
    UploadSource source;
    // O_NONBLOCK keeps opening a FIFO or device from blocking; fstat then rejects anything but a
    // regular file.
    source.fd = ::open(local.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (source.fd < 0 || ::fstat(source.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setLastError("Unable to read " + local + ": " + (source.fd < 0 ? systemError(errno) : "not a regular file"));
        if (source.fd >= 0) ::close(source.fd);
        return 0;
    }
    // Makes reportProgress pass the upload counts.
    call.upload = true;

    const std::string folder = parentOf(remote), name = nameOf(remote);
    std::string tempName = ".";
    // Example: remote "/pub/a.txt" gives the hidden temporary "/pub/.a.txt.nvftp-k3j9x0qa" in the
    // same folder.
    tempName.append(name).append(".nvftp-").append(randomSuffix());
    const std::string temp = joinPath(folder, tempName);
    auto upload = [&](const std::string& target, const std::vector<std::string>& after) -> CURLcode {
        // Rewinds the local file so a second attempt sends it from the start.
        if (::lseek(source.fd, 0, SEEK_SET) != 0) return CURLE_READ_ERROR;
        curl_slist* postQuote = nullptr;
        curl_easy_setopt(call.handle, CURLOPT_URL, urlOf(call, target, false).c_str());
        curl_easy_setopt(call.handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(call.handle, CURLOPT_TRANSFERTEXT, info.Ascii ? 1L : 0L);
        curl_easy_setopt(call.handle, CURLOPT_READFUNCTION, readUpload);
        curl_easy_setopt(call.handle, CURLOPT_READDATA, &source);
        // In ASCII mode the bytes sent can differ from the file size, so the size is given as
        // unknown (-1).
        curl_easy_setopt(call.handle, CURLOPT_INFILESIZE_LARGE, info.Ascii ? curl_off_t(-1) : curl_off_t(st.st_size));
        // POSTQUOTE commands run only after the data is stored; here they rename the temporary
        // file onto the target.
        setQuote(call, postQuote, after, CURLOPT_POSTQUOTE);
        call.errorBuffer[0] = 0;
        // lastDone is reset per attempt so the check after a failed first attempt sees only that
        // attempt's bytes.
        call.lastDone = 0;
        const CURLcode code = curl_easy_perform(call.handle);
        curl_easy_setopt(call.handle, CURLOPT_POSTQUOTE, nullptr);
        curl_slist_free_all(postQuote);
        return code;
    };
    // A read error kept by readUpload wins over libcurl's description of the failure.
    auto fail = [&](CURLcode code, const std::string& subject) {
        if (losesConnection(code)) Connected = false;
        if (source.error) setLastError("Unable to read " + local + ": " + systemError(source.error));
        else setLastError(describe(code, call, subject));
    };
    // Quietly removes the temporary remote file after a failure, on a fresh try if the
    // connection went down.
    auto removeTemp = [&] {
        curl_easy_setopt(call.handle, CURLOPT_UPLOAD, 0L);
        curl_slist* list = curl_slist_append(nullptr, ("DELE " + temp).c_str());
        curl_easy_setopt(call.handle, CURLOPT_QUOTE, list);
        curl_easy_setopt(call.handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(call.handle, CURLOPT_URL, urlOf(call, "", true).c_str());
        // Five-second limits and no progress callback, so a pending Cancel cannot abort the
        // cleanup; its result is ignored.
        curl_easy_setopt(call.handle, CURLOPT_LOW_SPEED_TIME, 5L);
        curl_easy_setopt(call.handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, 5L);
        curl_easy_setopt(call.handle, CURLOPT_XFERINFOFUNCTION, nullptr);
        curl_easy_setopt(call.handle, CURLOPT_NOPROGRESS, 1L);
        curl_easy_perform(call.handle);
        curl_easy_setopt(call.handle, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(list);
    };

    bool ok = false;
    // First try: store under the temporary name, then rename it over the target.
    CURLcode code = upload(temp, {"RNFR " + temp, "RNTO " + remote});
    if (code == CURLE_OK) {
        ok = true;
    } else if (code == CURLE_UPLOAD_FAILED && call.lastDone == 0) {
        // The folder takes no new files (or the name): write over the file itself.
        code = upload(remote, {});
        // The fallback writes straight over the target, so a failure here can leave a partial file
        // under the final name.
        ok = code == CURLE_OK;
        if (!ok) fail(code, remote);
    } else if (code == CURLE_QUOTE_ERROR) {
        // The data is whole under the temporary name, but the server would not rename
        // over an existing file: remove the old one first.
        curl_slist* list = nullptr;
        curl_easy_setopt(call.handle, CURLOPT_UPLOAD, 0L);
        // DELE, RNFR and RNTO run as quote commands with NOBODY, so no data moves in this step.
        setQuote(call, list, {"DELE " + remote, "RNFR " + temp, "RNTO " + remote}, CURLOPT_QUOTE);
        curl_easy_setopt(call.handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(call.handle, CURLOPT_URL, urlOf(call, "", true).c_str());
        code = curl_easy_perform(call.handle);
        curl_easy_setopt(call.handle, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(list);
        ok = code == CURLE_OK;
        if (!ok) {
            // The old file may be gone already: the new content stays where it is.
            fail(code, remote);
            std::string message;
            {
                const std::lock_guard<std::mutex> lock(StateMutex);
                message = LastError;
            }
            // The note about the kept file is appended to the message fail just stored, which is
            // read back under StateMutex.
            setLastError(message + " The uploaded text was kept on the server as \"" + temp + "\".");
        }
    } else {
        fail(code, remote);
        // Any other failure is reported first, then the temporary file is deleted.
        removeTemp();
    }
    ::close(source.fd);
    return ok;
}

NVFTP_EXPORT NvFtpBool FTP_CreateDir(NvFtpOwner, TFTPConnectInfo info, const char* parent, const char* name)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    const std::string folder = text(parent), newName = text(name);
    if (!refuseLineBreaks({folder, newName})) return 0;
    if (newName.empty()) {
        setLastError("No folder name was given.");
        return 0;
    }
    // Example: parent "/pub" and name "new" send "MKD /pub/new"; an empty parent gives "MKD /new".
    const std::string path = joinPath(folder, newName);
    return runCommands(call, {"MKD " + path}, path);
}

NVFTP_EXPORT NvFtpBool FTP_RenameFile(NvFtpOwner, TFTPConnectInfo info, const char* oldPath, const char* newPath)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    const std::string from = text(oldPath), to = text(newPath);
    if (!refuseLineBreaks({from, to})) return 0;
    if (from.empty() || to.empty()) {
        setLastError("No name was given.");
        return 0;
    }
    // Two commands; a refusal of either fails the call with the old path named in the message.
    return runCommands(call, {"RNFR " + from, "RNTO " + to}, from);
}

NVFTP_EXPORT NvFtpBool FTP_DeleteFile(NvFtpOwner, TFTPConnectInfo info, const char* path)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    const std::string target = text(path);
    if (!refuseLineBreaks({target})) return 0;
    if (target.empty()) {
        setLastError("No file name was given.");
        return 0;
    }
    return runCommands(call, {"DELE " + target}, target);
}

NVFTP_EXPORT NvFtpBool FTP_SendCommand(NvFtpOwner, TFTPConnectInfo info, const char* commands)
{
    std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::lock_guard<std::mutex> lock(CallMutex);
    Call call;
    if (!prepare(call, info)) return 0;
    std::vector<std::string> lines;
    std::string current;
    // Splits on CR and LF and drops blank lines, so no line break reaches the server: "SITE
    // X\r\n\r\nNOOP" gives two commands.
    for (const char* p = commands ? commands : ""; ; ++p) {
        if (*p == '\r' || *p == '\n' || *p == 0) {
            if (current.find_first_not_of(" \t") != std::string::npos) lines.push_back(current);
            current.clear();
            if (*p == 0) break;
        } else {
            current += *p;
        }
    }
    if (lines.empty()) {
        setLastError("No command was given.");
        return 0;
    }
    // A refusal shows the server's reply, never the command line: it may hold a password.
    return runCommands(call, lines, "");
}

NVFTP_EXPORT int32_t FTP_GetLastError(char* buffer, int32_t size)
{
    const std::lock_guard<std::mutex> lock(StateMutex);
    if (buffer && size > 0) {
        // Copies at most size-1 bytes and always ends with NUL; the return is the full length so
        // callers can see truncation: a 40-byte message into 16 bytes copies 15 and returns 40.
        const size_t n = std::min(LastError.size(), size_t(size - 1));
        std::memcpy(buffer, LastError.data(), n);
        buffer[n] = 0;
    }
    return int32_t(LastError.size());
}

NVFTP_EXPORT void FTP_SetOptions(const TFTPOptions* options)
{
    const std::lock_guard<std::mutex> lock(StateMutex);
    // A null block, or one whose Size is smaller than this build's TFTPOptions, is ignored without
    // an error.
    if (!options || options->Size < sizeof(TFTPOptions)) return;
    Options = *options;
    CaFile = text(options->CaFile);
    // The path lives on in CaFile; the pointer is dropped so Options keeps nothing the caller
    // owns.
    Options.CaFile = nullptr;
}
