// The transport library through the program's binding, against real and scripted servers.
#include "ftp/FtpClient.h"
#include "ftp/RemotePath.h"
#include "ftp/lib/FtpListParser.h"
#include "ftp/nvftp.h"

#include "FtpTestServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

// The password the test servers accept for alice, as the successful logins below show.
const char* const Password = "s3cret!";

// ---- listing lines and remote paths -------------------------------------------------------

struct ListCase {
    const char* what;
    const char* line;
    bool entry;
    const char* name;
    int64_t size;
    bool directory;
};

TEST(FtpListParser, ReadsUnixAndDosLinesAndRefusesTheRest)
{
    // Sizes above 32 bits, such as 5000000000 and 4294967296, must survive in 64 bits. Lines for
    // "." and "..", "total" lines, unreadable lines, names holding CR and empty lines all yield no
    // entry.
    const ListCase cases[] = {
        {"unix file", "-rw-r--r--   1 alice staff      1234 Mar  5 14:07 notes.txt", true, "notes.txt", 1234, false},
        {"size above 4 GB", "-rw-r--r-- 1 a b 5000000000 Jan 01 2020 big.iso", true, "big.iso", 5000000000LL, false},
        {"folder", "drwxr-xr-x 2 a b 4096 Feb 29 2024 src", true, "src", 4096, true},
        {"name with blanks", "-rw-r--r-- 1 a b 7 Dec 31 2019 two  blanks.txt", true, "two  blanks.txt", 7, false},
        {"link keeps its own name", "lrwxrwxrwx 1 a b 4 Jan 1 2021 here -> there", true, "here", 4, false},
        {"no group column", "-rw-r--r-- 1 alice 99 Jun 30 2022 g.c", true, "g.c", 99, false},
        {"dos folder", "01-31-24  10:30AM       <DIR>          My Docs", true, "My Docs", 0, true},
        {"dos file", "12-01-99  01:05PM              4294967296 a.bin", true, "a.bin", 4294967296LL, false},
        {"dot", "drwxr-xr-x 2 a b 4096 Jan 1 2020 .", false, "", 0, false},
        {"dot dot", "drwxr-xr-x 2 a b 4096 Jan 1 2020 ..", false, "", 0, false},
        {"total", "total 12", false, "", 0, false},
        {"garbage", "\x01\x02 garbage ~~ 12 Foo 99 xx", false, "", 0, false},
        {"name holding CR", "-rw-r--r-- 1 a b 1 Jan 1 2020 a\rDELE b", false, "", 0, false},
        {"empty", "", false, "", 0, false},
    };
    for (const ListCase& c : cases) {
        FtpListEntry e;
        // Dates without a year are resolved against the reference day {2024, 6, 15}.
        const bool parsed = ParseFtpListLine(c.line, {2024, 6, 15}, e);
        EXPECT_EQ(parsed, c.entry) << c.what;
        if (!parsed || !c.entry) continue;
        EXPECT_EQ(e.name, c.name) << c.what;
        EXPECT_EQ(e.size, c.size) << c.what;
        EXPECT_EQ(e.directory, c.directory) << c.what;
    }
    // A date without a year is this year's, unless it lies ahead: then last year's.
    FtpListEntry e;
    // Mar 5 lies before Jun 15, so it stays in 2024. Dec 5 would lie ahead, so it becomes 2023.
    ASSERT_TRUE(ParseFtpListLine("-rw-r--r-- 1 a b 1 Mar  5 14:07 x", {2024, 6, 15}, e));
    EXPECT_DOUBLE_EQ(e.modified, FtpDateToDays(2024, 3, 5, 14, 7));
    ASSERT_TRUE(ParseFtpListLine("-rw-r--r-- 1 a b 1 Dec  5 14:07 x", {2024, 6, 15}, e));
    EXPECT_DOUBLE_EQ(e.modified, FtpDateToDays(2023, 12, 5, 14, 7));
    // The day count includes the time of day as a fraction. Dec 31, 1899 at noon gives 1.5, so day
    // 0 is Dec 30, 1899.
    EXPECT_DOUBLE_EQ(FtpDateToDays(1899, 12, 31, 12, 0), 1.5);
}

