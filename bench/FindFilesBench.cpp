// Find in files over a source tree (warm cache) against ripgrep and GNU grep run on the
// same tree with the same options, and the longest stall of the results window's event
// loop while results stream in.
#include "BenchSupport.h"

#include "search/TFindFile.h"
#include "search/dialogs/TFindFilesForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Case {
    const char* name;
    const char* pattern;
    bool regex;
};
const Case Cases[] = {
    {"Literal", "PTHREAD_MUTEX_INITIALIZER", false},
    {"Regex", "[A-Z]+_RESUME", true},
};

// /usr/include when it is a sizeable tree (or $NORVEL_FIND_TREE), else one the benchmark
// makes: about 160 MB in 10,000 files, with the cases' words here and there.
QString tree()
{
    static const QString path = [] {
        const QByteArray given = qgetenv("NORVEL_FIND_TREE");
        if (!given.isEmpty())
            return QString::fromLocal8Bit(given);
        int files = 0;
        for (QDirIterator it(QStringLiteral("/usr/include"), QDir::Files, QDirIterator::Subdirectories); it.hasNext() && files < 5000; it.next())
            ++files;
        if (files >= 5000)
            return QStringLiteral("/usr/include");
        const QString root = bench::ScratchFolder() + QStringLiteral("/norvel-find-tree");
        if (!QFileInfo::exists(root + QStringLiteral("/done"))) {
            std::printf("Making a tree of 10,000 files in %s\n", qPrintable(root));
            const QByteArray text = bench::GenerateSourceText(160LL << 20);
            const qint64 each = text.size() / 10000;
            for (int f = 0; f < 10000; ++f) {
                const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(f / 1000).arg(f / 100 % 10);
                QDir().mkpath(folder);
                QByteArray content = text.mid(f * each, each);
                if (f % 1000 == 7)
                    content += "\n#define LOCK PTHREAD_MUTEX_INITIALIZER\n";
                if (f % 500 == 3)
                    content += "\n  PM_RESUME = 4,\n";
                QFile out(QStringLiteral("%1/f%2.h").arg(folder).arg(f));
                if (out.open(QIODevice::WriteOnly))
                    out.write(content);
            }
            QFile(root + QStringLiteral("/done")).open(QIODevice::WriteOnly);
        }
        return root;
    }();
    return path;
}

// Runs a program with its output thrown away; its exit code.
int run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have(const char* program)
{
    return run({"sh", "-c", std::string("command -v ") + program}) == 0;
}

// The search as the window runs it: on its worker, results through the event loop.
void RunOurs(benchmark::State& state, const Case* c)
{
    qint64 files = 0, lines = 0;
    for (auto _ : state) {
        TFindFile find;
        find.Threaded = true;
        find.Criteria.Files.Location = tree();
        find.Criteria.Content.Phrase = QString::fromLatin1(c->pattern);
        find.Criteria.Content.IgnoreCase = false;
        find.Criteria.Content.RegularExpression = c->regex;
        files = lines = 0;
        bool done = false;
        find.OnFileMatch = [&](const TFoundFile& f) {
            ++files;
            lines += f.MatchingLines;
        };
        find.OnSearchFinish = [&] { done = true; };
        find.Execute();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["files"] = double(files);
    state.counters["lines"] = double(lines);
}

void RunTool(benchmark::State& state, std::vector<std::string> args)
{
    for (auto _ : state)
        if (run(args) < 0)
            state.SkipWithError("cannot run the program");
}

std::vector<std::string> ripgrep(const Case& c)
{
    // Every file, hidden ones too, no ignore files, no configuration; line numbers.
    std::vector<std::string> a = {"rg", "-n", "--no-heading", "-uu", "--no-config"};
    if (!c.regex)
        a.push_back("-F");
    a.push_back(c.pattern);
    a.push_back(tree().toStdString());
    return a;
}

std::vector<std::string> grep(const Case& c)
{
    // Recursive, line numbers, binary files skipped.
    return {"grep", "-rnI", c.regex ? "-E" : "-F", c.pattern, tree().toStdString()};
}

// Dialogs that say nothing: the window needs some.
class SilentDialogs : public UserDialogs {
public:
    void error(QWidget*, const QString& message) override { std::printf("error: %s\n", qPrintable(message)); }
};

double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest time the window's event loop was kept from running while a search with
// many results streamed in: a zero timer runs whenever the loop is free. Measured as wall
// time, and as the processor time the user-interface thread spent between two runs (its
// own work, without the time other processes took the processor away on a busy machine).
void measureStall()
{
    SilentDialogs dialogs;
    TFindFilesForm form(nullptr, dialogs, {});
    form.show();
    form.locationField()->setText(tree());
    form.phraseField()->setText(QStringLiteral("int"));
    form.ignoreCaseBox()->setChecked(false);
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    double lastCpu = 0, longestCpu = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadMilliseconds();
        longest = std::max(longest, now - last);
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    });
    clock.start();
    lastCpu = threadMilliseconds();
    tick.start();
    form.find();
    while (form.search().Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("\nResults window: %d file(s) shown in %.2f s; longest event-loop stall %.1f ms of processor time"
                " (goal: at most 16 ms), %.1f ms of wall time\n",
                form.results()->fileCount(), seconds, longestCpu, double(longest) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Tree: %s\n", qPrintable(tree()));
    const bool rg = have("rg"), gnuGrep = have("grep");
    for (const Case& c : Cases) {
        const std::string suffix = std::string("/") + c.name;
        auto add = [](const std::string& name, auto fn) {
            // Real time: the tools run in processes of their own; the first run warms the cache.
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
        };
        add("Norvel" + suffix, [&c](benchmark::State& s) { RunOurs(s, &c); });
        if (rg)
            add("Ripgrep" + suffix, [&c](benchmark::State& s) { RunTool(s, ripgrep(c)); });
        if (gnuGrep)
            add("GrepR" + suffix, [&c](benchmark::State& s) { RunTool(s, grep(c)); });
    }
    // The cache warmed before anything is timed.
    for (const Case& c : Cases)
        run(grep(c));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nTime ratios (below 1 is faster than the peer)\n");
    for (const Case& c : Cases) {
        const std::string ours = std::string("Norvel/") + c.name;
        reporter.printRatio(ours, std::string("Ripgrep/") + c.name, "at most 1.5x");
        reporter.printRatio(ours, std::string("GrepR/") + c.name, "below 1x");
    }
    measureStall();
    benchmark::Shutdown();
    return 0;
}
