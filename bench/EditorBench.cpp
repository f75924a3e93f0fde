// Single keystrokes, their undo and redo, a large paste and select-all + copy in the
// middle of a 3-million-line document, with the peer editor component measured beside.
#include "BenchSupport.h"

#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"

#include <cstdio>

#if __has_include(<Qsci/qsciscintilla.h>)
#define NORVEL_HAVE_PEER 1
#include <QApplication>
#include <Qsci/qsciscintilla.h>
#endif

namespace {

// About 100 MiB of generated text, built once and loaded into every editor fixture.
constexpr qint64 DocumentBytes = 100LL << 20;

const QByteArray& documentText()
{
    // Built on the first call. main makes that call to print the size, so generating the text
    // falls outside every timed benchmark.
    static const QByteArray text = bench::GenerateSourceText(DocumentBytes);
    return text;
}

// A fresh editor holding the document, caret on the middle line.
struct LoadedEditor {
    TCustomEditor editor;
    TMemoryClipboard clipboard;

    LoadedEditor()
    {
        editor.SetClipboard(&clipboard);
        editor.SetVisibleArea(120, 50);
        editor.SetText(documentText());
        middle();
    }
    void middle(int offset = 0)
    {
        const int line = editor.LineCount() / 2 + offset;
        // The column counts from 1, so the line's length + 1 puts the caret just past its last
        // character.
        editor.SetCaretXY({int(editor.LineText(line).size()) + 1, line});
    }
};

void TypeCharacter(benchmark::State& state)
{
    LoadedEditor f;
    int typed = 0;
    for (auto _ : state) {
        f.editor.RunCommand(ecChar, U'x');
        // After every 100 characters the caret moves one line further down, so no single line
        // grows without bound. The 100th character moves it to the middle line + 1, the 200th to +
        // 2.
        if (++typed % 100 == 0) f.middle(typed / 100);
    }
}

void Enter(benchmark::State& state)
{
    // Splits lines in the middle of the document; a fresh line every few breaks so that
    // the caret stays on text, as when someone types.
    LoadedEditor f;
    int breaks = 0;
    for (auto _ : state) {
        // True when breaks is 0, 4, 8 and so on. After the increment the chosen line is the middle
        // + 1, then + 5, then + 9, and the caret goes to the middle of that line.
        if (breaks++ % 4 == 0) {
            const int line = f.editor.LineCount() / 2 + breaks;
            f.editor.SetCaretXY({int(f.editor.LineText(line).size()) / 2 + 1, line});
        }
        f.editor.RunCommand(ecLineBreak);
    }
}

void Backspace(benchmark::State& state)
{
    LoadedEditor f;
    // Deletes backward from the end of the middle line. With millions of lines above it, the text
    // does not run out during the run.
    for (auto _ : state)
        f.editor.RunCommand(ecDeleteLastChar);
}

void PasteThousandLines(benchmark::State& state)
{
    LoadedEditor f;
    QString block;
    for (int i = 0; i < 1000; ++i) block += QStringLiteral("    pasted line %1 of the block;\n").arg(i);
    // Each paste inserts all 1000 lines at the caret, so the document grows by 1000 lines per
    // iteration.
    f.clipboard.setPlainText(block);
    for (auto _ : state)
        f.editor.RunCommand(ecPaste);
}

// One change made once; each iteration undoes and redoes it.
template <typename Change>
void undoRedo(benchmark::State& state, Change change)
{
    LoadedEditor f;
    // The change is made before timing starts. Undo followed by Redo brings the document back to
    // the changed state, so every iteration starts the same.
    change(f);
    for (auto _ : state) {
        f.editor.Undo();
        f.editor.Redo();
    }
}

void UndoRedoTyping(benchmark::State& state)
{
    undoRedo(state, [](LoadedEditor& f) { f.editor.RunCommand(ecChar, U'x'); });
}

void UndoRedoEnter(benchmark::State& state)
{
    undoRedo(state, [](LoadedEditor& f) { f.editor.RunCommand(ecLineBreak); });
}

void UndoRedoBackspace(benchmark::State& state)
{
    undoRedo(state, [](LoadedEditor& f) { f.editor.RunCommand(ecDeleteLastChar); });
}

void UndoRedoPaste(benchmark::State& state)
{
    undoRedo(state, [](LoadedEditor& f) {
        QString block;
        for (int i = 0; i < 1000; ++i) block += QStringLiteral("    pasted line %1 of the block;\n").arg(i);
        f.clipboard.setPlainText(block);
        f.editor.RunCommand(ecPaste);
    });
}

void SelectAllAndCopy(benchmark::State& state)
{
    LoadedEditor f;
    for (auto _ : state) {
        f.editor.RunCommand(ecSelectAll);
        f.editor.RunCommand(ecCopy);
        f.editor.SetCaretXY({1, 1});
    }
    state.SetBytesProcessed(state.iterations() * DocumentBytes);
}

#ifdef NORVEL_HAVE_PEER
// The peer component with the same document, caret on its middle line.
struct PeerEditor {
    QsciScintilla editor;

    PeerEditor()
    {
        const QByteArray& text = documentText();
        // Undo recording is off while the document loads and the undo buffer is emptied
        // afterwards, so the load is not kept as an undoable step, like SetText in the fixture
        // above.
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        // The peer numbers lines from 0. The caret goes to the end of the middle line, as in
        // LoadedEditor.
        const long line = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) / 2;
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    }
};

void PeerTypeCharacter(benchmark::State& state)
{
    PeerEditor p;
    for (auto _ : state)
        p.editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "x");
}

void PeerEnter(benchmark::State& state)
{
    PeerEditor p;
    for (auto _ : state)
        p.editor.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
}

void PeerBackspace(benchmark::State& state)
{
    PeerEditor p;
    for (auto _ : state)
        p.editor.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
}
#endif

} // namespace

BENCHMARK(TypeCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(Enter)->Unit(benchmark::kMicrosecond);
BENCHMARK(Backspace)->Unit(benchmark::kMicrosecond);
BENCHMARK(PasteThousandLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRedoTyping)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRedoEnter)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRedoBackspace)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRedoPaste)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectAllAndCopy)->Unit(benchmark::kMillisecond);
#ifdef NORVEL_HAVE_PEER
BENCHMARK(PeerTypeCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerEnter)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerBackspace)->Unit(benchmark::kMicrosecond);
#endif

int main(int argc, char** argv)
{
#ifdef NORVEL_HAVE_PEER
    // The peer component is a widget and needs a QApplication. The offscreen platform lets one run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    std::printf("document: %.0f MB\n", double(documentText().size()) / (1 << 20));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEvery keystroke should stay in microseconds whatever the document's size.\n");
#ifdef NORVEL_HAVE_PEER
    // Each line compares mean real time per iteration. A missing peer result prints 0.
    reporter.printRatio("TypeCharacter", "PeerTypeCharacter", "below 1: faster than the peer");
    reporter.printRatio("Enter", "PeerEnter", "below 1: faster than the peer");
    reporter.printRatio("Backspace", "PeerBackspace", "below 1: faster than the peer");
#endif
    benchmark::Shutdown();
    return 0;
}