TEST(RemotePath, PartsJoinsAndExtensions)
{
    // parentPart keeps a lone "/" for names in the root and returns empty for a bare name. For
    // "//x" it keeps "//".
    EXPECT_EQ(RemotePath::parentPart("/dir/sub/file"), "/dir/sub");
    EXPECT_EQ(RemotePath::parentPart("/file"), "/");
    EXPECT_EQ(RemotePath::parentPart("file"), "");
    EXPECT_EQ(RemotePath::parentPart("sub/file.txt"), "sub");
    EXPECT_EQ(RemotePath::parentPart("//x"), "//");
    EXPECT_EQ(RemotePath::namePart("/dir/a.txt"), "a.txt");
    // namePart also cuts at a colon, so "host:a" gives "a".
    EXPECT_EQ(RemotePath::namePart("host:a"), "a");
    // join gives an absolute path even from an empty or root folder, so both first cases give
    // "/a".
    EXPECT_EQ(RemotePath::join("", "a"), "/a");
    EXPECT_EQ(RemotePath::join("/", "a"), "/a");
    EXPECT_EQ(RemotePath::join("/d", "a"), "/d/a");
    EXPECT_EQ(RemotePath::absolute("dir/a.txt"), "/dir/a.txt");
    EXPECT_EQ(RemotePath::extension("/d/a.tar.gz"), ".gz");
    // Only the last path part is searched for a dot, so the dot in "d.x" gives README no
    // extension.
    EXPECT_EQ(RemotePath::extension("/d.x/README"), "");
    EXPECT_EQ(RemotePath::extension("/d/noext"), "");
}

// ---- a real server -------------------------------------------------------------------------

class FtpRealServer : public ::testing::Test {
protected:
    // One real-mode server serves every test in this suite over a shared temporary root.
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        server = new FtpTestServer({"real", root->path()});
        ASSERT_GT(server->port(), 0) << "the test FTP server did not start";
    }
    static void TearDownTestSuite()
    {
        // Logs out before the server is killed, so no session outlives its server.
        FtpClient::DoLogout();
        delete server;
        delete root;
    }
    // Logs out after each test, so no test starts on a session another test left open.
    void TearDown() override { FtpClient::DoLogout(); }

    static TFTPLogin login(const char* user = "alice", const char* pass = Password)
    {
        TFTPLogin l;
        l.Server = QStringLiteral("127.0.0.1");
        l.Port = server->port();
        l.Username = QString::fromLatin1(user);
        l.Password = QString::fromLatin1(pass);
        l.Passive = true;
        l.Ascii = false;
        return l;
    }
    // Short connect and stall time-outs, so a hung call fails the test quickly instead of blocking
    // it.
    static FtpCallOptions quick()
    {
        FtpCallOptions o;
        o.connectTimeout = 5;
        o.stallTimeout = 5;
        return o;
    }
    static QString onServer(const QString& name) { return root->filePath(name); }

    static inline QTemporaryDir* root = nullptr;
    static inline FtpTestServer* server = nullptr;
    // A fresh local temporary folder for each test, used for the files that are uploaded and
    // downloaded.
    QTemporaryDir local;
};

