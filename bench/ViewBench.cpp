// The editor widget on a 100 MB C++-like document with the C/C++ highlighter: full
// rescan, painting a window, scrolling by a line and by a page, and typing "/*" at the
// top, each against QScintilla with its C++ lexer on the same text in the same run.
// Then one keystroke in the middle of a single 5 MB line, with word wrap on and off,
// repaint included, against the peer with the same wrap mode.
#include "BenchSupport.h"

#include "editor/EditorCommands.h"
#include "editor/view/TEditor.h"
#include "highlight/HighlighterScan.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QApplication>
#include <QImage>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 DocumentBytes = 100LL << 20;
const QSize WindowSize(1000, 800);
// Windows painted in turn, so that neither editor paints the same lines twice in a row.
constexpr int PaintPositions = 16;

const QByteArray& documentText()
{
    static const QByteArray text = bench::GenerateSourceText(DocumentBytes);
    return text;
}

QFont benchFont()
{
    return QFont(QStringLiteral("DejaVu Sans Mono"), 10);
}

// Lets the widgets paint what has become invalid, as the event loop would.
void settle()
{
    QCoreApplication::processEvents();
}

struct Ours {
    TCppHighlighter cpp;
    TEditor editor;

    Ours()
    {
        editor.resize(WindowSize);
        editor.SetFont(benchFont());
        editor.SetRightEdge(0);
        editor.engine().SetText(documentText());
        editor.SetHighlighter(&cpp);
        editor.show();
        settle();
    }
    TCustomEditor& engine() { return editor.engine(); }
};

struct Peer {
    QsciLexerCPP lexer;
    QsciScintilla editor;

    Peer()
    {
        lexer.setDefaultFont(benchFont());
        lexer.setFont(benchFont(), -1);
        editor.setLexer(&lexer);
        editor.resize(WindowSize);
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(documentText().size()),
                             documentText().constData());
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        editor.show();
        settle();
    }
    long lineCount() { return editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT); }
    long firstVisibleLine() { return editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE); }
    void scrollTo(long line)
    {
        editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line));
    }
};

// Both are made on first use (a run filtered to other benchmarks never loads them) and
// destroyed before the application ends.
std::unique_ptr<Ours> oursInstance;
std::unique_ptr<Peer> peerInstance;

Ours& ours()
{
    if (!oursInstance) oursInstance = std::make_unique<Ours>();
    return *oursInstance;
}

Peer& peer()
{
    if (!peerInstance) peerInstance = std::make_unique<Peer>();
    return *peerInstance;
}

void bytesPerIteration(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * documentText().size());
}

// ---- full rescan -----------------------------------------------------------------------------

void FullRescan(benchmark::State& state)
{
    TEditorStringList& lines = ours().engine().Lines();
    for (auto _ : state) {
        lines.BeginUpdate();
        RescanAllRanges(lines, ours().cpp);
        lines.EndUpdate();
    }
    bytesPerIteration(state);
}

void PeerFullRescan(benchmark::State& state)
{
    QsciScintilla& sci = peer().editor;
    for (auto _ : state) {
        state.PauseTiming();
        sci.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
        state.ResumeTiming();
        sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }
    bytesPerIteration(state);
}

// ---- painting a window -----------------------------------------------------------------------

void PaintWindow(benchmark::State& state)
{
    TEditor& editor = ours().editor;
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);
    const int middle = ours().engine().LineCount() / 2;
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ours().engine().SetTopRow(middle + (turn++ % PaintPositions) * 1000);
        settle();
        state.ResumeTiming();
        editor.viewport()->render(&image);
    }
}

void PeerPaintWindow(benchmark::State& state)
{
    QsciScintilla& sci = peer().editor;
    QImage image(sci.viewport()->size(), QImage::Format_RGB32);
    const long middle = peer().lineCount() / 2;
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peer().scrollTo(middle + (turn++ % PaintPositions) * 1000);
        settle();
        state.ResumeTiming();
        sci.viewport()->render(&image);
    }
}

// ---- scrolling -------------------------------------------------------------------------------

