// The file tree reading a folder of 100,000 files: the time until every row is in the
// view, and the longest the event loop waited meanwhile, against listing the same
// folder with readdir in the same run.
#include "BenchSupport.h"

#include "core/FolderWalker.h"
#include "sidepanel/FileTreeModel.h"
#include "sidepanel/TFileTree.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int FileCount = 100000;

QString folder()
{
    return bench::ScratchFolder() + QStringLiteral("/norvel-bench-tree");
}

// Names in no particular order, as a real folder's would be.
void makeFolder()
{
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    for (int i = 0; i < FileCount; ++i) {
        const QByteArray name = QFile::encodeName(folder() + QStringLiteral("/file%1.txt").arg(i * 7919 % FileCount));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
}

double longestStallMs = 0;
double longestBusyMs = 0;

// CPU time of the calling thread: on a shared machine the wall clock between two ticks
// also counts the time other processes held the cores.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void TreeLoad(benchmark::State& state)
{
    TFileTree tree;
    tree.resize(300, 800);
    tree.show();
    double worst = 0, worstBusy = 0;
    for (auto _ : state) {
        tree.Refresh({{QStringLiteral("Bench"), folder()}});
        const QModelIndex place = tree.fileModel().index(0, 0, tree.fileModel().rootItem());
        // A timer that should fire every millisecond measures how long the loop is held.
        QElapsedTimer gap;
        gap.start();
        double longest = 0, longestBusy = 0, cpu = threadCpuMs();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
            const double now = threadCpuMs();
            longestBusy = std::max(longestBusy, now - cpu);
            cpu = now;
        });
        tick.start();
        tree.expand(place);
        const QDeadlineTimer deadline(60000);
        while ((tree.fileModel().canFetchMore(place) || tree.fileModel().isLoading(place)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();   // the view's layout and paint of the rows
        tick.stop();
        longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
        if (tree.fileModel().rowCount(place) != FileCount)
            state.SkipWithError("not every row arrived");
        worst = std::max(worst, longest);
        worstBusy = std::max(worstBusy, std::max(longestBusy, threadCpuMs() - cpu));
    }
    longestStallMs = worst;
    longestBusyMs = worstBusy;
    state.counters["longest_stall_ms"] = worst;
    state.counters["longest_busy_ms"] = worstBusy;
}

void PeerTreeLoad(benchmark::State& state)
{
    std::vector<FolderEntry> entries;
    for (auto _ : state) {
        ListFolder(folder(), entries);
        benchmark::DoNotOptimize(entries.data());
    }
}

} // namespace

BENCHMARK(TreeLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PeerTreeLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeFolder();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfolder: %d files\n", FileCount);
    std::printf("%-40s %8.2f ms   (goal: under 50 ms)\n", "longest event-loop stall (wall clock)", longestStallMs);
    std::printf("%-40s %8.2f ms   (the same, in the thread's own CPU time)\n", "longest event-loop stall (busy)",
                longestBusyMs);
    std::printf("%-40s %8.1f ms\n", "every row in the view", reporter.seconds("TreeLoad") * 1000);
    std::printf("\nTime ratio against listing the folder with readdir:\n");
    reporter.printRatio("TreeLoad", "PeerTreeLoad", "the rows' hand-over dominates");
    QDir(folder()).removeRecursively();
    benchmark::Shutdown();
    return 0;
}