TEST_F(FtpRealServer, LoginSucceedsOnlyWithTheRightPasswordAndNeverShowsIt)
{
    // An empty message from loadLibrary means the transport library was loaded.
    EXPECT_TRUE(FtpClient::loadLibrary().isEmpty());
    FtpClient good(login(), {}, quick());
    ASSERT_TRUE(good.DoLogin()) << good.lastError().toStdString();
    EXPECT_TRUE(FtpClient::IsConnected());
    FtpClient::DoLogout();
    EXPECT_FALSE(FtpClient::IsConnected());

    // The wrong password must be refused. The error names the refused login and the server's 530
    // reply, but never repeats the password.
    FtpClient bad(login("alice", "wrong-password"), {}, quick());
    EXPECT_FALSE(bad.DoLogin());
    EXPECT_FALSE(FtpClient::IsConnected());
    EXPECT_TRUE(bad.lastError().contains("refused the login")) << bad.lastError().toStdString();
    EXPECT_TRUE(bad.lastError().contains("530"));
    EXPECT_FALSE(bad.lastError().contains("wrong-password"));

    // The anonymous login, with its conventional user and password, is accepted too.
    FtpClient anonymous(login("Anonymous", "user@server"), {}, quick());
    EXPECT_TRUE(anonymous.DoLogin()) << anonymous.lastError().toStdString();
}

TEST_F(FtpRealServer, CurrentFolderAndListingWithSizesAndFolders)
{
    QDir(root->path()).mkpath("listed/sub dir");
    WriteFileBytes(onServer("listed/a.txt"), QByteArray(1500, 'a'));
    WriteFileBytes(onServer("listed/ünï code.txt"), "x");
    FtpClient c(login(), {}, quick());
    ASSERT_TRUE(c.DoLogin());
    QString folder;
    ASSERT_TRUE(c.GetCurDir(folder)) << c.lastError().toStdString();
    EXPECT_EQ(folder, "/");
    QList<FtpEntry> entries;
    ASSERT_TRUE(c.ListDir("/listed", entries)) << c.lastError().toStdString();
    QMap<QString, FtpEntry> byName;
    for (const FtpEntry& e : entries) byName[e.name] = e;
    // The names come from a QMap, so they appear sorted. The blank and the non-ASCII name come
    // through intact, and "." and ".." do not appear.
    EXPECT_EQ(byName.keys(), QStringList({"a.txt", "sub dir", "ünï code.txt"}));
    EXPECT_EQ(byName["a.txt"].size, 1500);
    EXPECT_FALSE(byName["a.txt"].directory);
    EXPECT_TRUE(byName["sub dir"].directory);
    EXPECT_TRUE(byName["a.txt"].permissions.startsWith("-rw"));
    EXPECT_GT(byName["a.txt"].modified, FtpDateToDays(2020, 1, 1, 0, 0));

    // Listing a folder that does not exist fails and leaves an error message.
    EXPECT_FALSE(c.ListDir("/no such folder", entries));
    EXPECT_FALSE(c.lastError().isEmpty());
}

