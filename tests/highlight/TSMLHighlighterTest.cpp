// Tests of the Standard ML highlighter: character constants, strings across lines, numbers and keywords.
#include "HighlightTestSupport.h"

#include "highlight/languages/TSMLHighlighter.h"

#include <gtest/gtest.h>

namespace {

using S = TSMLHighlighter;

TEST(TSMLHighlighter, TokensAndStates)
{
    // startState is restored before the line is scanned, and endState is what the line must leave.
    // tokens uses the "kind:text" entries that joinedTokens joins with " | ".
    struct Row {
        const char* what;
        qint32 startState;
        QByteArray line;
        std::string tokens;
        qint32 endState;
    } rows[] = {
        {"character constants", S::Normal, "#\"a\" #\"\\n\" #\"\\065\" #\"\\\"\"",
         "0:#\"a\" | 6:  | 0:#\"\\n\" | 6:  | 0:#\"\\065\" | 6:  | 0:#\"\\\"\"", S::Normal},
        {"a character constant of two characters", S::Normal, "#\"ab\" x", "9:#\"ab\" | 6:  | 2:x", S::Normal},
        {"an empty one", S::Normal, "#\"\"", "9:#\"\"", S::Normal},
        {"an unclosed one", S::Normal, "#\"a", "9:#\"a", S::Normal},
        {"# before anything else is an operator", S::Normal, "#1 r", "4:# | 3:1 | 6:  | 2:r", S::Normal},
        {"a string continued by a backslash", S::Normal, "\"ab\\", "7:\"ab\\", S::ContinuedString},
        {"an empty line keeps it open", S::ContinuedString, "", "", S::ContinuedString},
        {"its continuation", S::ContinuedString, "  \\cd\" x", "7:  \\cd\" | 6:  | 2:x", S::Normal},
        {"an unclosed string without a backslash is an error", S::Normal, "\"ab", "9:\"ab", S::Normal},
        {"an escaped backslash at the end does not continue", S::Normal, "\"ab\\\\", "9:\"ab\\\\", S::Normal},
        {"numbers", S::Normal, "~1 0w7 0wxFF 0x1f 1.5e~3 ~ x", "3:~1 | 6:  | 3:0w7 | 6:  | 3:0wxFF | 6:  | 3:0x1f | 6:  | 3:1.5e~3 | 6:  | 4:~ | 6:  | 2:x", S::Normal},
        {"keywords compare with their case", S::Normal, "structure Structure 'a ...", "5:structure | 6:  | 2:Structure | 6:  | 2:'a | 6:  | 8:...", S::Normal},
        {"a comment closes at the first *)", S::Normal, "(* a (* b *) c *)", "1:(* a (* b *) | 6:  | 2:c | 6:  | 4:* | 8:)", S::Normal},
        {"(*) does not close itself", S::Normal, "(*)", "1:(*)", S::BlockComment},
    };
    // One highlighter serves every row. Each row's own start state replaces whatever the row
    // before left, so the rows do not depend on their order.
    TSMLHighlighter h;
    for (const Row& r : rows) {
        h.RestoreScanState(r.startState);
        // Only a string whose last backslash is unescaped sets ContinuedString. "\"ab\\\\" ends in
        // an escaped backslash, so it closes nothing and stays Normal. The comment rows show that
        // the scan closes at the first "*)" without counting nested "(*". "(*)" shares its star
        // and so stays BlockComment.
        const ScannedLine scanned = scanLine(h, r.line, 0);
        // A contract fault stops the test here, before tokens of a scan that broke the
        // highlighter's contract are compared.
        ASSERT_TRUE(scanned.contractFault.isEmpty()) << r.what;
        EXPECT_EQ(joinedTokens(scanned), r.tokens) << r.what;
        EXPECT_EQ(scanned.endState, r.endState) << r.what;
    }
}

} // namespace
