// A gigabyte file of 30 million lines opened in the editor widget with highlighting and
// word wrap on, read in slices as a document window reads it, against the peer component
// with the same file in the same run: time to the first painted screen, the longest stall
// of the event loop while the rest is read, processor time for open + an edit at the end
// + save against a raw read and write of the same bytes, resident memory beyond the text
// per line, the longest stall of the event loop while the rest is highlighted, keystroke
// latency at the end of the file meanwhile, and line breaks near the top once everything
// is wrapped. The peer runs without word wrap, which takes it minutes on such a file.
// NORVEL_BIGFILE_MB sets a smaller file for a quick run.
#include "BenchSupport.h"

#include "documents/TLoadingBar.h"
#include "editor/EditorCommands.h"
#include "encoding/EncodedDocument.h"
#include "editor/view/TEditor.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexercpp.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

qint64 targetBytes()
{
    const int mb = qEnvironmentVariableIntValue("NORVEL_BIGFILE_MB");
    return qint64(mb > 0 ? mb : 1024) << 20;
}

const QString& filePath()
{
    static const QString path = bench::ScratchFolder() + QStringLiteral("/norvel-bigfile-bench.c");
    return path;
}
const QString savedPath() { return filePath() + QStringLiteral(".saved"); }

qint64 fileLines = 0;