// Each iteration scrolls by `rows` and lets the widget repaint; the position starts over
// before it could reach the end.
void scrollOurs(benchmark::State& state, bool page)
{
    TCustomEditor& e = ours().engine();
    const int start = e.LineCount() / 4;
    e.SetTopRow(start);
    settle();
    for (auto _ : state) {
        const int rows = page ? e.VisibleRows() : 1;
        if (e.TopRow() + rows > e.LineCount() * 3 / 4) {
            state.PauseTiming();
            e.SetTopRow(start);
            settle();
            state.ResumeTiming();
        }
        e.SetTopRow(e.TopRow() + rows);
        settle();
    }
}

void scrollPeer(benchmark::State& state, bool page)
{
    Peer& p = peer();
    const long start = p.lineCount() / 4;
    p.scrollTo(start);
    settle();
    const long pageRows = p.editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    for (auto _ : state) {
        const long rows = page ? pageRows : 1;
        if (p.firstVisibleLine() + rows > p.lineCount() * 3 / 4) {
            state.PauseTiming();
            p.scrollTo(start);
            settle();
            state.ResumeTiming();
        }
        p.editor.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0UL, rows);
        settle();
    }
}

void ScrollLine(benchmark::State& state) { scrollOurs(state, false); }
void PeerScrollLine(benchmark::State& state) { scrollPeer(state, false); }
void ScrollPage(benchmark::State& state) { scrollOurs(state, true); }
void PeerScrollPage(benchmark::State& state) { scrollPeer(state, true); }

// ---- typing "/*" at the top: everything below turns into a comment ----------------------------

void TypeCommentAtTop(benchmark::State& state)
{
    TCustomEditor& e = ours().engine();
    e.SetTopRow(1);
    for (auto _ : state) {
        state.PauseTiming();
        e.SetCaretXY({1, 1});
        settle();
        state.ResumeTiming();
        e.RunCommand(ecChar, U'/');
        e.RunCommand(ecChar, U'*');   // the rescan runs to the end of the document
        settle();
        state.PauseTiming();
        if (e.Lines().LineRange(e.LineCount() - 1) != TCppHighlighter::BlockComment)
            state.SkipWithError("the comment did not reach the end");
        while (e.LineText(1).startsWith("/")) e.Undo();
        settle();
        state.ResumeTiming();
    }
}

void PeerTypeCommentAtTop(benchmark::State& state)
{
    QsciScintilla& sci = peer().editor;
    peer().scrollTo(0);
    for (auto _ : state) {
        state.PauseTiming();
        sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        settle();
        state.ResumeTiming();
        sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "/");
        sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "*");
        // The peer styles lazily; the comment reaches the end only when it is asked to.
        sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        settle();
        state.PauseTiming();
        sci.SendScintilla(QsciScintillaBase::SCI_UNDO);
        sci.SendScintilla(QsciScintillaBase::SCI_UNDO);
        sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        settle();
        state.ResumeTiming();
    }
}

// ---- a keystroke on a 5 MB line ----------------------------------------------------------------

constexpr qint64 LongLineBytes = 5LL << 20;

// The source text made into one line of code (words, blanks, brackets, no tabs), its
// line comments turned into divisions so that the whole line is tokens to colour.
const QByteArray& longLine()
{
    static const QByteArray text = [] {
        QByteArray t = bench::GenerateSourceText(LongLineBytes);
        t.replace('\n', ' ');
        t.replace("//", "/ ");
        while (t.endsWith(' ')) t.chop(1);   // trailing blanks would be trimmed at the first keystroke
        return t;
    }();
    return text;
}

// The same line with accented letters among the ASCII ones (é and ö, two bytes each):
// columns and cells no longer follow bytes one to one.
const QByteArray& longAccentedLine()
{
    static const QByteArray text = QByteArray(longLine()).replace('e', "\xC3\xA9").replace('o', "\xC3\xB6");
    return text;
}

