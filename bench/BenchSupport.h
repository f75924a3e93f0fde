// Shared pieces of the benchmarks: generated test files and a reporter that prints
// each benchmark's time as a ratio against a peer measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A C++-like text of about `bytes` bytes in lines of varied length with LF breaks,
// the same for every run.
inline QByteArray GenerateSourceText(qint64 bytes, int* lineCount = nullptr)
{
    static const char* const words[] = {
        "const", "int", "return", "virtual", "override", "final", "std::string", "value",
        "count", "if", "else", "for", "while", "auto", "nullptr", "buffer", "line", "3.14",
        "42", "{", "}", "(", ")", ";", "//", "ing", "matching", "Tokens", "class", "struct"};
    std::mt19937 rng(12345);
    QByteArray text;
    text.reserve(bytes + 256);
    int lines = 0;
    while (text.size() < bytes) {
        const int indent = int(rng() % 4) * 4;
        text.append(indent, ' ');
        const int n = int(rng() % 11);
        for (int w = 0; w < n; ++w) {
            text += words[rng() % (sizeof(words) / sizeof(words[0]))];
            text += ' ';
        }
        text += '\n';
        ++lines;
    }
    if (lineCount) *lineCount = lines;
    return text;
}

// The folder for large scratch files: $NORVEL_BENCH_DIR or the system temp folder.
inline QString ScratchFolder()
{
    const QByteArray dir = qgetenv("NORVEL_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// Collects mean real and processor time per iteration for every run, to print ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            seconds_[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
            cpuSeconds_[run.run_name.function_name] = run.cpu_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double seconds(const std::string& name) const
    {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }
    // The processor time of one iteration: steadier than the real time on a shared
    // machine for benchmarks that run on one thread and do no input or output.
    double cpuSeconds(const std::string& name) const
    {
        auto it = cpuSeconds_.find(name);
        return it == cpuSeconds_.end() ? 0.0 : it->second;
    }
    // Prints "what: ratio x peer (goal: ...)"; returns the ratio (0 when either is missing).
    double printRatio(const std::string& what, const std::string& peer, const char* goal) const
    {
        const double a = seconds(what), b = seconds(peer);
        const double ratio = (a > 0 && b > 0) ? a / b : 0.0;
        std::printf("%-40s %8.4gx %-30s (goal: %s)\n", what.c_str(), ratio, peer.c_str(), goal);
        return ratio;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> cpuSeconds_;
};

} // namespace bench
