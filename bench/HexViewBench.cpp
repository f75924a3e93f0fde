// The hex view on a 4 GB sparse disk image: opening it and painting its first screen,
// jumping to its last screen, and the memory it takes, against reading the same
// screen's bytes with a plain pread in the same run.
#include "BenchSupport.h"

#include "hexview/HexView.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// 4 GiB, 4,294,967,296 bytes, which needs a 64-bit constant.
constexpr qint64 ImageBytes = 4LL << 30;
// Every run paints the same area, so the first and last screens cost the same to draw.
const QSize WindowSize(1000, 800);

// Resident memory of the process in kB.
long residentKb()
{
    // On Linux the status file has a line such as "VmRSS:   12345 kB"; the text after the
    // six-character label is trimmed and split, giving 12345. The result is -1 if the file cannot
    // be read or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Fixture {
    QString path = bench::ScratchFolder() + QStringLiteral("/norvel-bench-disk.img");
    std::unique_ptr<HexView> view;
    QImage canvas{WindowSize, QImage::Format_RGB32};

    Fixture()
    {
        // Sparse: a few sectors of data at the start, the middle and the end.
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        // ftruncate extends the file without writing it, so only the sectors written below take
        // space on disk.
        if (fd < 0 || ::ftruncate(fd, ImageBytes) != 0)
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        // Exactly one 4096-byte sector, written at offsets 0, 2 GiB and 4 GiB - 4096.
        const QByteArray sector = bench::GenerateSourceText(4096).left(4096);
        for (qint64 at : {0LL, ImageBytes / 2, ImageBytes - 4096})
            if (::pwrite(fd, sector.constData(), size_t(sector.size()), off_t(at)) != sector.size())
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ::close(fd);
        view = std::make_unique<HexView>();
        view->resize(WindowSize);
        // Shown so that its viewport has a size and can be rendered.
        view->show();
    }
    ~Fixture()
    {
        // The view goes first, before the file it has open is removed.
        view.reset();
        QFile::remove(path);
    }
    // Renders the viewport into an off-screen image of the window's size.
    void paint() { view->viewport()->render(&canvas); }
};

// Created in main after QApplication exists and reset before main returns, so the widget never
// outlives the application.
std::unique_ptr<Fixture> fixtureInstance;
Fixture& fixture() { return *fixtureInstance; }

void OpenFirstScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // The file is reopened on every run, so opening is part of the time.
        f.view->openFile(f.path);
        f.paint();
    }
}

void OpenLastScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.view->openFile(f.path);
        // The last byte of the image, so the screen shown is the final one.
        f.view->goToOffset(ImageBytes - 1);
        f.paint();
    }
}

// The bytes one screen shows, read with pread on a freshly opened file.
void peerScreen(benchmark::State& state, qint64 offset)
{
    const QByteArray name = QFile::encodeName(fixture().path);
    // Sixteen bytes for each 16 pixels of height plus one row: 16 * (800/16 + 1) = 816 bytes.
    const qint64 bytes = 16 * (WindowSize.height() / 16 + 1);
    QByteArray buffer(bytes, 0);
    for (auto _ : state) {
        // A fresh open on every run, matching the view's reopening.
        const int fd = ::open(name.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), size_t(bytes), off_t(offset)));
        ::close(fd);
    }
}

void PeerOpenFirstScreen(benchmark::State& state) { peerScreen(state, 0); }
// The 816 bytes that end at the image's last byte.
void PeerOpenLastScreen(benchmark::State& state) { peerScreen(state, ImageBytes - 16 * (WindowSize.height() / 16 + 1)); }

} // namespace

BENCHMARK(OpenFirstScreen)->Unit(benchmark::kMillisecond);
// Reported in microseconds, since a single pread is far quicker than opening and painting.
BENCHMARK(PeerOpenFirstScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenLastScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerOpenLastScreen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixtureInstance = std::make_unique<Fixture>();
    // Measured after the fixture exists, so the difference covers only what the runs added.
    const long before = residentKb();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = residentKb();

    std::printf("\nimage: %lld GB sparse; window %dx%d\n", ImageBytes >> 30, WindowSize.width(), WindowSize.height());
    for (const char* name : {"OpenFirstScreen", "OpenLastScreen"})
        std::printf("%-40s %8.2f ms   (goal: under 50 ms)\n", name, reporter.seconds(name) * 1000);
    std::printf("%-40s %8.1f MB   (goal: under 64 MB)\n", "resident memory after the runs", double(after) / 1024);
    std::printf("%-40s %8.1f MB\n", "of which the runs added", double(after - before) / 1024);
    std::printf("\nTime ratios against reading the screen's bytes with pread:\n");
    for (const char* name : {"OpenFirstScreen", "OpenLastScreen"})
        reporter.printRatio(name, std::string("Peer") + name, "the screen's painting dominates");
    fixtureInstance.reset();
    benchmark::Shutdown();
    return 0;
}