// Source-like lines of 36 bytes on average (30 million to a gigabyte), written once.
void writeFile()
{
    static const char* const words[] = {"int", "value", "count", "=", "+", "42", "if", "(", ")", "{", "}", ";",
                                        "return", "buffer", "\"text\"", "// note", "x", "/* c */", "line", "3.14"};
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(filePath()));
    quint64 seed = 88172645463325252ULL;
    auto next = [&seed] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    QByteArray chunk;
    qint64 written = 0;
    while (written < targetBytes()) {
        chunk.clear();
        for (int k = 0; k < 100000; ++k) {
            const quint64 r = next();
            chunk.append(int(r % 3) * 4, ' ');
            const int n = 4 + int((r >> 8) % 7);
            for (int w = 0; w < n; ++w) {
                chunk += words[(r >> (12 + 4 * w)) % (sizeof(words) / sizeof(words[0]))];
                chunk += ' ';
            }
            chunk += '\n';
            ++fileLines;
        }
        file.write(chunk);
        written += chunk.size();
    }
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Runs the event loop until done() or the time runs out; returns the longest gap
// between two ticks of a 1 ms timer, in milliseconds.
template <typename Done>
double longestStall(Done done, int seconds)
{
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    double longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, since.nsecsElapsed() / 1e6);
        since.restart();
    });
    tick.start(1);
    while (!done() && !clock.hasExpired(seconds * 1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return longest;
}

struct Figures {
    double firstPaintMs = 0;
    double openEditSaveCpu = 0;
    double bytesPerLine = 0;
    double longestStallMs = 0;
    double keystrokeMs = 0;         // the worst of 50
    double medianKeystrokeMs = 0;
    // Line breaks and joins near the top once every line is wrapped and highlighted: the
    // first, and the median of 10.
    double firstLineBreakNearTopMs = 0, lineBreakNearTopMs = 0;
    double jumpToEndMs = 0;   // the caret to the last line at once after the load
    double keystrokeWhileLoadingMs = 0;   // the first keystroke right after the first paint
    double gapRestMs = 0, gapStallMs = 0;   // the idle time before them, and its longest stall
    double scanSeconds = 0;
    bool scanFinished = false;
    double loadMs = 0, highlightMs = 0, paintMs = 0;
    double loadStallMs = 0, wholeLoadMs = 0, longestSliceMs = 0;
};
Figures ours, peer;
double rawReadWriteCpu = 0;

const QSize WindowSize(1000, 700);

void RawReadWrite(benchmark::State& state)
{
    for (auto _ : state) {
        const double cpu = processSeconds();
        QFile in(filePath());
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QFile out(savedPath());
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        rawReadWriteCpu = processSeconds() - cpu;
        state.SetIterationTime(rawReadWriteCpu);
    }
    QFile::remove(savedPath());
}

void Ours(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 rssBefore = residentBytes();
        TCppHighlighter cpp;
        auto editor = std::make_unique<TEditor>();
        editor->resize(WindowSize);
        editor->show();
        QCoreApplication::processEvents();
        TCustomEditor& engine = editor->engine();
        EncodedDocument document(engine);
        engine.SetWordWrap(true);

        // The steps as a document window takes them, each timed: the first slice read and
        // split, the highlighter, the paint.
        const double cpu = processSeconds();
        QElapsedTimer clock, step;
        clock.start();
        step.start();
        if (!document.loadInSlices(filePath(), TLoadingBar::FirstSliceBytes))
            qFatal("the file was not loaded in slices");
        ours.loadMs = step.nsecsElapsed() / 1e6;
        step.restart();
        engine.SetHighlighter(&cpp);
        ours.highlightMs = step.nsecsElapsed() / 1e6;
        step.restart();
        editor->viewport()->repaint();
        ours.paintMs = step.nsecsElapsed() / 1e6;
        ours.firstPaintMs = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ours.firstPaintMs / 1000);

        // The rest read in turns of the event loop, as the loading bar reads it, while the
        // highlighter scans ahead.
        QTimer reader;
        reader.setInterval(0);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            QElapsedTimer turn;
            turn.start();
            while (engine.Lines().Loading() && !turn.hasExpired(TLoadingBar::TurnMilliseconds)) {
                QElapsedTimer one;
                one.start();
                engine.Lines().ContinueLoad(TLoadingBar::SliceBytes);
                ours.longestSliceMs = std::max(ours.longestSliceMs, one.nsecsElapsed() / 1e6);
            }
        });
        reader.start();
        ours.loadStallMs = longestStall([&] { return !engine.Lines().Loading(); }, 120);
        reader.stop();
        ours.wholeLoadMs = clock.nsecsElapsed() / 1e6;

        // Keystrokes at the end while the rest is still waiting to be highlighted.
        QElapsedTimer jump;
        jump.start();
        engine.SetCaretXY({1, engine.LineCount()});
        editor->viewport()->repaint();
        ours.jumpToEndMs = jump.nsecsElapsed() / 1e6;
        QElapsedTimer key;
        std::vector<double> times;
        for (int k = 0; k < 50; ++k) {
            key.start();
            engine.RunCommand(ecChar, U'a' + k % 26);
            editor->viewport()->repaint();
            times.push_back(key.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        ours.keystrokeMs = times.back();
        ours.medianKeystrokeMs = times[times.size() / 2];
        engine.Lines().SaveToFile(savedPath());
        ours.openEditSaveCpu = processSeconds() - cpu;

        QElapsedTimer scan;
        scan.start();
        ours.longestStallMs = longestStall([&] { return engine.ScannedLines() >= engine.LineCount(); }, 120);
        ours.scanSeconds = scan.nsecsElapsed() / 1e9;
        ours.scanFinished = engine.ScannedLines() >= engine.LineCount();
        ours.bytesPerLine = double(residentBytes() - rssBefore - QFileInfo(filePath()).size()) / double(fileLines);

        // Lines opened and joined near the top move the map of every line after them. The
        // caret rests there first, while the window is idle, as it does when a user goes
        // somewhere to type.
        engine.SetCaretXY({1, 10});
        QElapsedTimer rest;
        rest.start();
        ours.gapStallMs = longestStall([&] { return !engine.Lines().MoveGapToward(9, 0); }, 30);
        ours.gapRestMs = rest.nsecsElapsed() / 1e6;
        times.clear();
        for (int k = 0; k < 10; ++k) {
            key.start();
            engine.RunCommand(k % 2 == 0 ? ecLineBreak : ecDeleteLastChar);
            editor->viewport()->repaint();
            times.push_back(key.nsecsElapsed() / 1e6);
        }
        ours.firstLineBreakNearTopMs = times.front();
        std::sort(times.begin(), times.end());
        ours.lineBreakNearTopMs = times[times.size() / 2];

        // A keystroke right after the first paint, in a second window on the same file, while
        // the rest has yet to arrive.
        {
            TEditor early;
            early.resize(WindowSize);
            EncodedDocument earlyDocument(early.engine());
            early.engine().SetWordWrap(true);
            if (!earlyDocument.loadInSlices(filePath(), TLoadingBar::FirstSliceBytes))
                qFatal("the file was not loaded in slices");
            QElapsedTimer typed;
            typed.start();
            early.engine().RunCommand(ecChar, U'a');
            ours.keystrokeWhileLoadingMs = typed.nsecsElapsed() / 1e6;
        }
        QFile::remove(savedPath());
    }
    state.counters["first_paint_ms"] = ours.firstPaintMs;
    state.counters["key_ms"] = ours.keystrokeMs;
    state.counters["stall_ms"] = ours.longestStallMs;
    state.counters["bytes_per_line"] = ours.bytesPerLine;
}

