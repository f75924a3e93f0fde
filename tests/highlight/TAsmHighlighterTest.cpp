// Tests of the x86 assembly highlighter: its word list, numbers and comments.
#include "HighlightTestSupport.h"

#include "highlight/languages/TAsmHighlighter.h"

#include <gtest/gtest.h>

namespace {

using A = TAsmHighlighter;

TEST(TAsmHighlighter, InstructionAndRegisterNamesInAnyCase)
{
    TAsmHighlighter h;
    // The list holds 373 words, matched in any case. "xmm7" is listed but "xmm8" is not, and
    // directives such as "db", "proc" and ".model" are outside the list.
    EXPECT_EQ(h.keywordCount(), 373);
    for (const char* word : {"mov", "MOV", "ecx", "EDI", "xmm7", "cmpxchg8b", "fsincos", "punpcklwd", "aaa", "xor"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
    for (const char* word : {"movx", "ecxedi", "proc", "db", ".model", "xmm8"})
        EXPECT_FALSE(h.isKeyword(word)) << word;
}

TEST(TAsmHighlighter, TokensOfALine)
{
    // tokens is the line as joinedTokens renders it: each token as its kind number, a colon and
    // its text, with " | " between tokens.
    struct Row {
        QByteArray line;
        std::string tokens;
    } rows[] = {
        {"mov eax, 0FFh ; c", "2:mov | 4:  | 2:eax | 6:, | 4:  | 3:0FFh | 4:  | 0:; c"},
        {"db 'a;b', \"c#d\" # e", "1:db | 4:  | 5:'a;b' | 6:, | 4:  | 5:\"c#d\" | 4:  | 0:# e"},
        {"x/2 // f", "1:x | 6:/ | 3:2 | 4:  | 0:// f"},
        {"0x1F 1010b 17q 12", "3:0x1F | 4:  | 3:1010b | 4:  | 3:17q | 4:  | 3:12"},
        {"@@l: .data . ?x", "1:@@l | 6:: | 4:  | 1:.data | 4:  | 6:. | 4:  | 1:?x"},
    };
    TAsmHighlighter h;
    for (const Row& r : rows) {
        // Resets the scanner before each row, so a state left by the previous row cannot change
        // the tokens.
        h.ClearScanState();
        const ScannedLine scanned = scanLine(h, r.line, 0);
        // Stops this row if the scan reported a contract fault, before its tokens are compared.
        ASSERT_TRUE(scanned.contractFault.isEmpty());
        EXPECT_EQ(joinedTokens(scanned), r.tokens) << r.line.toStdString();
    }
}

} // namespace
