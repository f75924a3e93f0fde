// FTP transfers through the transport library against the curl command-line program,
// both on the same local server in the same run.
#include "BenchSupport.h"
#include "FtpTestServer.h"

#include "ftp/FtpClient.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// 100 MiB, 104,857,600 bytes, used both as the file size and as the byte count per transfer.
constexpr qint64 FileBytes = 100 << 20;

// Shared by every benchmark through setup(): the served folder, the local folder, the server and
// the logins for both clients.
struct Setup {
    QTemporaryDir root{bench::ScratchFolder() + QStringLiteral("/norvel-ftp-XXXXXX")};
    QTemporaryDir local{bench::ScratchFolder() + QStringLiteral("/norvel-ftp-XXXXXX")};
    FtpTestServer server{{"real", root.path()}};
    TFTPLogin login;
    QString netrc;
    Setup()
    {
        QByteArray data(FileBytes, Qt::Uninitialized);
        // Byte i is (i*131)>>7 cut to a char: i=1 gives 1, and i=128 gives 131.
        for (qint64 i = 0; i < FileBytes; ++i) data[i] = char((i * 131) >> 7);
        QFile f(root.filePath("big.bin"));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        // The same bytes are written locally, so both uploads send identical data.
        QFile up(local.filePath("up.bin"));
        up.open(QIODevice::WriteOnly);
        up.write(data);
        login.Server = "127.0.0.1";
        login.Port = server.port();
        login.Username = "alice";
        login.Password = "s3cret!";
        login.Passive = true;
        // Binary mode in passive mode, so the stored files keep the exact byte count.
        login.Ascii = false;
        // curl reads the login from a file, not from its command line.
        netrc = local.filePath("netrc");
        QFile n(netrc);
        n.open(QIODevice::WriteOnly);
        n.write("machine 127.0.0.1 login alice password s3cret!\n");
    }
    QString url(const char* path) const
    {
        return QStringLiteral("ftp://127.0.0.1:") + QString::number(server.port()) + QStringLiteral("/%2F") +
               QLatin1String(path);
    }
    void curl(const QString& args) const
    {
        // -s hides the progress meter, while -S still prints errors.
        const QString command = QStringLiteral("curl -s -S --netrc-file '%1' %2").arg(netrc, args);
        // A failed curl transfer stops the whole process, so it is never reported as a time.
        if (std::system(command.toLocal8Bit().constData()) != 0) std::abort();
    }
};

Setup& setup()
{
    // Created on first call; main's port check triggers it, so writing the 100 MB files is not
    // timed.
    static Setup s;
    return s;
}

void NvFtpDownload(benchmark::State& state)
{
    FtpClient client(setup().login, {});
    const QString target = setup().local.filePath("down.bin");
    for (auto _ : state)
        if (!client.OpenFile("/big.bin", target)) state.SkipWithError(client.lastError().toStdString().c_str());
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void CurlDownload(benchmark::State& state)
{
    const QString target = setup().local.filePath("curl-down.bin");
    for (auto _ : state) setup().curl(QStringLiteral("-o '%1' '%2'").arg(target, setup().url("big.bin")));
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void NvFtpUpload(benchmark::State& state)
{
    FtpClient client(setup().login, {});
    for (auto _ : state)
        if (!client.SaveFile(setup().local.filePath("up.bin"), "/up.bin"))
            state.SkipWithError(client.lastError().toStdString().c_str());
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void CurlUpload(benchmark::State& state)
{
    for (auto _ : state)
        setup().curl(QStringLiteral("-T '%1' '%2'").arg(setup().local.filePath("up.bin"), setup().url("curl-up.bin")));
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

} // namespace

// Real time, because curl's work happens in a child process that the benchmark's processor time
// would not count.
BENCHMARK(NvFtpDownload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CurlDownload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(NvFtpUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CurlUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // A port of zero or less means the server is not listening.
    if (setup().server.port() <= 0) {
        std::fprintf(stderr, "the FTP test server did not start\n");
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    FtpClient::DoLogout();
    const double mb = double(FileBytes) / (1 << 20);
    std::printf("\n%.0f MB over loopback:\n", mb);
    for (const char* name : {"NvFtpDownload", "CurlDownload", "NvFtpUpload", "CurlUpload"})
        std::printf("  %-16s %8.1f MB/s\n", name, reporter.seconds(name) > 0 ? mb / reporter.seconds(name) : 0.0);
    // Time ratios: at most 1.25x the peer's time is at least 0.8x its throughput.
    reporter.printRatio("NvFtpDownload", "CurlDownload", "at most 1.25x (0.8x throughput)");
    reporter.printRatio("NvFtpUpload", "CurlUpload", "at most 1.25x (0.8x throughput)");
    benchmark::Shutdown();
    return 0;
}