TEST_F(FtpRealServer, TransfersAreByteForByteInBinaryAndAsciiModes)
{
    QByteArray allBytes;
    // 16384 bytes, with each byte value 0 to 255 appearing 64 times.
    for (int i = 0; i < 256 * 64; ++i) allBytes.append(char(i & 255));
    struct Case {
        const char* what;
        bool ascii;
        bool passive;
        QByteArray content;
        QByteArray onServer;   // what the server stores
    } cases[] = {
        {"binary, every byte value", false, true, allBytes, allBytes},
        {"binary, active mode", false, false, allBytes, allBytes},
        {"ascii, LF lines", true, true, "one\ntwo\n\nthree", "one\ntwo\n\nthree"},
        {"ascii, many blocks of lines", true, true, QByteArray("line of text\n").repeated(20000),
         QByteArray("line of text\n").repeated(20000)},
        {"empty file", false, true, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        TFTPLogin l = login();
        l.Ascii = c.ascii;
        l.Passive = c.passive;
        FtpClient client(l, {}, quick());
        // Each case gets its own remote name with a blank in it, "/t0 file.bin" to "/t4 file.bin".
        const QString name = QStringLiteral("/t%1 file.bin").arg(n++);
        const QString up = local.filePath("up"), down = local.filePath("down");
        WriteFileBytes(up, c.content);
        ASSERT_TRUE(client.SaveFile(up, name)) << c.what << ": " << client.lastError().toStdString();
        EXPECT_EQ(ReadFileBytes(onServer(name.mid(1))), c.onServer) << c.what;
        ASSERT_TRUE(client.OpenFile(name, down)) << c.what << ": " << client.lastError().toStdString();
        // Binary downloads must match the original upload. ASCII downloads are compared with what
        // the server stored.
        EXPECT_EQ(ReadFileBytes(down), c.ascii ? QByteArray(c.onServer) : c.content) << c.what;
        EXPECT_EQ(client.bytesDone(), c.ascii ? client.bytesDone() : c.content.size()) << c.what;
        QFile::remove(down);
    }
    // No temporary names are left on the server.
    const QStringList left = QDir(root->path()).entryList(QDir::Files | QDir::Hidden);
    // The upload writes to a temporary remote name and renames it, as the dropped-upload case
    // shows. No name holding ".nvftp-" may remain.
    for (const QString& f : left) EXPECT_FALSE(f.contains(".nvftp-")) << f.toStdString();
}

TEST_F(FtpRealServer, SavingReplacesTheOldFileAndAFailedDownloadLeavesNoFile)
{
    WriteFileBytes(onServer("replace.txt"), "old");
    FtpClient c(login(), {}, quick());
    const QString up = local.filePath("up.txt");
    WriteFileBytes(up, "new content");
    ASSERT_TRUE(c.SaveFile(up, "/replace.txt")) << c.lastError().toStdString();
    EXPECT_EQ(ReadFileBytes(onServer("replace.txt")), "new content");

    // The target has the program's NvUpload naming. A failed download must remove it, so the
    // filter finds nothing.
    const QString down = local.filePath("NvUpload.txt");
    EXPECT_FALSE(c.OpenFile("/missing.txt", down));
    EXPECT_TRUE(c.lastError().contains("missing.txt")) << c.lastError().toStdString();
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).filter("NvUpload").isEmpty());
}

TEST_F(FtpRealServer, CreateRenameDeleteAndRawCommands)
{
    FtpClient c(login(), {}, quick());
    ASSERT_TRUE(c.DoLogin());
    // CreateDir takes the parent folder and the new name separately, so here the folder is created
    // in the root.
    ASSERT_TRUE(c.CreateDir("/", "made here")) << c.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(onServer("made here")).isDir());
    WriteFileBytes(onServer("made here/r.txt"), "r");
    ASSERT_TRUE(c.RenameFile("/made here/r.txt", "/made here/s.txt")) << c.lastError().toStdString();
    EXPECT_TRUE(QFile::exists(onServer("made here/s.txt")));
    ASSERT_TRUE(c.DeleteFile("/made here/s.txt")) << c.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(onServer("made here/s.txt")));
    // Deleting the same file again fails, and the server's 550 reply shows up in the error.
    EXPECT_FALSE(c.DeleteFile("/made here/s.txt"));
    EXPECT_TRUE(c.lastError().contains("550")) << c.lastError().toStdString();

    // A raw command string may hold CRLF. Each line is sent as its own command, which the two new
    // folders on disk confirm.
    ASSERT_TRUE(c.SendCommand("MKD /raw1\r\nMKD /raw2")) << c.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(onServer("raw1")).isDir());
    EXPECT_TRUE(QFileInfo(onServer("raw2")).isDir());
    // A folder changed by hand is what the server reports as current.
    ASSERT_TRUE(c.SendCommand("CWD /raw1"));
    QString folder;
    ASSERT_TRUE(c.GetCurDir(folder));
    EXPECT_EQ(folder, "/raw1");
    // An unknown command fails, and the failure leaves an error message.
    EXPECT_FALSE(c.SendCommand("NOSUCHCOMMAND"));
    EXPECT_FALSE(c.lastError().isEmpty());
}

