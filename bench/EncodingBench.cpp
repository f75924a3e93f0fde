// The Format menu's conversions on a 100 MB text: the code tables and To/From unicode
// against iconv(3) on the same bytes, tabs to spaces against a plain copy, sorting a
// million lines against GNU sort -f, and a whole-document conversion through the editor.
#include "BenchSupport.h"

#include "editor/CharacterSet.h"
#include "editor/TCustomEditor.h"
#include "encoding/CodeTables.h"
#include "encoding/FileTextCodec.h"
#include "encoding/TextReplacement.h"
#include "encoding/TextTransforms.h"
#include "encoding/UnicodeConversion.h"

#include <QFile>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// 100 MiB, 104,857,600 bytes; the generator stops only at a line end, so the texts run slightly
// past it.
constexpr qint64 FileBytes = 100LL << 20;
// The KOI8 lines average about 51 bytes (one tab, 7.5 words of 6.5 bytes each, the newline), so
// the 100 MiB text has about two million lines and the constructor takes the first million.
constexpr int SortLineCount = 1000000;

// Russian prose in KOI8-R with Latin words mixed in, lines indented by tabs.
QByteArray generateKoi8Text(qint64 bytes)
{
    // A fixed seed gives the same text on every run, so the code tables, iconv and both sorts see
    // identical bytes each time.
    std::mt19937 rng(4242);
    QByteArray text;
    // A line is at most 2 tabs plus 12 words of 9 letters and a separator plus the newline, 123
    // bytes, so the 256 extra bytes keep the last line from growing the buffer.
    text.reserve(bytes + 256);
    while (text.size() < bytes) {
        // Zero to two leading tabs, which TabsToSpaces later widens.
        text.append(int(rng() % 3), '\t');
        // Three to twelve words per line, each of two to nine letters.
        const int words = 3 + int(rng() % 10);
        for (int w = 0; w < words; ++w) {
            const int length = 2 + int(rng() % 8);
            // About one word in four is Latin.
            const bool latin = rng() % 4 == 0;
            for (int k = 0; k < length; ++k)
                text += latin ? char('a' + rng() % 26) : char(0xC0 + rng() % 64);   // KOI8-R letters
            // Words are joined by spaces and the last one takes a period, so every line ends in
            // ".\n".
            text += w + 1 < words ? ' ' : '.';
        }
        text += '\n';
    }
    return text;
}

// The members are initialised in declaration order and each converted text is built from the one
// above it: cp1251 from koi8, utf8 from cp1251. Reordering these fields would read an empty array.
struct Fixture {
    QByteArray koi8 = generateKoi8Text(FileBytes);
    QByteArray cp1251 = RecodeString(koi8, 1, 0);
    QByteArray utf8 = CodePageToUtf8(cp1251, CharacterSet::singleByte("windows-1251"));
    QByteArray sortText;   // a million lines of UTF-8
    QString sortFile;

    Fixture()
    {
        // Each pass copies one line with its newline and steps past it; for "ab.\ncd.\n", end is
        // 3, the copy is "ab.\n", and at becomes 4.
        qsizetype at = 0;
        for (int line = 0; line < SortLineCount; ++line) {
            const qsizetype end = utf8.indexOf('\n', at);
            sortText += utf8.mid(at, end + 1 - at);
            at = end + 1;
        }
        // GnuSortF sorts this file, so it sees the same million lines as SortMillionLines; if the
        // file cannot be opened, nothing is written.
        sortFile = bench::ScratchFolder() + QStringLiteral("/norvel-sort-bench.txt");
        QFile f(sortFile);
        if (f.open(QIODevice::WriteOnly)) f.write(sortText);
    }
    // Runs when the static fixture is destroyed at exit, removing the scratch file.
    ~Fixture() { QFile::remove(sortFile); }
};

Fixture& fixture()
{
    // Built on first use; main calls it before any benchmark runs, so generating 100 MB is never
    // timed.
    static Fixture f;
    return f;
}

