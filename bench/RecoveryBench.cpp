// What the crash journal costs the user-interface thread: keystrokes and line breaks in
// a 10 MB document with its journal recording them, against the same edits unjournalled,
// the hand-over to the writer thread a few times a second, and the snapshot a journal
// starts from (or is compacted into).
#include "BenchSupport.h"

#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "recovery/DocumentJournal.h"
#include "recovery/JournalState.h"
#include "recovery/JournalWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 DocumentBytes = 10LL << 20;
// Keystrokes between two hand-overs: the journal is ticked every 400 ms, and few people
// type faster than 25 characters a second, so 10 is generous; a tick per keystroke is
// the worst case.
constexpr int KeystrokesPerTick = 10;

const QByteArray& documentText()
{
    static const QByteArray text = bench::GenerateSourceText(DocumentBytes);
    return text;
}

JournalState modifiedState()
{
    JournalState s;
    s.fileName = QStringLiteral("Untitled");
    s.modified = true;
    return s;
}

// An editor holding the document, caret on the middle line; with a journal that has
// taken its starting snapshot and records every edit.
struct Document {
    // The journals go to a memory file system where there is one: the user-interface
    // thread never waits for the disk, and a busy disk would only stretch the run.
    QTemporaryDir folder{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/norvel-bench-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX")};
    TCustomEditor editor;
    std::unique_ptr<JournalWriter> writer;
    std::unique_ptr<DocumentJournal> journal;
    JournalState state = modifiedState();
    int moved = 0;

    explicit Document(bool journalled)
    {
        editor.SetVisibleArea(120, 50);
        editor.SetText(documentText());
        if (journalled) {
            writer = std::make_unique<JournalWriter>(folder.filePath(QStringLiteral("recovery")));
            journal = std::make_unique<DocumentJournal>(*writer, editor.Lines());
            middle();
            editor.RunCommand(ecChar, U'x');
            journal->tick(state);   // the snapshot
            writer->waitUntilIdle();
        }
        middle();
    }
    ~Document()
    {
        if (journal) journal->discard();
        journal.reset();
        writer.reset();
    }
    void middle()
    {
        const int line = editor.LineCount() / 2 + moved++ % 1000;
        editor.SetCaretXY({int(editor.LineText(line).size()) / 2 + 1, line});
    }
    void tick()
    {
        ++state.caretChar;   // the caret moved: the state is recorded too
        journal->tick(state);
    }
};

void typeCharacters(benchmark::State& state, bool journalled, int perTick)
{
    Document d(journalled);
    int typed = 0;
    for (auto _ : state) {
        d.editor.RunCommand(ecChar, U'x');
        ++typed;
        if (journalled && typed % perTick == 0) d.tick();
        if (typed % 100 == 0) d.middle();
    }
}

void TypePlain(benchmark::State& state) { typeCharacters(state, false, 1); }
void TypeJournalled(benchmark::State& state) { typeCharacters(state, true, KeystrokesPerTick); }
void TypeJournalledTickEach(benchmark::State& state) { typeCharacters(state, true, 1); }

void lineBreaks(benchmark::State& state, bool journalled)
{
    Document d(journalled);
    int breaks = 0;
    for (auto _ : state) {
        d.editor.RunCommand(ecLineBreak);
        ++breaks;
        if (journalled && breaks % KeystrokesPerTick == 0) d.tick();
        if (breaks % 4 == 0) d.middle();
    }
}

void LineBreakPlain(benchmark::State& state) { lineBreaks(state, false); }
void LineBreakJournalled(benchmark::State& state) { lineBreaks(state, true); }

// The starting point of a journal (and what compaction writes): the whole 10 MB text
// encoded on the user-interface thread; the writer thread writes it.
void Snapshot(benchmark::State& state)
{
    Document d(true);
    for (auto _ : state) {
        d.journal->snapshotNow(d.state);
        state.PauseTiming();
        d.writer->waitUntilIdle();
        state.ResumeTiming();
    }
}

// The peer of Snapshot: a plain copy of the same bytes.
void CopyText(benchmark::State& state)
{
    Document d(false);
    for (auto _ : state) {
        QByteArray copy = d.editor.Lines().Text();
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    documentText();
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"TypePlain", TypePlain}, {"TypeJournalled", TypeJournalled},
             {"TypeJournalledTickEach", TypeJournalledTickEach}, {"LineBreakPlain", LineBreakPlain},
             {"LineBreakJournalled", LineBreakJournalled}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
    benchmark::RegisterBenchmark("Snapshot", Snapshot)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    benchmark::RegisterBenchmark("CopyText", CopyText)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nThe journal's cost per keystroke on the user-interface thread (goal: under 20 us)\n");
    for (auto [what, peer] : std::initializer_list<std::pair<const char*, const char*>>{
             {"TypeJournalled", "TypePlain"},
             {"TypeJournalledTickEach", "TypePlain"},
             {"LineBreakJournalled", "LineBreakPlain"}}) {
        const double extra = (reporter.cpuSeconds(what) - reporter.cpuSeconds(peer)) * 1e6;
        std::printf("%-40s %8.2f us beyond %s\n", what, extra, peer);
    }
    std::printf("\nTime ratios (below 1 is faster than the peer)\n");
    reporter.printRatio("TypeJournalled", "TypePlain", "about 1x");
    reporter.printRatio("LineBreakJournalled", "LineBreakPlain", "about 1x");
    reporter.printRatio("Snapshot", "CopyText", "for reference: a stall once per journal");
    benchmark::Shutdown();
}
