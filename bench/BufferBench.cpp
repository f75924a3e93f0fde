// Loading and saving a 100 MB, 3-million-line document against raw file I/O, the
// storage cost per line, and inserting and deleting lines in the middle.
#include "BenchSupport.h"

#include "editor/TEditorStringList.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace {

// 100 << 20 is 104,857,600 bytes. Every file benchmark reports this constant as its bytes
// processed, though the generated text ends at the first line break past it, so it runs a little
// longer.
constexpr qint64 FileBytes = 100LL << 20;

// Holds the generated text in memory for the raw writes and writes it once to the source file that
// the reads and loads use. The destructor deletes the source file and the target file.
struct Fixture {
    QString source;
    QString target;
    QByteArray text;
    int lines = 0;

    Fixture()
    {
        text = bench::GenerateSourceText(FileBytes, &lines);
        source = bench::ScratchFolder() + "/norvel-bench-source.txt";
        target = bench::ScratchFolder() + "/norvel-bench-target.txt";
        QFile f(source);
        // A failed write is only reported; the benchmarks still run against whatever was written.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
    }
    ~Fixture()
    {
        QFile::remove(source);
        QFile::remove(target);
    }
};

Fixture& fixture()
{
    // Built on the first call, which main makes before running anything, so generating and writing
    // the file is never timed. It is destroyed at exit, which removes the scratch files.
    static Fixture f;
    return f;
}

void rawRead(benchmark::State& state, bool hugePages)
{
    const QByteArray path = fixture().source.toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        const off_t size = ::lseek(fd, 0, SEEK_END);
        ::lseek(fd, 0, SEEK_SET);
        QByteArray data(size, Qt::Uninitialized);
        if (hugePages) {
            // 2 << 20 is the 2 MiB huge-page size. The advice covers only the whole 2 MiB pages
            // inside the buffer: the start is rounded up to a boundary and the end is rounded
            // down.
            const uintptr_t huge = 2 << 20;
            const uintptr_t begin = (reinterpret_cast<uintptr_t>(data.data()) + huge - 1) & ~(huge - 1);
            const uintptr_t end = (reinterpret_cast<uintptr_t>(data.data()) + size) & ~(huge - 1);
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        }
        qint64 got = 0;
        // read may return fewer bytes than asked for, so it loops until the whole size has
        // arrived. It stops early on end of file (0) or on an error (negative).
        while (got < size) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(size - got));
            if (n <= 0) break;
            got += n;
        }
        ::close(fd);
        // Keeps the compiler from dropping the read buffer as unused.
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void RawRead(benchmark::State& state) { rawRead(state, false); }
// The same with the huge-page advice the buffer gives its own large allocations.
void RawReadHugePages(benchmark::State& state) { rawRead(state, true); }

void Load(benchmark::State& state)
{
    for (auto _ : state) {
        // The list is built and destroyed inside each iteration, so freeing a loaded document is
        // timed along with loading it.
        TEditorStringList list;
        list.LoadFromFile(fixture().source);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

// The raw floor for saving: one write of the bytes to a new file, flushed to disk and
// renamed over the target, as a safe save must.
void RawWriteSynced(benchmark::State& state)
{
    const QByteArray tmp = (fixture().target + ".raw").toLocal8Bit();
    const QByteArray path = fixture().target.toLocal8Bit();
    const QByteArray& text = fixture().text;
    for (auto _ : state) {
        // Write to a temporary file, fsync it, then rename it over the target. The old file is
        // replaced only after the new bytes are on disk.
        const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        qint64 done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.constData(), path.constData());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

// Without the flush to disk: what an unsafe in-place save would cost.
void RawWriteUnsynced(benchmark::State& state)
{
    const QByteArray path = fixture().target.toLocal8Bit();
    const QByteArray& text = fixture().text;
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        qint64 done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

TEditorStringList& loaded()
{
    // Shared by Save and the edit benchmarks and loaded only once. Edits from one benchmark are
    // still there in the next. LF line breaks make the saved bytes match the generated text, so
    // Save writes the same amount as the raw writes.
    static TEditorStringList list;
    if (list.Count() == 0) {
        list.LoadFromFile(fixture().source);
        list.SetLineBreak(LineBreakStyle::Lf);
    }
    return list;
}

void Save(benchmark::State& state)
{
    TEditorStringList& list = loaded();
    for (auto _ : state)
        list.SaveToFile(fixture().target);
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void InsertDeleteMiddle(benchmark::State& state)
{
    TEditorStringList& list = loaded();
    // Computed once. Each iteration inserts and then deletes at the same index, so the line count
    // returns to where it started.
    const int middle = list.Count() / 2;
    for (auto _ : state) {
        list.Insert(middle, "    int inserted = 42;");
        list.Delete(middle);
    }
}

void InsertDeleteAlternatingEnds(benchmark::State& state)
{
    // The worst case for a gap: every edit is far from the previous one.
    TEditorStringList& list = loaded();
    // With 3,000,000 lines the edits land at 750,000 and 2,250,000, so each one is 1.5 million
    // lines from the one before.
    const int quarter = list.Count() / 4;
    for (auto _ : state) {
        list.Insert(quarter, "x");
        list.Delete(quarter);
        list.Insert(3 * quarter, "y");
        list.Delete(3 * quarter);
    }
}

void TypeIntoMiddleLine(benchmark::State& state)
{
    TEditorStringList& list = loaded();
    // The line grows by one character per iteration. When it passes 200 characters it is cut back
    // to 20, so Put always gets a line of at most 200 characters, however many iterations run.
    const int middle = list.Count() / 2 + 1;
    QByteArray line = list.Get(middle);
    for (auto _ : state) {
        line += 'x';
        if (line.size() > 200) line.truncate(20);
        list.Put(middle, line);
    }
}

void MemoryPerLine()
{
    // Gives freed heap back first. uordblks counts the bytes in allocated heap chunks and hblkhd
    // the bytes in mmapped blocks, so their sum covers large buffers too.
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    qint64 textBytes = 0;
    int lines = 0;
    {
        TEditorStringList list;
        list.LoadFromFile(fixture().source);
        lines = list.Count();
        // The text bytes of every line, summed through LineView, are subtracted from the heap
        // growth to leave the bookkeeping cost.
        for (int i = 0; i < lines; ++i) textBytes += list.LineView(i).size();
        // Measured inside the scope, while the list is still alive.
        const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        // For example, a 150 MiB growth with 100 MiB of text over 3,000,000 lines gives 52,428,800
        // / 3,000,000 ≈ 17.5 bytes per line.
        const double perLine = (double(after - before) - double(textBytes)) / lines;
        std::printf("%-40s %6.1f bytes per line beyond the text (goal: at most 32; %d lines)\n",
                    "memory", perLine, lines);
    }
}

} // namespace

// MinTime(2) repeats each of these for at least two seconds in total, which evens out file-cache
// and disk noise.
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RawReadHugePages)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RawWriteSynced)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RawWriteUnsynced)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(InsertDeleteMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertDeleteAlternatingEnds)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeIntoMiddleLine)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%d lines, %.0f MB\n", fixture().lines, double(FileBytes) / (1 << 20));
    // The names must match the registered function names, because the reporter keys its timings by
    // those names. A missing name prints a ratio of 0.
    reporter.printRatio("Load", "RawRead", "at most 2x");
    reporter.printRatio("Load", "RawReadHugePages", "at most 2x");
    reporter.printRatio("Save", "RawWriteSynced", "at most 2x");
    reporter.printRatio("Save", "RawWriteUnsynced", "for reference: no flush to disk");
    MemoryPerLine();
    benchmark::Shutdown();
    return 0;
}