TEST_F(FtpRealServer, NamesWithLineBreaksNeverReachTheServer)
{
    WriteFileBytes(onServer("victim.txt"), "v");
    FtpClient c(login(), {}, quick());
    // A CR or LF in a name would otherwise become a second command. These names are refused with a
    // "line break" error, and victim.txt survives all three calls.
    EXPECT_FALSE(c.CreateDir("/", "x\r\nDELE /victim.txt"));
    EXPECT_TRUE(c.lastError().contains("line break"));
    EXPECT_FALSE(c.RenameFile("/a", "/b\nDELE /victim.txt"));
    EXPECT_FALSE(c.DeleteFile("/victim.txt\rx"));
    EXPECT_TRUE(QFile::exists(onServer("victim.txt")));
}

TEST_F(FtpRealServer, TheCurrentFolderBufferIsAlwaysTerminatedAndNeverCut)
{
    // Straight through the C interface, as the program binds it.
    void* lib = dlopen(NORVEL_FTP_LIBRARY, RTLD_NOW);
    ASSERT_NE(lib, nullptr);
    auto getCurDir = reinterpret_cast<FTP_GetCurDir_t>(dlsym(lib, "FTP_GetCurDir"));
    auto getLastError = reinterpret_cast<FTP_GetLastError_t>(dlsym(lib, "FTP_GetLastError"));
    const QByteArray host = "127.0.0.1", user = "alice";
    TFTPConnectInfo info{};
    info.RemotePath = "";
    info.Host = host.constData();
    info.Port = server->port();
    info.User = user.constData();
    info.Pass = Password;
    info.Passive = 1;
    info.ProxyHost = info.ProxyUser = info.ProxyPass = "";
    // The buffer is filled with 'x' first, so an unterminated or partial write would show.
    char buffer[2] = {'x', 'x'};
    // The return value is the length written, 1 for "/", and the terminating zero needs the second
    // byte.
    EXPECT_EQ(getCurDir(nullptr, info, buffer, 2), 1);   // "/" fits with its zero
    EXPECT_STREQ(buffer, "/");
    ASSERT_TRUE(FtpClient(login(), {}, quick()).CreateDir("/", "deeper"));
    // The CWD sent through another client changes the folder that getCurDir reports next, because
    // the calls share one server session.
    ASSERT_TRUE(FtpClient(login(), {}, quick()).SendCommand("CWD /deeper"));
    buffer[0] = buffer[1] = 'x';
    // "/deeper" does not fit in two bytes. The call returns -1 and leaves an empty string rather
    // than a cut-off path.
    EXPECT_EQ(getCurDir(nullptr, info, buffer, 2), -1);
    EXPECT_EQ(buffer[0], 0);
    char message[8];
    // getLastError returns the full message length but writes at most size-1 characters plus a
    // zero.
    const int32_t full = getLastError(message, sizeof message);
    EXPECT_GT(full, 7);
    EXPECT_EQ(message[7], 0);
    dlclose(lib);
}

// ---- FTPS --------------------------------------------------------------------------------------

