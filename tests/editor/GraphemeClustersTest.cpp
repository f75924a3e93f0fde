/*
 * Checks how GraphemeClusters divides a line of bytes into clusters, each with a length in bytes
 * and a width in cells. It tests walking a line, looking up the cluster that holds a given byte,
 * and stepping to the next or previous cluster start. The UTF-8 cases cover combining marks, emoji
 * sequences, flags, jamo, ideographs and invalid bytes. In a single-byte character set, and past
 * the line end, each step is a single byte, and a cluster inside a long run of marks stays within
 * MaxStretchBytes.
 */
#include "editor/CharacterSet.h"
#include "editor/GraphemeClusters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every UTF-8 case shares this character set.
const CharacterSet& u8 = CharacterSet::utf8();

struct Expected {
    int length;   // bytes
    // The display columns the cluster takes.
    int cells;
};

// The clusters of a line, left to right, as the walker gives them.
std::vector<GraphemeClusters::Cluster> walk(const QByteArray& line, qsizetype from = 0)
{
    std::vector<GraphemeClusters::Cluster> out;
    // The walker starts at the cluster that holds byte from, which need not begin at from.
    for (GraphemeClusters::Walker w(u8, line, from); !w.atEnd(); w.advance()) out.push_back(w.current());
    return out;
}

// In the invalid-byte case the mark after the bad byte cannot attach to it and becomes a two-byte
// cluster of its own.
TEST(GraphemeClusters, WhatAReaderTakesForOneCharacterIsOneCluster)
{
    struct Case {
        const char* name;
        QByteArray line;
        std::vector<Expected> clusters;
    } cases[] = {
        {"ascii", "ab", {{1, 1}, {1, 1}}},
        {"combining acute on its letter", "e\xCC\x81x", {{3, 1}, {1, 1}}},
        {"two marks on one letter", "a\xCC\x81\xCC\xA3!", {{5, 1}, {1, 1}}},
        {"thumbs up with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx", {{8, 2}, {1, 1}}},
        {"a flag from two regional indicators", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {{8, 2}}},
        {"two flags in a row", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {{8, 2}, {8, 2}}},
        {"a family joined by zero-width joiners",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7z", {{18, 2}, {1, 1}}},
        {"a narrow symbol in emoji style", "\xE2\x9D\xA4\xEF\xB8\x8F" "a", {{6, 2}, {1, 1}}},
        {"a keycap", "1\xEF\xB8\x8F\xE2\x83\xA3" "b", {{7, 2}, {1, 1}}},
        {"a syllable spelt in jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8k", {{9, 2}, {1, 1}}},
        {"precomposed syllables one by one", "\xED\x95\x9C\xEA\xB5\xAD", {{3, 2}, {3, 2}}},
        {"ideographs one by one", "\xE4\xB8\xAD\xE6\x96\x87", {{3, 2}, {3, 2}}},
        {"an invalid byte never joins", "a\xFF\xCC\x81" "b", {{1, 1}, {1, 1}, {2, 1}, {1, 1}}},
        {"a lone mark at the start", "\xCC\x81x", {{2, 1}, {1, 1}}},
        {"a tab stays alone", "\t\xCC\x81", {{1, 1}, {2, 1}}},
    };
    // For each case the clusters must tile the line: each starts where the previous one ended, and
    // together they reach the line's size.
    for (const Case& c : cases) {
        const auto got = walk(c.line);
        ASSERT_EQ(got.size(), c.clusters.size()) << c.name;
        qsizetype start = 0;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].start, start) << c.name << " #" << k;
            EXPECT_EQ(got[k].length, c.clusters[k].length) << c.name << " #" << k;
            EXPECT_EQ(got[k].cells, c.clusters[k].cells) << c.name << " #" << k;
            // Looking up any byte of a cluster finds the same cluster.
            for (qsizetype b = got[k].start; b < got[k].start + got[k].length; ++b) {
                // at() must return the same cluster from any byte inside it, not only from its
                // first byte.
                const GraphemeClusters::Cluster at = GraphemeClusters::at(u8, c.line, b);
                EXPECT_EQ(at.start, got[k].start) << c.name << " byte " << b;
                EXPECT_EQ(at.length, got[k].length) << c.name << " byte " << b;
            }
            start += got[k].length;
        }
        EXPECT_EQ(start, c.line.size()) << c.name;
    }
}

TEST(GraphemeClusters, StepsGoFromClusterToCluster)
{
    // "x", "e" + acute, thumbs up + skin tone, "y"
    const QByteArray line = "xe\xCC\x81\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDy";
    // Clusters of 1, 3, 8 and 1 bytes give these starts; 13 is the line's size, just after the
    // last cluster.
    const std::vector<qsizetype> starts = {0, 1, 4, 12, 13};
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        EXPECT_EQ(GraphemeClusters::next(u8, line, starts[k]), starts[k + 1]);
        EXPECT_EQ(GraphemeClusters::previous(u8, line, starts[k + 1]), starts[k]);
        for (qsizetype inside = starts[k]; inside < starts[k + 1]; ++inside)
            EXPECT_EQ(GraphemeClusters::start(u8, line, inside), starts[k]) << inside;
    }
    // Beyond the line every position is a step of one byte (virtual space).
    EXPECT_EQ(GraphemeClusters::next(u8, line, 20), 21);
    EXPECT_EQ(GraphemeClusters::previous(u8, line, 20), 19);
    // A walk from the middle of a cluster starts with that cluster.
    const auto fromInside = walk(line, 6);
    ASSERT_FALSE(fromInside.empty());
    // Byte 6 lies inside the emoji cluster that starts at byte 4.
    EXPECT_EQ(fromInside.front().start, 4);
}

TEST(GraphemeClusters, SingleByteDocumentsAndContrivedStretchesStayBytewise)
{
    const CharacterSet& latin = CharacterSet::singleByte("windows-1252");
    const QByteArray bytes = "e\xCC\x81";
    // In a single-byte character set each byte is its own cluster, so the bytes after "e" do not
    // join it.
    EXPECT_EQ(GraphemeClusters::next(latin, bytes, 0), 1);
    EXPECT_EQ(GraphemeClusters::at(latin, bytes, 1).length, 1);
    // Hundreds of marks on one letter: the look-up stays bounded and the walk still
    // covers every byte exactly once.
    QByteArray zalgo = "a";
    // 600 marks of two bytes each, between "a" and "b", make a line of 1202 bytes.
    for (int k = 0; k < 600; ++k) zalgo += "\xCC\x81";
    zalgo += "b";
    qsizetype covered = 0;
    for (const auto& c : walk(zalgo)) {
        EXPECT_EQ(c.start, covered);
        covered += c.length;
    }
    EXPECT_EQ(covered, zalgo.size());
    // Byte 700 lies deep inside the run of marks, and the cluster found there is no longer than
    // MaxStretchBytes.
    EXPECT_LE(GraphemeClusters::at(u8, zalgo, 700).length, GraphemeClusters::MaxStretchBytes);
}

} // namespace
