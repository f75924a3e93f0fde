// A full highlighting rescan of a 100 MB C++-like document with the C/C++ highlighter,
// against QScintilla's C++ lexer on the same text when the benchmark is linked with it;
// then every member of the family on a text made of its own test sample, each against
// the C/C++ member on that same text.
#include "BenchSupport.h"

#include "editor/TEditorStringList.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/HighlighterScan.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The peer needs QtWidgets and QScintilla, which norvel_core does not bring; it is
// measured when the benchmark target links Qt6::Widgets and qscintilla2_qt6.
#if __has_include(<QAbstractScrollArea>) && __has_include(<Qsci/qsciscintilla.h>)
#define NORVEL_BENCH_QSCINTILLA 1
#include <QApplication>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#endif

namespace {

constexpr qint64 FileBytes = 100LL << 20;
// The lexing speed of QScintilla's C++ lexer on this text as measured when this goal was
// set, for builds that do not link the peer.
constexpr double RecordedPeerMBps = 28.0;

struct Fixture {
    QByteArray text;
    int lines = 0;
    TEditorStringList buffer;

    Fixture()
    {
        text = bench::GenerateSourceText(FileBytes, &lines);
        buffer.SetText(text);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void bytesPerIteration(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * fixture().text.size());
}

// Every stored state is recomputed, as when a highlighter is assigned or its colours change.
void CppFullRescan(benchmark::State& state)
{
    TCppHighlighter highlighter;
    TEditorStringList& lines = fixture().buffer;
    for (auto _ : state) {
        lines.BeginUpdate();
        RescanAllRanges(lines, highlighter);
        lines.EndUpdate();
    }
    benchmark::DoNotOptimize(lines.LineRange(lines.Count() - 1));
    bytesPerIteration(state);
}

// The floor: reading every byte of every line once, with no highlighting at all.
void LineWalk(benchmark::State& state)
{
    const TEditorStringList& lines = fixture().buffer;
    for (auto _ : state) {
        quint64 sum = 0;
        for (int i = 0, n = lines.Count(); i < n; ++i)
            for (char c : lines.LineView(i)) sum += uchar(c);
        benchmark::DoNotOptimize(sum);
    }
    bytesPerIteration(state);
}

// ---- the family -------------------------------------------------------------------------

constexpr qint64 MemberTextBytes = 4LL << 20;

// A member's sample from the tests, repeated to 4 MB: the constructs the member knows,
// in the proportions its reviewed sample has them. A sample ends with constructs left
// open (a comment, a string); they would swallow the copies after them, so each copy
// stops after the last line that ends in the member's cleared state.
struct MemberText {
    TEditorStringList buffer;

