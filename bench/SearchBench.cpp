// Line-by-line search of a 100 MB C++-like text, as the editor's find drives it: the
// regular-expression engine against PCRE2 (interpreted and JIT) and std::regex, and the
// plain engine against glibc memmem. Then nested repetitions on long lines against PCRE2.
#include "BenchSupport.h"

#include "search/RegexMatcher.h"
#include "search/TEditorRegexSearch.h"
#include "search/TEditorSearch.h"
#include "search/TRegex.h"

// PCRE2 is optional: the build links it when pkg-config finds it.
#if __has_include(<pcre2.h>)
#define NORVEL_HAVE_PCRE2 1
// The 8-bit code unit width must be set before including pcre2.h, so that the generic pcre2_*
// names resolve to the byte-oriented API that takes the fixture's char data.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

// 100 << 20 is 104,857,600 bytes of generated text, the amount every engine scans per iteration.
constexpr qint64 FileBytes = 100LL << 20;

// One find request: the name becomes the suffix of each benchmark name and the key that the final
// count check groups by, and caseless switches each engine that takes options to case-insensitive
// matching.
struct Pattern {
    const char* name;
    const char* expression;
    bool caseless;
};

// The editor's find loop on each line: every match, left to right.
const Pattern Patterns[] = {
    {"Literal", "QString", false},
    {"CaselessLiteral", "tokens", true},
    {"WordConst", "\\bconst\\b", false},
    {"Number", "[0-9]+\\.[0-9]+", false},
    {"Alternation", "(virtual|override|final)", false},
    {"WordIng", "\\w+ing\\b", false},
};

// Built once and shared by every benchmark: lines are views into text, so text must not change
// after construction or the views dangle.
struct Fixture {
    QByteArray text;
    std::vector<QByteArrayView> lines;

    Fixture()
    {
        text = bench::GenerateSourceText(FileBytes);
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                // The view leaves out the newline: for "ab\ncd\n" the first view is offset 0,
                // length 2, then start moves to 3; text after the last newline gets no view.
                lines.emplace_back(text.constData() + start, i - start);
                start = i + 1;
            }
    }
};

// main calls this before any benchmark runs, so the 100 MB generation is not timed inside the
// first benchmark.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Matches found per benchmark, to check that every engine finds the same.
std::map<std::string, qint64>& counts()
{
    // Keyed by the full registered name, such as "Regex/Number", so each engine and pattern pair
    // keeps the count from its last run.
    static std::map<std::string, qint64> c;
    return c;
}

// Bytes processed counts the whole text, newlines included, per iteration, although the engines
// only see the line bodies; the match count is the last iteration's only.
void finish(benchmark::State& state, const std::string& name, qint64 found)
{
    state.SetBytesProcessed(state.iterations() * fixture().text.size());
    state.counters["matches"] = double(found);
    counts()[name] = found;
}

// Either of the editor's engines, line by line as find drives it.
template <class Engine>
void RunEngine(benchmark::State& state, std::string name, const Pattern* p)
{
    Engine engine;
    engine.AssignPattern(p->expression);
    // Case-sensitive matching is asked for only when the pattern is not caseless; otherwise the
    // options are left empty.
    engine.AssignOptions(p->caseless ? SearchOptions() : SearchOptions(SearchOption::MatchCase));
    qint64 found = 0;
    for (auto _ : state) {
        // Reset each pass so found is one scan's total, comparable across engines that ran
        // different numbers of iterations.
        found = 0;
        for (const QByteArrayView line : fixture().lines)
            found += engine.ScanLine(line);
    }
    finish(state, name, found);
}

void RunMemmem(benchmark::State& state, std::string name, const Pattern* p)
{
    const size_t m = std::strlen(p->expression);
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QByteArrayView line : fixture().lines) {
            const char* at = line.data();
            const char* end = line.data() + line.size();
            // Searches only the rest of the line and resumes just past each hit, so matches do not
            // overlap: "aa" in "aaaa" counts 2, not 3.
            while (const void* hit = memmem(at, size_t(end - at), p->expression, m)) {
                ++found;
                at = static_cast<const char*>(hit) + m;
            }
        }
    }
    finish(state, name, found);
}

void RunStdRegex(benchmark::State& state, std::string name, const Pattern* p)
{
    auto flags = std::regex::ECMAScript;
    if (p->caseless)
        flags |= std::regex::icase;
    const std::regex re(p->expression, flags);
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QByteArrayView line : fixture().lines)
            found += std::distance(std::cregex_iterator(line.data(), line.data() + line.size(), re), std::cregex_iterator());
    }
    finish(state, name, found);
}