void throughput(benchmark::State& state, qint64 bytes)
{
    // Total bytes over all iterations, from which the library reports a rate per second.
    state.SetBytesProcessed(state.iterations() * bytes);
}

// One whole conversion of in through iconv, as a program converting a file does.
QByteArray iconvConvert(const char* to, const char* from, const QByteArray& in)
{
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) {
        std::perror("iconv_open");
        std::exit(1);
    }
    // Four output bytes per input byte covers any single-byte to UTF-8 growth, so a single iconv
    // call converts everything; a 100 MiB input gets a 400 MiB buffer.
    QByteArray out(in.size() * 4, Qt::Uninitialized);
    // The POSIX iconv signature takes a non-const input pointer even though it only reads the
    // input.
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // Any failure ends the process, so a partial conversion is never timed as a result.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
        std::perror("iconv");
        std::exit(1);
    }
    iconv_close(cd);
    // outLeft is the unused tail; dropping it leaves exactly the converted bytes.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

void CodeTable(benchmark::State& state)
{
    const QByteArray& in = fixture().koi8;
    // DoNotOptimize keeps the returned array alive so the conversion cannot be optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(RecodeString(in, 1, 0));
    throughput(state, in.size());
}

void IconvCodeTable(benchmark::State& state)
{
    const QByteArray& in = fixture().koi8;
    for (auto _ : state) benchmark::DoNotOptimize(iconvConvert("CP1251", "KOI8-R", in));
    throughput(state, in.size());
}

void ToUnicode(benchmark::State& state)
{
    const QByteArray& in = fixture().cp1251;
    // The table is looked up once, outside the timed loop.
    const CharacterSet& set = CharacterSet::singleByte("windows-1251");
    for (auto _ : state) benchmark::DoNotOptimize(CodePageToUtf8(in, set));
    throughput(state, in.size());
}

void IconvToUnicode(benchmark::State& state)
{
    const QByteArray& in = fixture().cp1251;
    for (auto _ : state) benchmark::DoNotOptimize(iconvConvert("UTF-8", "CP1251", in));
    throughput(state, in.size());
}

void FromUnicode(benchmark::State& state)
{
    const QByteArray& in = fixture().utf8;
    const CharacterSet& set = CharacterSet::singleByte("windows-1251");
    for (auto _ : state) benchmark::DoNotOptimize(Utf8ToCodePage(in, set));
    throughput(state, in.size());
}

void IconvFromUnicode(benchmark::State& state)
{
    const QByteArray& in = fixture().utf8;
    for (auto _ : state) benchmark::DoNotOptimize(iconvConvert("CP1251", "UTF-8", in));
    throughput(state, in.size());
}

void TabsToSpacesBench(benchmark::State& state)
{
    const QByteArray& in = fixture().utf8;
    // Tab width 4: a line with two leading tabs gets eight spaces.
    for (auto _ : state) benchmark::DoNotOptimize(TabsToSpaces(in, 4));
    throughput(state, in.size());
}

// The reference for TabsToSpaces: allocation plus one copy of the same bytes.
void PlainCopy(benchmark::State& state)
{
    const QByteArray& in = fixture().utf8;
    for (auto _ : state) {
        // Uninitialized skips zero-filling, so only the copy is measured.
        QByteArray copy(in.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), in.constData(), size_t(in.size()));
        benchmark::DoNotOptimize(copy);
    }
    throughput(state, in.size());
}

void DetectUtf8(benchmark::State& state)
{
    const QByteArray& in = fixture().utf8;
    // The bytes are UTF-8 while the encoding passed is windows-1252.
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFile(in, DocumentEncoding::named("windows-1252")));
    throughput(state, in.size());
}

void SortMillionLines(benchmark::State& state)
{
    const QByteArray& in = fixture().sortText;
    for (auto _ : state) benchmark::DoNotOptimize(SortLines(in, CharacterSet::utf8()));
    throughput(state, in.size());
}