    explicit MemberText(const HighlighterRegistry::Member& member)
    {
        QFile file(QStringLiteral(NORVEL_HIGHLIGHT_SAMPLES "/%1.sample").arg(QLatin1String(member.className)));
        const QByteArray whole = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QList<QByteArray> lines = whole.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        const std::unique_ptr<TCustomHighlighter> highlighter = member.create();
        highlighter->ClearScanState();
        const TScanState cleared = highlighter->ScanState();
        qsizetype keep = lines.size();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            highlighter->BeginLine(lines[i], int(i));
            highlighter->SkipToLineEnd();
            if (highlighter->ScanState() == cleared) keep = i + 1;
            highlighter->RestoreScanState(highlighter->ScanState());
        }
        const QByteArray sample = lines.mid(0, keep).join('\n') + '\n';
        QByteArray text;
        text.reserve(MemberTextBytes + sample.size());
        while (text.size() < MemberTextBytes) text += sample;
        text.truncate(MemberTextBytes);
        buffer.SetText(text);
    }
};

void rescanMember(benchmark::State& state, TCustomHighlighter& highlighter, MemberText& text)
{
    TEditorStringList& lines = text.buffer;
    for (auto _ : state) {
        lines.BeginUpdate();
        RescanAllRanges(lines, highlighter);
        lines.EndUpdate();
    }
    benchmark::DoNotOptimize(lines.LineRange(lines.Count() - 1));
    state.SetBytesProcessed(state.iterations() * MemberTextBytes);
}

// Registers, for every member, its scan of its own text and the C/C++ member's scan of
// the same text (the peer every member's speed is given against). Each builds the text
// when it runs, so that only one is held at a time.
void registerFamily()
{
    for (const HighlighterRegistry::Member& member : HighlighterRegistry::members()) {
        const std::string name = member.className;
        benchmark::RegisterBenchmark(("Member/" + name).c_str(), [member](benchmark::State& state) {
            MemberText text(member);
            const std::unique_ptr<TCustomHighlighter> highlighter = member.create();
            rescanMember(state, *highlighter, text);
        })->Unit(benchmark::kMillisecond)->MinTime(0.3);
        benchmark::RegisterBenchmark(("CppOn/" + name).c_str(), [member](benchmark::State& state) {
            MemberText text(member);
            TCppHighlighter cpp;
            rescanMember(state, cpp, text);
        })->Unit(benchmark::kMillisecond)->MinTime(0.3);
    }
}

#ifdef NORVEL_BENCH_QSCINTILLA
void QScintillaCppLexer(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_highlight";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    QsciScintilla editor;
    QsciLexerCPP lexer;
    editor.setLexer(&lexer);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(fixture().text.size()),
                         fixture().text.constData());
    for (auto _ : state) {
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
        state.ResumeTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }
    if (editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) != fixture().text.size())
        state.SkipWithError("the peer did not style the whole text");
    bytesPerIteration(state);
}
BENCHMARK(QScintillaCppLexer)->Unit(benchmark::kMillisecond)->MinTime(2);
#endif

BENCHMARK(CppFullRescan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LineWalk)->Unit(benchmark::kMillisecond)->MinTime(2);

double megabytesPerSecond(double seconds)
{
    return seconds > 0 ? double(FileBytes) / (1 << 20) / seconds : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerFamily();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = megabytesPerSecond(reporter.seconds("CppFullRescan"));
    // The 100 MB text is built only when a benchmark that reads it runs.
    if (ours > 0)
        std::printf("\n%d lines, %.0f MB\n", fixture().lines, double(FileBytes) / (1 << 20));
    std::printf("%-40s %8.1f MB/s\n", "CppFullRescan", ours);
    std::printf("%-40s %8.1f MB/s\n", "LineWalk (reading every byte once)",
                megabytesPerSecond(reporter.seconds("LineWalk")));
#ifdef NORVEL_BENCH_QSCINTILLA
    const double peer = megabytesPerSecond(reporter.seconds("QScintillaCppLexer"));
    std::printf("%-40s %8.1f MB/s\n", "QScintillaCppLexer", peer);
    std::printf("%-40s %6.2fx faster  (goal: at least 3x)\n", "CppFullRescan vs QScintillaCppLexer",
                peer > 0 ? ours / peer : 0.0);
#else
    std::printf("%-40s %6.2fx faster  (goal: at least 3x; against the recorded %.0f MB/s, the peer is "
                "not linked into this build)\n",
                "CppFullRescan vs QScintilla C++ lexer", ours / RecordedPeerMBps, RecordedPeerMBps);
#endif
    std::printf("\nEvery member on its own sample (repeated to %.0f MB), against C/C++ on the same text\n"
                "(processor time):\n",
                double(MemberTextBytes) / (1 << 20));
    const double mb = double(MemberTextBytes) / (1 << 20);
    for (const HighlighterRegistry::Member& member : HighlighterRegistry::members()) {
        const double seconds = reporter.cpuSeconds(std::string("Member/") + member.className);
        const double peer = reporter.cpuSeconds(std::string("CppOn/") + member.className);
        if (seconds <= 0)
            continue;
        const bool goal = std::string(member.className) == "TJScriptHighlighter"
                       || std::string(member.className) == "TJavaHighlighter";
        std::printf("%-32s %8.1f MB/s  %5.2fx C/C++ (%6.1f MB/s)%s\n", member.className, mb / seconds,
                    peer > 0 ? peer / seconds : 0.0, peer > 0 ? mb / peer : 0.0,
                    goal ? "  (goal: at least 150 MB/s, 0.6x)" : "");
    }
    benchmark::Shutdown();
    return 0;
}