#ifdef NORVEL_HAVE_PCRE2
void RunPcre2(benchmark::State& state, std::string name, const Pattern* p, bool jit)
{
    int error;
    PCRE2_SIZE offset;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p->expression), PCRE2_ZERO_TERMINATED,
                                     p->caseless ? PCRE2_CASELESS : 0, &error, &offset, nullptr);
    if (jit)
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QByteArrayView line : fixture().lines) {
            const auto* subject = reinterpret_cast<PCRE2_SPTR>(line.data());
            const auto length = PCRE2_SIZE(line.size());
            PCRE2_SIZE start = 0;
            // Using <= rather than < lets an empty match at the very end of the line be found
            // once.
            while (start <= length) {
                const int rc = jit ? pcre2_jit_match(code, subject, length, start, 0, md, nullptr)
                                   : pcre2_match(code, subject, length, start, 0, md, nullptr);
                if (rc < 0)
                    break;
                ++found;
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
                // An empty match would be found again at the same offset forever, so the start
                // steps one past it; a start of length + 1 then ends the loop.
                start = ov[1] == ov[0] ? ov[1] + 1 : ov[1];
            }
        }
    }
    pcre2_match_data_free(md);
    pcre2_code_free(code);
    finish(state, name, found);
}
#endif

// Patterns whose naive backtracking grows exponentially, on one long line that lacks what
// a match needs: each search must end (with an answer or error 1016) within the engine's
// time bound whatever the line's length.
struct Bomb {
    const char* expression;
    char fill;          // the line is this character repeated
    const char* tail;   // then this
};
// Each fill lacks what its pattern needs: no b, no y, and for the third a trailing "!" that
// neither \w nor \s can consume, so $ cannot be reached.
const Bomb Bombs[] = {
    {"(a+)+b", 'a', ""},
    {"(x+x+)+y", 'x', ""},
    {"^(\\w+\\s?)*$", 'a', "!"},
};

// Thread CPU time in milliseconds: 2 s plus 500,000,000 ns gives 2500.
double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time of a search (the engine's bound is on it; on a busy machine the
// wall time is longer), the least of three runs so that the first run's page faults on a
// fresh line do not count, and what it answered.
template <class Search>
std::pair<double, std::string> timeOnce(Search search)
{
    double best = 0;
    std::string outcome;
    for (int run = 0; run < 3; ++run) {
        const double start = threadMilliseconds();
        outcome = search();
        const double took = threadMilliseconds() - start;
        // The first run sets best and later runs can only lower it; the returned outcome is the
        // third run's.
        best = run == 0 ? took : std::min(best, took);
    }
    return {best, outcome};
}

void runBombs()
{
    std::printf("\nNested repetitions on one long line (processor time in ms and outcome; goal: none above 250 ms;"
                " the engine's bound is %d ms past its base budget)\n", RegexMatcher::SearchTimeLimitMs);
    std::printf("%-16s %8s %10s %-22s %10s %-22s\n", "pattern", "line", "Regex", "", "Pcre2NoJit", "");
    for (const Bomb& b : Bombs) {
        // Lines of 10 KB, 100 KB, 1 MB and 4 MB, to show whether the time stays bounded as the
        // line grows.
        for (const qsizetype size : {qsizetype(10) << 10, qsizetype(100) << 10, qsizetype(1) << 20, qsizetype(4) << 20}) {
            // The fill is shortened by the tail's length so the line is exactly size bytes: 10240
            // with tail "!" is 10239 fill characters plus "!".
            const QByteArray line = QByteArray(size - qsizetype(std::strlen(b.tail)), b.fill) + b.tail;
            // Built outside timeOnce, so only the search is timed; the PCRE2 pattern below is
            // likewise compiled before timing.
            TRegex re(b.expression);
            const auto ours = timeOnce([&]() -> std::string {
                try {
                    return re.Exec(line) ? "match" : "no match";
                } catch (const ERegex& e) {
                    return "error " + std::to_string(e.ErrorNumber());
                }
            });
            std::pair<double, std::string> theirs{0.0, "-"};
#ifdef NORVEL_HAVE_PCRE2
            int error;
            PCRE2_SIZE offset;
            pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(b.expression), PCRE2_ZERO_TERMINATED, 0,
                                             &error, &offset, nullptr);
            pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
            theirs = timeOnce([&]() -> std::string {
                // Only the interpreted matcher runs here, matching the Pcre2NoJit column in the
                // header.
                const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(line.constData()), PCRE2_SIZE(line.size()),
                                           0, 0, md, nullptr);
                if (rc >= 0)
                    return "match";
                if (rc == PCRE2_ERROR_NOMATCH)
                    return "no match";
                // Messages longer than the 120-unit buffer are truncated by
                // pcre2_get_error_message.
                PCRE2_UCHAR message[120];
                pcre2_get_error_message(rc, message, sizeof(message));
                return reinterpret_cast<const char*>(message);
            });
            pcre2_match_data_free(md);
            pcre2_code_free(code);
#endif
            // size >> 10 prints kilobytes: 1 << 20 bytes shows as 1024KB.
            std::printf("%-16s %6lldKB %10.1f %-22s %10.1f %-22s\n", b.expression, (long long)(size >> 10), ours.first,
                        ours.second.c_str(), theirs.first, theirs.second.c_str());
        }
    }
}