// Types one character after another in the middle of the line; every keystroke is
// painted before the next. The text grows by a few hundred bytes over a run.
void typeOnLongLine(benchmark::State& state, bool wrap, const QByteArray& line = longLine())
{
    TCppHighlighter cpp;
    TEditor editor;
    editor.resize(WindowSize);
    editor.SetFont(benchFont());
    editor.engine().SetText(line);
    editor.SetHighlighter(&cpp);
    editor.engine().SetWordWrap(wrap);
    // As a document window has it by default: the caret stays within the line.
    editor.engine().SetOptions(editor.engine().Options() & ~eoScrollPastEol);
    editor.show();
    editor.setFocus();
    settle();
    // Once the window has its size, so that the view follows the caret.
    editor.engine().SetCaretXY({int(line.size() / 2), 1});
    settle();
    for (auto _ : state) {
        editor.engine().RunCommand(ecChar, U'x');
        settle();
    }
    if (editor.engine().LineText(1).size() != line.size() + qsizetype(state.iterations()))
        state.SkipWithError("the keystrokes did not reach the line");
}

void peerTypeOnLongLine(benchmark::State& state, bool wrap)
{
    QsciLexerCPP lexer;
    QsciScintilla sci;
    lexer.setDefaultFont(benchFont());
    lexer.setFont(benchFont(), -1);
    sci.setLexer(&lexer);
    sci.resize(WindowSize);
    sci.setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    sci.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(longLine().size()),
                      longLine().constData());
    sci.show();
    sci.setFocus();
    settle();
    sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(longLine().size() / 2));
    settle();
    for (auto _ : state) {
        sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "x");
        settle();
    }
}

void TypeOnLongLineWrapped(benchmark::State& state) { typeOnLongLine(state, true); }
void PeerTypeOnLongLineWrapped(benchmark::State& state) { peerTypeOnLongLine(state, true); }
void TypeOnLongLine(benchmark::State& state) { typeOnLongLine(state, false); }
void TypeOnLongAccentedLineWrapped(benchmark::State& state) { typeOnLongLine(state, true, longAccentedLine()); }
void PeerTypeOnLongLine(benchmark::State& state) { peerTypeOnLongLine(state, false); }

} // namespace

BENCHMARK(FullRescan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeerFullRescan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PaintWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerPaintWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerScrollLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeCommentAtTop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeerTypeCommentAtTop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TypeOnLongLineWrapped)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PeerTypeOnLongLineWrapped)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TypeOnLongLine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PeerTypeOnLongLine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TypeOnLongAccentedLineWrapped)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The caret stays on the first line throughout: the peer repaints very slowly (a
    // quarter of a second per scroll here) while its caret lies below the window, which
    // would say nothing about either editor's drawing.
    std::printf("document: %.0f MB; long line: %.0f MB; window %dx%d\n", double(DocumentBytes) / (1 << 20),
                double(LongLineBytes) / (1 << 20), WindowSize.width(), WindowSize.height());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto mbps = [&](const char* name) {
        const double s = reporter.seconds(name);
        return s > 0 ? double(DocumentBytes) / (1 << 20) / s : 0.0;
    };
    std::printf("\n%-40s %8.1f MB/s\n", "FullRescan", mbps("FullRescan"));
    std::printf("%-40s %8.1f MB/s\n", "PeerFullRescan", mbps("PeerFullRescan"));
    std::printf("\nTime ratios (below 1: faster than the peer):\n");
    for (const char* name : {"FullRescan", "PaintWindow", "ScrollLine", "ScrollPage", "TypeCommentAtTop"})
        reporter.printRatio(name, std::string("Peer") + name, "below 1");
    // A keystroke must be painted within a frame (16 ms) however long its line is.
    for (const char* name : {"TypeOnLongLineWrapped", "TypeOnLongLine"}) {
        reporter.printRatio(name, std::string("Peer") + name, "below 1");
        std::printf("%-40s %8.2f ms (goal: below 16 ms)\n", name, reporter.seconds(name) * 1000);
    }
    std::printf("%-40s %8.2f ms (goal: below 16 ms)\n", "TypeOnLongAccentedLineWrapped",
                reporter.seconds("TypeOnLongAccentedLineWrapped") * 1000);
    peerInstance.reset();
    oursInstance.reset();
    benchmark::Shutdown();
    return 0;
}
