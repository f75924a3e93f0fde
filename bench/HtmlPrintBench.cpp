// HTML export of a 100 MB C++-like document against pygmentize on a 5 MB slice of it (per
// MB, in the same run), and the print preview's first page of a 100,000-line document.
#include "BenchSupport.h"

#include "editor/TEditorStringList.h"
#include "highlight/languages/TCppHighlighter.h"
#include "html/THtmlExporter.h"
#include "printing/TPageSetup.h"
#include "printing/view/TEditorPrint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr qint64 FileBytes = 100LL << 20;
constexpr qint64 SliceBytes = 5LL << 20;
constexpr int PreviewLines = 100000;

struct Fixture {
    QByteArray text;
    TEditorStringList buffer;
    QString slice;   // the first 5 MB, whole lines, for the peer
    qint64 sliceBytes = 0;

    Fixture()
    {
        text = bench::GenerateSourceText(FileBytes);
        buffer.SetText(text);
        qsizetype cut = text.indexOf('\n', SliceBytes);
        cut = cut < 0 ? text.size() : cut + 1;
        slice = bench::ScratchFolder() + QStringLiteral("/norvel-bench-slice.cpp");
        QFile f(slice);
        if (f.open(QIODevice::WriteOnly)) f.write(text.constData(), cut);
        sliceBytes = cut;
    }
    ~Fixture() { QFile::remove(slice); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

QString scratch(const char* name)
{
    return bench::ScratchFolder() + u'/' + QLatin1String(name);
}

// The whole 100 MB document to an HTML file, as "Export HTML..." writes it.
void HtmlExport100MB(benchmark::State& state)
{
    TCppHighlighter cpp;
    THtmlExporter exporter;
    exporter.Title = QStringLiteral("Norvel Export");
    exporter.Highlighter = &cpp;
    const QString out = scratch("norvel-bench-export.html");
    for (auto _ : state)
        exporter.SaveToFile(fixture().buffer, out);
    state.counters["output MB"] = double(QFileInfo(out).size()) / (1 << 20);
    QFile::remove(out);
    state.SetBytesProcessed(state.iterations() * fixture().text.size());
}

// The peer: Debian's pygmentize, C++ lexer to a full HTML page, on the 5 MB slice.
void PygmentizeHtml5MB(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pygmentize"));
    if (program.isEmpty()) {
        state.SkipWithError("pygmentize is not installed (Debian package python3-pygments)");
        return;
    }
    const QString out = scratch("norvel-bench-pygments.html");
    for (auto _ : state) {
        QProcess p;
        p.start(program, {QStringLiteral("-l"), QStringLiteral("cpp"), QStringLiteral("-f"), QStringLiteral("html"),
                          QStringLiteral("-O"), QStringLiteral("full"), QStringLiteral("-o"), out, fixture().slice});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("pygmentize failed");
            return;
        }
    }
    QFile::remove(out);
    state.SetBytesProcessed(state.iterations() * fixture().sliceBytes);
}

// From nothing to the first page on the screen: the engine measures the paper and lays
// out what the first page needs, and the page is painted at the preview's whole-page
// zoom.
void PreviewFirstPage100kLines(benchmark::State& state)
{
    TEditorStringList lines;
    QByteArray text;
    const QByteArray& source = fixture().text;
    for (qsizetype start = 0, n = 0; n < PreviewLines; ++n) {
        const qsizetype end = source.indexOf('\n', start) + 1;
        text.append(source.constData() + start, end - start);
        start = end;
    }
    lines.SetText(text);
    TCppHighlighter cpp;
    TPageSetup setup;
    setup.lineNumbers = true;
    TEditorPrint::Document document;
    document.lines = &lines;
    document.highlighter = &cpp;
    document.font = QFont(QStringLiteral("Courier New"), 10);
    QImage screen(800, 1100, QImage::Format_RGB32);
    for (auto _ : state) {
        TEditorPrint engine(setup, document);
        engine.setPaper(QSizeF(9921, 14031), 1200);   // A4 at 1200 per inch
        QPainter painter(&screen);
        const double scale = 1100.0 / 14031;
        painter.scale(scale, scale);
        engine.paintPage(painter, 1);
    }
}

BENCHMARK(HtmlExport100MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PygmentizeHtml5MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PreviewFirstPage100kLines)->Unit(benchmark::kMillisecond)->MinTime(1);

double mbPerSecond(qint64 bytes, double seconds)
{
    return seconds > 0 ? double(bytes) / (1 << 20) / seconds : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts for the preview
    benchmark::Initialize(&argc, argv);
    fixture();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = mbPerSecond(fixture().text.size(), reporter.seconds("HtmlExport100MB"));
    const double peer = mbPerSecond(fixture().sliceBytes, reporter.seconds("PygmentizeHtml5MB"));
    std::printf("\n%-44s %8.1f MB/s\n", "HTML export, 100 MB", ours);
    std::printf("%-44s %8.2f MB/s\n", "pygmentize -f html, 5 MB slice", peer);
    std::printf("%-44s %8.1fx faster per MB  (goal: at least 10x)\n", "HTML export vs pygmentize",
                peer > 0 ? ours / peer : 0.0);
    std::printf("%-44s %8.1f ms  (goal: within 300 ms)\n", "Print preview, first page of 100,000 lines",
                reporter.seconds("PreviewFirstPage100kLines") * 1000.0);
    benchmark::Shutdown();
    return 0;
}