void registerAll()
{
    // For each pattern, Regex, both PCRE2 variants when available, and StdRegex run; Plain runs
    // only for the two literal patterns, and Memmem only for the case-sensitive literal, since it
    // has no caseless mode.
    for (const Pattern& p : Patterns) {
        const std::string suffix = std::string("/") + p.name;
        auto add = [](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->MinTime(1);
        };
        // The lambda keeps its own copy of the name, so finish records counts under the registered
        // name; p refers into the static Patterns array, which outlives every run.
        add("Regex" + suffix, [n = "Regex" + suffix, &p](benchmark::State& s) { RunEngine<TEditorRegexSearch>(s, n, &p); });
#ifdef NORVEL_HAVE_PCRE2
        add("Pcre2NoJit" + suffix, [n = "Pcre2NoJit" + suffix, &p](benchmark::State& s) { RunPcre2(s, n, &p, false); });
        add("Pcre2Jit" + suffix, [n = "Pcre2Jit" + suffix, &p](benchmark::State& s) { RunPcre2(s, n, &p, true); });
#endif
        add("StdRegex" + suffix, [n = "StdRegex" + suffix, &p](benchmark::State& s) { RunStdRegex(s, n, &p); });
        if (std::strcmp(p.name, "Literal") == 0 || std::strcmp(p.name, "CaselessLiteral") == 0)
            add("Plain" + suffix, [n = "Plain" + suffix, &p](benchmark::State& s) { RunEngine<TEditorSearch>(s, n, &p); });
        if (std::strcmp(p.name, "Literal") == 0)
            add("Memmem" + suffix, [n = "Memmem" + suffix, &p](benchmark::State& s) { RunMemmem(s, n, &p); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    registerAll();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double megabytes = double(fixture().text.size()) / (1 << 20);
    std::printf("\n%zu lines, %.0f MB; throughput in MB/s\n", fixture().lines.size(), megabytes);
    std::printf("%-16s %9s %11s %9s %9s %9s %9s\n", "pattern", "Regex", "Pcre2NoJit", "Pcre2Jit", "StdRegex", "Plain", "Memmem");
    for (const Pattern& p : Patterns) {
        std::printf("%-16s", p.name);
        for (const char* engine : {"Regex", "Pcre2NoJit", "Pcre2Jit", "StdRegex", "Plain", "Memmem"}) {
            // Throughput is megabytes divided by seconds: the text read in 0.5 s prints as twice
            // its size in MB/s.
            const double s = reporter.seconds(std::string(engine) + "/" + p.name);
            if (s > 0)
                std::printf(" %*.0f", std::strcmp(engine, "Pcre2NoJit") == 0 ? 11 : 9, megabytes / s);
            else
                std::printf(" %*s", std::strcmp(engine, "Pcre2NoJit") == 0 ? 11 : 9, "-");
        }
        std::printf("\n");
    }
    std::printf("\nTime ratios (below 1 is faster than the peer)\n");
    for (const Pattern& p : Patterns) {
        const std::string regex = std::string("Regex/") + p.name;
#ifdef NORVEL_HAVE_PCRE2
        reporter.printRatio(regex, std::string("Pcre2NoJit/") + p.name, "at most 1x");
        reporter.printRatio(regex, std::string("Pcre2Jit/") + p.name, "for reference");
#endif
        reporter.printRatio(regex, std::string("StdRegex/") + p.name, "for reference");
    }
    // A time ratio of 1.25 is the same as 0.8 of memmem's speed.
    reporter.printRatio("Plain/Literal", "Memmem/Literal", "at most 1.25x (0.8x the speed)");
    runBombs();

    // Every engine must find the same occurrences of a pattern.
    for (const Pattern& p : Patterns) {
        // A value of -1 means no count for this pattern has been seen yet; the first entry in the
        // map's name order sets the expected value.
        qint64 expected = -1;
        for (const auto& [name, found] : counts()) {
            // The text after the '/' is the pattern name: "Pcre2Jit/Number" gives "Number".
            if (name.substr(name.find('/') + 1) != p.name)
                continue;
            if (expected < 0)
                expected = found;
            else if (found != expected)
                std::printf("MISMATCH %s: %lld matches, others %lld\n", name.c_str(), (long long)found, (long long)expected);
        }
    }
    benchmark::Shutdown();
    return 0;
}