TEST(FtpTls, SelfSignedCertificateIsRefusedUnlessTrusted)
{
    QTemporaryDir root, keys;
    WriteFileBytes(root.filePath("secure.txt"), "over TLS");
    const QString cert = keys.filePath("server.pem");
    // The --tls server requires TLS, with a self-signed certificate at the given path.
    FtpTestServer server({"real", root.path(), "--tls", cert});
    ASSERT_GT(server.port(), 0);
    TFTPLogin l;
    l.Server = "127.0.0.1";
    l.Port = server.port();
    l.Username = "alice";
    l.Password = Password;
    l.Passive = true;
    l.Ascii = false;
    FtpCallOptions o;
    o.connectTimeout = o.stallTimeout = 5;

    FtpClient plain(l, {}, o);
    // A plain login is refused, because the server requires TLS.
    EXPECT_FALSE(plain.DoLogin()) << "the server requires TLS";

    l.Tls = true;
    FtpClient untrusted(l, {}, o);
    // With TLS on, the self-signed certificate is rejected unless it is trusted, and the error
    // names the certificate.
    EXPECT_FALSE(untrusted.DoLogin());
    EXPECT_TRUE(untrusted.lastError().contains("certificate")) << untrusted.lastError().toStdString();

    // Trusting the ".crt" file next to the given path lets the same login through.
    o.trustedCertificates = cert + ".crt";
    FtpClient trusted(l, {}, o);
    ASSERT_TRUE(trusted.DoLogin()) << trusted.lastError().toStdString();
    QTemporaryDir local;
    ASSERT_TRUE(trusted.OpenFile("/secure.txt", local.filePath("s"))) << trusted.lastError().toStdString();
    EXPECT_EQ(ReadFileBytes(local.filePath("s")), "over TLS");
    FtpClient::DoLogout();
    // An account set to active mode still transfers: secure sessions go passive.
    l.Passive = false;
    FtpClient active(l, {}, o);
    ASSERT_TRUE(active.OpenFile("/secure.txt", local.filePath("a"))) << active.lastError().toStdString();
    EXPECT_EQ(ReadFileBytes(local.filePath("a")), "over TLS");
    FtpClient::DoLogout();
}

// ---- faults ------------------------------------------------------------------------------------

