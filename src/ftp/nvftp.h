/* The FTP transport library's C interface (libnvftp.so): the program and the library
 * both compile against this header, which is the contract between them.
 *
 * Every text is a zero-terminated 8-bit string (UTF-8 for names). Booleans are one byte,
 * nonzero meaning success. Calls may come from any thread; the library runs one call at
 * a time and keeps one session (the connection FTP_DoLogin opens). FTP_IsConnected and
 * FTP_GetLastError never wait for a running call. The library has no user interface: a
 * call that fails leaves a message for FTP_GetLastError. */
#ifndef NVFTP_H
#define NVFTP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define NVFTP_CALL __stdcall
#else
#define NVFTP_CALL
#endif

typedef uint8_t NvFtpBool;
/* The window on whose behalf a call runs; the library keeps it for nothing. */
typedef void* NvFtpOwner;

/* The connection block, passed by value. Proxy fields: ProxyType 0 none, 1 "USER
 * user@host" through the proxy host, 2 SITE, 3 OPEN, 4 USER/PASS, 5 transparent, 6 an
 * HTTP proxy (tunnelled); a type the library cannot serve fails the call without
 * connecting anywhere. */
typedef struct TFTPConnectInfo {
    const char* RemotePath;
    const char* Host;
    int32_t Port;
    const char* User;
    const char* Pass;
    uint8_t Ascii;     /* 1 = ASCII transfer (lines end in LF here, CR LF on the wire) */
    uint8_t Passive;   /* 1 = passive mode */
    uint8_t ProxyType;
    uint8_t Reserved;
    const char* ProxyHost;
    const char* ProxyUser;
    const char* ProxyPass;
    int32_t ProxyPort;
} TFTPConnectInfo;

/* One listing entry: name and permissions text, modification time as days since
 * 30 December 1899 (time of day as the fraction, 0 when unknown), size in bytes. "." and
 * ".." are never reported, nor names holding CR, LF or NUL. */
typedef void(NVFTP_CALL* TFTPListProc)(const char* name, const char* permissions, double modified, int64_t size,
                                       NvFtpBool isDirectory);
/* Called at least once a second while a call runs (also while nothing moves); done and
 * total count the bytes of the transfer (total 0 when unknown). Nonzero cancels. */
typedef int(NVFTP_CALL* TFTPProgressProc)(void* data, int64_t done, int64_t total);

/* Settings that are not part of the block; they apply to every later call. */
typedef struct TFTPOptions {
    uint32_t Size;            /* sizeof(TFTPOptions) */
    uint8_t Tls;              /* 1 = explicit TLS (AUTH TLS) on control and data, required */
    uint8_t VerifyPeer;       /* 1 = the certificate and the host name must check out */
    uint8_t Reserved[2];
    int32_t ConnectTimeout;   /* seconds for connecting and logging in */
    int32_t StallTimeout;     /* seconds a call may go without progress or reply */
    const char* CaFile;       /* certificates to trust instead of the system's, or NULL */
    TFTPProgressProc Progress;
    void* ProgressData;
} TFTPOptions;

/* The size of the block: checked on both sides, so a mismatch fails to build. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define NVFTP_CONNECT_INFO_SIZE 40
#define NVFTP_PTR_OFFSET(n) (4 * (n))
#else
#define NVFTP_CONNECT_INFO_SIZE 80
#define NVFTP_PTR_OFFSET(n) (8 * (n))
#endif
#ifdef __cplusplus
#define NVFTP_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define NVFTP_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
NVFTP_STATIC_ASSERT(sizeof(TFTPConnectInfo) == NVFTP_CONNECT_INFO_SIZE, "connection block size");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, RemotePath) == 0, "RemotePath offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, Host) == NVFTP_PTR_OFFSET(1), "Host offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, Port) == NVFTP_PTR_OFFSET(2), "Port offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, User) == NVFTP_PTR_OFFSET(3), "User offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, Pass) == NVFTP_PTR_OFFSET(4), "Pass offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, Ascii) == NVFTP_PTR_OFFSET(5), "Ascii offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, Passive) == NVFTP_PTR_OFFSET(5) + 1, "Passive offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, ProxyType) == NVFTP_PTR_OFFSET(5) + 2, "ProxyType offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, ProxyHost) == NVFTP_PTR_OFFSET(6), "ProxyHost offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, ProxyUser) == NVFTP_PTR_OFFSET(7), "ProxyUser offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, ProxyPass) == NVFTP_PTR_OFFSET(8), "ProxyPass offset");
NVFTP_STATIC_ASSERT(offsetof(TFTPConnectInfo, ProxyPort) == NVFTP_PTR_OFFSET(9), "ProxyPort offset");

/* The exports, and the types the program binds them with. */
typedef NvFtpBool(NVFTP_CALL* FTP_DoLogin_t)(NvFtpOwner owner, TFTPConnectInfo info);
typedef void(NVFTP_CALL* FTP_DoLogout_t)(void);
typedef NvFtpBool(NVFTP_CALL* FTP_IsConnected_t)(NvFtpOwner owner);
/* The server's current folder into buffer: its length, or -1 (buffer then "") when the
 * call fails or the folder does not fit with its terminating zero. */