void Peer(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 rssBefore = residentBytes();
        auto lexer = std::make_unique<QsciLexerCPP>();
        auto editor = std::make_unique<QsciScintilla>();
        editor->setLexer(lexer.get());
        editor->resize(WindowSize);
        // Wrapping a file of millions of lines takes the peer minutes: it runs unwrapped.
        editor->show();
        QCoreApplication::processEvents();

        const double cpu = processSeconds();
        QElapsedTimer clock;
        clock.start();
        {
            QFile in(filePath());
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                                  bytes.constData());
            editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        }
        editor->viewport()->repaint();
        peer.firstPaintMs = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(peer.firstPaintMs / 1000);

        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor->viewport()->repaint();
        QElapsedTimer key;
        std::vector<double> times;
        char letter[2] = {'a', 0};
        for (int k = 0; k < 50; ++k) {
            key.start();
            letter[0] = char('a' + k % 26);
            editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, letter);
            editor->viewport()->repaint();
            times.push_back(key.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        peer.keystrokeMs = times.back();
        peer.medianKeystrokeMs = times[times.size() / 2];
        {
            const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            const char* text = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
            QFile out(savedPath());
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(text, length);
        }
        peer.openEditSaveCpu = processSeconds() - cpu;
        peer.longestStallMs = longestStall([] { return true; }, 1);
        peer.bytesPerLine = double(residentBytes() - rssBefore - QFileInfo(filePath()).size()) / double(fileLines);

        editor->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 9UL);
        times.clear();
        for (int k = 0; k < 10; ++k) {
            key.start();
            editor->SendScintilla(k % 2 == 0 ? QsciScintillaBase::SCI_NEWLINE : QsciScintillaBase::SCI_DELETEBACK);
            editor->viewport()->repaint();
            times.push_back(key.nsecsElapsed() / 1e6);
        }
        peer.firstLineBreakNearTopMs = times.front();
        std::sort(times.begin(), times.end());
        peer.lineBreakNearTopMs = times[times.size() / 2];
        QFile::remove(savedPath());
    }
    state.counters["first_paint_ms"] = peer.firstPaintMs;
    state.counters["key_ms"] = peer.keystrokeMs;
    state.counters["bytes_per_line"] = peer.bytesPerLine;
}

void printFigure(const char* what, double value, double peerValue, const char* unit, const char* goal)
{
    std::printf("%-44s %10.3f %-6s peer %10.3f  ratio %7.3fx  (goal: %s)\n", what, value, unit, peerValue,
                peerValue > 0 ? value / peerValue : 0.0, goal);
}

} // namespace

BENCHMARK(RawReadWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Peer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    writeFile();
    std::printf("file: %.0f MB, %lld lines\n", double(QFileInfo(filePath()).size()) / (1 << 20),
                static_cast<long long>(fileLines));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printFigure("first painted screen", ours.firstPaintMs, peer.firstPaintMs, "ms", "under 300 ms");
    std::printf("%-44s first slice read and split %.0f ms, first highlight slice %.0f ms, paint %.0f ms\n",
                "  of which", ours.loadMs, ours.highlightMs, ours.paintMs);
    std::printf("%-44s %10.3f %-6s (whole file in after %.0f ms, longest slice %.1f ms; goal: under 50 ms)\n",
                "longest event-loop stall while the rest loads", ours.loadStallMs, "ms", ours.wholeLoadMs,
                ours.longestSliceMs);
    printFigure("CPU open + edit + save", ours.openEditSaveCpu, peer.openEditSaveCpu, "s", "under 3x raw");
    std::printf("%-44s %10.3f %-6s (raw read + write %.3f s; goal: under 3x)\n", "  ratio to raw read + write",
                rawReadWriteCpu > 0 ? ours.openEditSaveCpu / rawReadWriteCpu : 0.0, "x", rawReadWriteCpu);
    std::printf("%-44s %10.3f %-6s\n", "  peer's ratio to raw read + write",
                rawReadWriteCpu > 0 ? peer.openEditSaveCpu / rawReadWriteCpu : 0.0, "x");
    printFigure("resident memory beyond the text per line", ours.bytesPerLine, peer.bytesPerLine, "bytes",
                "at most 24");
    std::printf("%-44s %10.3f %-6s (rest highlighted in %.1f s%s; goal: under 50 ms)\n",
                "longest event-loop stall while highlighting", ours.longestStallMs, "ms", ours.scanSeconds,
                ours.scanFinished ? "" : ", not finished");
    std::printf("%-44s %10.3f %-6s (the document's first keystroke)\n", "keystroke right after the first paint",
                ours.keystrokeWhileLoadingMs, "ms");
    std::printf("%-44s %10.3f %-6s\n", "caret to the last line right after the load", ours.jumpToEndMs, "ms");
    printFigure("median keystroke at the end, highlight pending", ours.medianKeystrokeMs, peer.medianKeystrokeMs,
                "ms", "under 2 ms");
    printFigure("worst keystroke at the end, highlight pending", ours.keystrokeMs, peer.keystrokeMs, "ms",
                "under 2 ms");
    std::printf("%-44s %10.3f %-6s (longest stall %.1f ms)\n", "  idle time at the top before the line breaks",
                ours.gapRestMs, "ms", ours.gapStallMs);
    printFigure("first line break near the top", ours.firstLineBreakNearTopMs, peer.firstLineBreakNearTopMs, "ms",
                "no goal");
    printFigure("median line break or join near the top", ours.lineBreakNearTopMs, peer.lineBreakNearTopMs, "ms",
                "no goal");
    QFile::remove(filePath());
    benchmark::Shutdown();
    return 0;
}
