// Spell checking against the hunspell command on the same text, and the cost of
// underlining while typing.
#include "BenchSupport.h"

#include "core/SettingsStore.h"
#include "editor/CharacterSet.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellSettings.h"
#include "spelling/SpellWords.h"
#include "spelling/TSpellUnderline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <memory>

namespace {

// The hunspell dictionary file that both the in-process checker and the hunspell command load;
// main exits with status 1 when it is missing.
const QString Dictionary = ProgramFolder() + QStringLiteral("spell/english.dic");
// The same options are passed to every word search here, so both sides skip the same single
// letters and words with digits.
const TSpellCheckOptions Options = sscoIgnoreSingleChars | sscoIgnoreWordsWithNumbers;

// Words of the dictionary itself, with one word in 30 misspelt by swapping two letters.
std::vector<QByteArray> vocabulary()
{
    // Filled on the first call and kept for the rest of the run; each call still returns a copy.
    static std::vector<QByteArray> words;
    if (words.empty()) {
        QFile f(Dictionary);
        f.open(QIODevice::ReadOnly);
        // Skips the first line, which in a .dic file holds the word count and not a word.
        f.readLine();
        while (!f.atEnd()) {
            QByteArray w = f.readLine().trimmed();
            // Cuts off the affix flags after '/', so "walk/DSG" becomes "walk".
            w = w.left(w.indexOf('/') < 0 ? w.size() : w.indexOf('/'));
            // Keeping only words of three or more bytes guarantees that w[1] and w[2] exist for
            // the letter swap in englishText.
            if (w.size() > 2 && !w.contains('\'')) words.push_back(w);
        }
    }
    return words;
}

QByteArray englishText(qint64 bytes, bool asComments)
{
    const std::vector<QByteArray> words = vocabulary();
    // A fixed seed makes the text and the misspellings the same on every run, so the unknown
    // counters can be compared across runs and with the peer.
    std::mt19937 rng(4242);
    QByteArray text;
    // The check comes before each line is added, so the text can end up to one line longer than
    // bytes.
    while (text.size() < bytes) {
        QByteArray line = asComments ? "    int value = call(42); // " : "";
        for (int i = 0; i < 12; ++i) {
            QByteArray w = words[rng() % words.size()];
            if (rng() % 30 == 0) std::swap(w[1], w[2]);
            line += w + ' ';
        }
        text += line + '\n';
        // In source mode, every commented line is followed by a string literal of two words,
        // giving the highlighter strings as well as comments to offer for checking.
        if (asComments) text += "    const char* s = \"" + words[rng() % words.size()] + " " + words[rng() % words.size()] + "\";\n";
    }
    return text;
}

QString scratch(const char* name, const QByteArray& content)
{
    const QString path = bench::ScratchFolder() + "/norvel-spell-" + name;
    QFile f(path);
    // The file is rewritten only when its size differs, so a scratch file of the same length left
    // by an earlier run is reused.
    if (f.size() != content.size() && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return path;
}

// 1 MiB of plain text and 10 MiB of commented code, each built once on first use.
const QByteArray& english() { static const QByteArray t = englishText(1 << 20, false); return t; }
const QByteArray& source() { static const QByteArray t = englishText(10 << 20, true); return t; }

int countUnknown(const SpellDictionary& d, const QByteArray& text)
{
    int unknown = 0;
    for (const QByteArray& line : text.split('\n'))
        for (const SpellWord& w : FindSpellWords(line, 0, line.size(), CharacterSet::utf8(), Options))
            unknown += !d.check(w.text);
    return unknown;
}

// The hunspell command on a file: its own load and check, as a user would run it.
int runHunspell(const QString& file)
{
    QProcess p;
    QString dict = Dictionary;
    // Drops ".dic", because hunspell -d takes the dictionary's name without its extension.
    dict.chop(4);
    p.start("hunspell", {"-l", "-d", dict, file});
    p.waitForFinished(-1);
    // With -l, hunspell prints each rejected word on its own line, so the newline count is the
    // number of unknown words.
    return int(p.readAllStandardOutput().count('\n'));
}

void CheckEnglish(benchmark::State& state)
{
    int unknown = 0;
    for (auto _ : state) {
        SpellDictionary d;   // loading is part of the run, as it is for the command
        d.load(Dictionary, {});
        unknown = countUnknown(d, english());
    }
    state.counters["unknown"] = unknown;
}

void PeerCheckEnglish(benchmark::State& state)
{
    const QString file = scratch("english.txt", english());
    int unknown = 0;
    for (auto _ : state) unknown = runHunspell(file);
    state.counters["unknown"] = unknown;
}

struct SourceDocument {
    std::vector<std::unique_ptr<TCustomHighlighter>> highlighters = HighlighterRegistry::createAll();
    TCustomEditor editor;
    // Built from the same CheckableWords call the benchmark uses, one editor line per text line,
    // so hunspell sees exactly the words this checker sees.
    QByteArray checkedText;   // the comments' and strings' words, for the peer
    SourceDocument()
    {
        editor.SetText(source());
        for (auto& h : highlighters)
            if (h->LanguageTitle() == "C/C++") editor.SetHighlighter(h.get());
        for (int i = 0; i < editor.LineCount(); ++i) {
            for (const SpellWord& w : CheckableWords(editor, i, Options)) checkedText += w.text.toUtf8() + ' ';
            checkedText += '\n';
        }
    }
};
SourceDocument& sourceDocument() { static SourceDocument d; return d; }

void CheckSourceComments(benchmark::State& state)
{
    SourceDocument& doc = sourceDocument();
    int unknown = 0;
    for (auto _ : state) {
        SpellDictionary d;
        d.load(Dictionary, {});
        unknown = 0;
        for (int i = 0; i < doc.editor.LineCount(); ++i)
            for (const SpellWord& w : CheckableWords(doc.editor, i, Options)) unknown += !d.check(w.text);
    }
    state.counters["unknown"] = unknown;
}

void PeerCheckSourceComments(benchmark::State& state)
{
    const QString file = scratch("comments.txt", sourceDocument().checkedText);
    int unknown = 0;
    for (auto _ : state) unknown = runHunspell(file);
    state.counters["unknown"] = unknown;
}

// A keystroke in a 100,000-line commented document with the underline on: the edit and
// the underline's work for the window's lines (what a paint asks of it).
void UnderlineKeystroke(benchmark::State& state)
{
    SpellDictionary d;
    d.load(Dictionary, {});
    auto highlighters = HighlighterRegistry::createAll();
    TEditor editor;
    editor.resize(800, 600);
    QByteArray text = englishText(100000 * 120, true);
    qsizetype cut = 0;
    // cut ends just past the 100,000th newline.
    for (int line = 0; line < 100000 && cut >= 0; ++line) cut = text.indexOf('\n', cut) + 1;
    editor.engine().SetText(text.left(cut));
    for (auto& h : highlighters)
        if (h->LanguageTitle() == "C/C++") editor.SetHighlighter(h.get());
    auto* underline = new TSpellUnderline(editor, d);
    underline->setOptions(Options);
    TCustomEditor& e = editor.engine();
    // Starts in the middle of the document, so the window sits well away from both ends.
    const int top = e.LineCount() / 2;
    e.SetTopRow(e.LineToRow(top));
    e.SetCaretXY({31, top + 5});
    // At least 40 rows, even when the offscreen window reports fewer.
    const int rows = qMax(e.VisibleRows(), 40);
    // One untimed pass over the window, so the first timed iteration pays only for what the
    // keystroke invalidates.
    for (int line = top; line < top + rows; ++line) underline->unknownWords(line - 1);
    int i = 0;
    for (auto _ : state) {
        // Alternating 'y' and 'x' means every keystroke changes the text at the caret.
        e.RunCommand(ecChar, (i++ % 2) ? U'x' : U'y');
        for (int line = top; line < top + rows; ++line) underline->unknownWords(line - 1);
    }
    state.counters["lines"] = e.LineCount();
}

} // namespace

// Each whole-document run reloads the dictionary, so a few fixed iterations are enough.
BENCHMARK(CheckEnglish)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeerCheckEnglish)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CheckSourceComments)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PeerCheckSourceComments)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(UnderlineKeystroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Runs headless unless a platform was chosen; the widgets still get a size and can paint.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QFile::exists(Dictionary)) {
        std::printf("no dictionary at %s\n", qPrintable(Dictionary));
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratios (below 1: faster than the peer):\n");
    // The goal is a time ratio of at most 1.2 against hunspell on the same text.
    reporter.printRatio("CheckEnglish", "PeerCheckEnglish", "at most 1.2");
    reporter.printRatio("CheckSourceComments", "PeerCheckSourceComments", "at most 1.2");
    std::printf("%-40s %8.3f ms (goal: under 2 ms)\n", "UnderlineKeystroke", reporter.seconds("UnderlineKeystroke") * 1e3);
    benchmark::Shutdown();
    return 0;
}