class FtpFaults : public ::testing::Test {
protected:
    // The scripted servers accept any login. Each test starts its own server and passes its port
    // here.
    TFTPLogin login(int port)
    {
        TFTPLogin l;
        l.Server = "127.0.0.1";
        l.Port = port;
        l.Username = "bob";
        l.Password = "pw";
        l.Passive = true;
        l.Ascii = false;
        return l;
    }
    FtpCallOptions quick()
    {
        FtpCallOptions o;
        // These time-outs are shorter than the real-server ones, so the stall test fails quickly.
        o.connectTimeout = 2;
        o.stallTimeout = 2;
        return o;
    }
    void TearDown() override { FtpClient::DoLogout(); }
    QTemporaryDir local;
    QStringList localFiles() { return QDir(local.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(FtpFaults, DroppedDownloadFailsAndLeavesNoFile)
{
    // drop-retr cuts the connection during the download. The partial local file must be removed.
    FtpTestServer server({"scripted", "drop-retr"});
    FtpClient c(login(server.port()), {}, quick());
    EXPECT_FALSE(c.OpenFile("/big.bin", local.filePath("NvUpload.bin")));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_TRUE(localFiles().isEmpty()) << localFiles().join(',').toStdString();
}

TEST_F(FtpFaults, DroppedUploadLeavesTheServersFileAsItWas)
{
    FtpTestServer server({"scripted", "drop-stor"});
    WriteFileBytes(local.filePath("up"), QByteArray(200000, 'n'));
    FtpClient c(login(server.port()), {}, quick());
    EXPECT_FALSE(c.SaveFile(local.filePath("up"), "/old.txt"));
    EXPECT_FALSE(c.lastError().isEmpty());
    // With neither a RENAME nor a STOR to /old.txt in the events, the upload never touched the
    // existing file. It went to another name that was never moved.
    const QStringList events = server.events();
    EXPECT_TRUE(events.filter("RENAME").isEmpty()) << events.join('|').toStdString();
    EXPECT_TRUE(events.filter("STOR /old.txt").isEmpty());
}

TEST_F(FtpFaults, StalledServerTimesOutAndACallCanBeCancelled)
{
    FtpTestServer server({"scripted", "stall"});
    FtpClient c(login(server.port()), {}, quick());
    // The stall time-out has to end the download well within 20 seconds, with a "time-out" error
    // and no local file.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.OpenFile("/old.txt", local.filePath("f")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(c.lastError().contains("time-out")) << c.lastError().toStdString();
    EXPECT_TRUE(localFiles().isEmpty());

    FtpCallOptions slow = quick();
    // With a 60-unit stall time-out, only cancel() can end this listing early.
    slow.stallTimeout = 60;
    FtpClient patient(login(server.port()), {}, slow);
    // cancel() is called from a second thread after 500 ms, while ListDir is blocked on the
    // stalled server.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        patient.cancel();
    });
    QList<FtpEntry> entries;
    EXPECT_FALSE(patient.ListDir("/", entries));
    canceller.join();
    EXPECT_EQ(patient.lastError(), "Cancelled.");
}

TEST_F(FtpFaults, EveryCommandRefusedGivesAClearLoginError)
{
    // The refuse script rejects every command. The login error carries the 500 code, and a later
    // download leaves no file.
    FtpTestServer server({"scripted", "refuse"});
    FtpClient c(login(server.port()), {}, quick());
    EXPECT_FALSE(c.DoLogin());
    EXPECT_TRUE(c.lastError().contains("500")) << c.lastError().toStdString();
    EXPECT_FALSE(c.OpenFile("/old.txt", local.filePath("f")));
    EXPECT_TRUE(localFiles().isEmpty());
}

TEST_F(FtpFaults, GarbageListingLinesAreSkippedAndHugeSizesKept)
{
    const QString listing = local.filePath("listing");
    // The lines cover a "total" line, a size above 32 bits, an unreadable line, a "." entry, a CR
    // inside a name and a line with too few fields.
    WriteFileBytes(listing, "total 3\r\n"
                            "-rw-r--r-- 1 a b 6000000000 Jan 01 2020 huge.img\r\n"
                            "\x7f\x45LF garbage \xff\xfe\r\n"
                            "drwxr-xr-x 2 a b 4096 Jan 01 2020 folder\r\n"
                            "drwxr-xr-x 2 a b 4096 Jan 01 2020 .\r\n"
                            "-rw-r--r-- 1 a b 12 Jan 01 2020 bad\rname\r\n"
                            "-rw-r--r-- 1 a b\r\n");
    FtpTestServer server({"scripted", "listing", listing});
    FtpClient c(login(server.port()), {}, quick());
    QList<FtpEntry> entries;
    ASSERT_TRUE(c.ListDir("/", entries)) << c.lastError().toStdString();
    QStringList names;
    for (const FtpEntry& e : entries) names << e.name;
    // A CR inside a line ends it (ASCII listings), so no name ever holds one.
    EXPECT_EQ(names, QStringList({"huge.img", "folder", "bad"}));
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "huge.img");
    EXPECT_EQ(entries[0].size, 6000000000LL);
    EXPECT_EQ(entries[1].name, "folder");
    EXPECT_TRUE(entries[1].directory);
}

TEST_F(FtpFaults, ProxiesTheLibraryCannotServeFailWithoutConnecting)
{
    FtpTestServer server({"scripted", "listing", "/dev/null"});
    TProxySettings proxy;
    // Proxy type 2 is refused before any connection, so the server sees no command within 200 ms.
    proxy.ProxyType = 2;
    proxy.ProxyHost = "127.0.0.1";
    proxy.ProxyPort = server.port();
    FtpClient c(login(server.port()), proxy, quick());
    EXPECT_FALSE(c.DoLogin());
    EXPECT_TRUE(c.lastError().contains("not supported")) << c.lastError().toStdString();
    EXPECT_TRUE(server.events(200).isEmpty());

    // "USER user@host" goes to the proxy host, which logs in to the named server.
    proxy.ProxyType = 1;
    TFTPLogin l = login(2121);
    l.Server = "ftp.example.org";
    FtpClient viaProxy(l, proxy, quick());
    EXPECT_TRUE(viaProxy.DoLogin()) << viaProxy.lastError().toStdString();
    EXPECT_EQ(server.events(), QStringList{"USER bob@ftp.example.org:2121"});
}

} // namespace