void GnuSortF(benchmark::State& state)
{
    // LC_ALL=C makes sort compare bytes, and -f folds case; the output goes to /dev/null, and the
    // path is single-quoted for the shell.
    const QByteArray command = "LC_ALL=C sort -f '" + fixture().sortFile.toLocal8Bit() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("sort failed");
            break;
        }
    throughput(state, fixture().sortText.size());
}

// To unicode of the whole document as the command runs it: the conversion and one undo
// step replacing every line of a 100 MB editor.
void DocumentToUnicode(benchmark::State& state)
{
    const CharacterSet& set = CharacterSet::singleByte("windows-1251");
    TCustomEditor editor;
    editor.SetCharacterSet(set);
    for (auto _ : state) {
        // Reloading the original bytes is not timed; each run needs them again because the
        // previous run replaced the text.
        state.PauseTiming();
        editor.Lines().LoadFromBytes(fixture().cp1251, QStringLiteral("bench"));
        state.ResumeTiming();
        // The timed part is reading the editor's text, converting it, and replacing it in one
        // step.
        ReplaceAllText(editor, CodePageToUtf8(editor.Text(), set));
    }
    throughput(state, fixture().cp1251.size());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the texts and the sort file before any timing starts.
    fixture();
    // Each benchmark is reported in milliseconds and run for at least one second.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"CodeTable", CodeTable}, {"IconvCodeTable", IconvCodeTable}, {"ToUnicode", ToUnicode},
             {"IconvToUnicode", IconvToUnicode}, {"FromUnicode", FromUnicode}, {"IconvFromUnicode", IconvFromUnicode},
             {"TabsToSpaces", TabsToSpacesBench}, {"PlainCopy", PlainCopy}, {"DetectUtf8", DetectUtf8},
             {"SortMillionLines", SortMillionLines}, {"GnuSortF", GnuSortF}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(1);
    // A fixed two runs, since each reloads and replaces a 100 MB document.
    benchmark::RegisterBenchmark("DocumentToUnicode", DocumentToUnicode)->Unit(benchmark::kMillisecond)->Iterations(2);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nThroughput in MB/s of the input\n");
    const Fixture& f = fixture();
    for (auto [name, bytes] : std::initializer_list<std::pair<const char*, qint64>>{
             {"CodeTable", f.koi8.size()}, {"IconvCodeTable", f.koi8.size()}, {"ToUnicode", f.cp1251.size()},
             {"IconvToUnicode", f.cp1251.size()}, {"FromUnicode", f.utf8.size()}, {"IconvFromUnicode", f.utf8.size()},
             {"TabsToSpaces", f.utf8.size()}, {"PlainCopy", f.utf8.size()}, {"DetectUtf8", f.utf8.size()},
             {"SortMillionLines", f.sortText.size()}, {"GnuSortF", f.sortText.size()},
             {"DocumentToUnicode", f.cp1251.size()}}) {
        // A benchmark that did not run gives zero seconds and is printed as 0; 100 MiB in 0.5 s
        // prints 200.
        const double s = reporter.seconds(name);
        std::printf("%-20s %9.0f\n", name, s > 0 ? double(bytes) / (1 << 20) / s : 0.0);
    }
    std::printf("\nTime ratios (below 1 is faster than the peer)\n");
    // The first name's time over the second's, labelled with the goal text.
    reporter.printRatio("CodeTable", "IconvCodeTable", "at most 1x");
    reporter.printRatio("ToUnicode", "IconvToUnicode", "at most 1x");
    reporter.printRatio("FromUnicode", "IconvFromUnicode", "at most 1x");
    reporter.printRatio("TabsToSpaces", "PlainCopy", "for reference");
    reporter.printRatio("SortMillionLines", "GnuSortF", "at most 1.5x");
    benchmark::Shutdown();
    return 0;
}
