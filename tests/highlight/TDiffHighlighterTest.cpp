// Tests of the diff highlighter: hunks counted line by line, headers outside them.
#include "HighlightTestSupport.h"

#include "highlight/languages/TDiffHighlighter.h"

#include <gtest/gtest.h>

namespace {

using D = TDiffHighlighter;

TEST(TDiffHighlighter, HunkCountsTellChangedLinesFromHeaders)
{
    TDiffHighlighter h;
    // A hunk header sets hunkState from its counts: "-1,3 +1" gives (3, 1), with a missing count
    // taken as 1. Inside the hunk, "-" lowers the old count, "+" lowers the new count, and a
    // context line, even an empty one, lowers both. A "\" line changes neither. While counts
    // remain, "--- x" is Removed rather than a header, and (0, 0) returns to Normal.
    expectDocument(h, "a hunk whose lines look like headers", {
        {"--- a/f", {{D::FileHeader, "--- a/f"}}, D::Normal},
        {"+++ b/f", {{D::FileHeader, "+++ b/f"}}, D::Normal},
        {"@@ -1,3 +1 @@ f()", {{D::HunkHeader, "@@ -1,3 +1 @@ f()"}}, D::hunkState(3, 1)},
        {"--- x", {{D::Removed, "--- x"}}, D::hunkState(2, 1)},
        {"", {}, D::hunkState(1, 0)},
        {"\\ No newline at end of file", {{D::Text, "\\ No newline at end of file"}}, D::hunkState(1, 0)},
        {"-y", {{D::Removed, "-y"}}, D::Normal},
        {"--- a/g", {{D::FileHeader, "--- a/g"}}, D::Normal},
    });
    // A header line ends an unfinished hunk, and a hunk header whose counts cannot be read leaves
    // the state Normal.
    expectDocument(h, "a hunk cut short", {
        {"@@ -1,5 +1,5 @@", {{D::HunkHeader, "@@ -1,5 +1,5 @@"}}, D::hunkState(5, 5)},
        {"diff --git a/h b/h", {{D::FileHeader, "diff --git a/h b/h"}}, D::Normal},
        {"@@ malformed @@", {{D::HunkHeader, "@@ malformed @@"}}, D::Normal},
        {"+z", {{D::Added, "+z"}}, D::Normal},
    });
}

} // namespace