typedef int32_t(NVFTP_CALL* FTP_GetCurDir_t)(NvFtpOwner owner, TFTPConnectInfo info, char* buffer, int32_t size);
/* Calls proc once per entry before returning; filter ("" for all) matches names with
 * shell wildcards. */
typedef NvFtpBool(NVFTP_CALL* FTP_ListDir_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* directory,
                                             const char* filter, TFTPListProc proc);
/* Downloads RemotePath into localFile; localFile appears only when the download is whole. */
typedef NvFtpBool(NVFTP_CALL* FTP_OpenFile_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* localFile);
/* Uploads localFile as RemotePath. Where the server allows it, the data goes to a
 * temporary name that replaces RemotePath only once it is complete. */
typedef NvFtpBool(NVFTP_CALL* FTP_SaveFile_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* localFile);
typedef NvFtpBool(NVFTP_CALL* FTP_CreateDir_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* parent,
                                               const char* name);
typedef NvFtpBool(NVFTP_CALL* FTP_RenameFile_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* oldPath,
                                                const char* newPath);
typedef NvFtpBool(NVFTP_CALL* FTP_DeleteFile_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* path);
/* Command lines separated by line breaks, sent one by one; stops at the first refused. */
typedef NvFtpBool(NVFTP_CALL* FTP_SendCommand_t)(NvFtpOwner owner, TFTPConnectInfo info, const char* commands);
/* The message of the last failed call (never holding a password), truncated to fit and
 * always terminated; returns its full length in bytes. */
typedef int32_t(NVFTP_CALL* FTP_GetLastError_t)(char* buffer, int32_t size);
typedef void(NVFTP_CALL* FTP_SetOptions_t)(const TFTPOptions* options);

#ifndef NVFTP_NO_PROTOTYPES
NvFtpBool NVFTP_CALL FTP_DoLogin(NvFtpOwner owner, TFTPConnectInfo info);
void NVFTP_CALL FTP_DoLogout(void);
NvFtpBool NVFTP_CALL FTP_IsConnected(NvFtpOwner owner);
int32_t NVFTP_CALL FTP_GetCurDir(NvFtpOwner owner, TFTPConnectInfo info, char* buffer, int32_t size);
NvFtpBool NVFTP_CALL FTP_ListDir(NvFtpOwner owner, TFTPConnectInfo info, const char* directory, const char* filter,
                                 TFTPListProc proc);
NvFtpBool NVFTP_CALL FTP_OpenFile(NvFtpOwner owner, TFTPConnectInfo info, const char* localFile);
NvFtpBool NVFTP_CALL FTP_SaveFile(NvFtpOwner owner, TFTPConnectInfo info, const char* localFile);
NvFtpBool NVFTP_CALL FTP_CreateDir(NvFtpOwner owner, TFTPConnectInfo info, const char* parent, const char* name);
NvFtpBool NVFTP_CALL FTP_RenameFile(NvFtpOwner owner, TFTPConnectInfo info, const char* oldPath, const char* newPath);
NvFtpBool NVFTP_CALL FTP_DeleteFile(NvFtpOwner owner, TFTPConnectInfo info, const char* path);
NvFtpBool NVFTP_CALL FTP_SendCommand(NvFtpOwner owner, TFTPConnectInfo info, const char* commands);
int32_t NVFTP_CALL FTP_GetLastError(char* buffer, int32_t size);
void NVFTP_CALL FTP_SetOptions(const TFTPOptions* options);
#endif

#ifdef __cplusplus
}
#endif

#endif /* NVFTP_H */
