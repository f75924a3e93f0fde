// Tests of the Tcl/Tk highlighter: the word lists and the string and variable rules.
#include "HighlightTestSupport.h"

#include "highlight/languages/TTclTkHighlighter.h"

#include <gtest/gtest.h>

namespace {

TEST(TTclTkHighlighter, TokensOfALine)
{
    struct Row {
        QByteArray line;
        std::string tokens;
    } rows[] = {
        {"SET x \"a\\\"b\" ;# c", "3:SET | 5:  | 1:x | 5:  | 6:\"a\\\"b\" | 5:  | 7:; | 0:# c"},
        {"puts \"ends in \\\\\" x", "3:puts | 5:  | 6:\"ends in \\\\\" | 5:  | 1:x"},
        {"puts \"open \\\"", "3:puts | 5:  | 6:\"open \\\""},
        {"$a(1) ${b c} $::ns::v $ .f.b .", "1:$a | 7:( | 2:1 | 7:) | 5:  | 1:${b c} | 5:  | 1:$::ns::v | 5:  | 7:$ | 5:  | 1:.f.b | 5:  | 7:."},
        {"0x1F 2.5e-3 7", "2:0x1F | 5:  | 2:2.5e-3 | 5:  | 2:7"},
        {"  # a comment where a command starts", "5:   | 0:# a comment where a command starts"},
        {"set x [# c]", "3:set | 5:  | 1:x | 5:  | 7:[ | 0:# c]"},
        {"tk_setPalette activeBackground #e6ceb1",
         "3:tk_setPalette | 5:  | 1:activeBackground | 5:  | 1:#e6ceb1"},
        {"set s a#b; \\#not_a_comment", "3:set | 5:  | 1:s | 5:  | 1:a | 1:#b | 7:; | 5:  | 7:\\ | 1:#not_a_comment"},
    };
    TTclTkHighlighter h;
    for (const Row& r : rows) {
        // Each row starts from a cleared state and must end at 0, so no Tcl construct here carries
        // into the next line.
        h.ClearScanState();
        const ScannedLine scanned = scanLine(h, r.line, 0);
        ASSERT_TRUE(scanned.contractFault.isEmpty());
        EXPECT_EQ(joinedTokens(scanned), r.tokens) << r.line.toStdString();
        EXPECT_EQ(scanned.endState, 0);
    }
}

TEST(TTclTkHighlighter, SecondWordListIsEmptyUntilSet)
{
    TTclTkHighlighter h;
    // The first list matches without case.
    EXPECT_TRUE(h.isKeyword("tk_messageBox"));
    EXPECT_TRUE(h.isKeyword("TK_MESSAGEBOX"));
    EXPECT_FALSE(h.isKeyword("myproc"));
    h.ClearScanState();
    EXPECT_EQ(joinedTokens(scanLine(h, "myproc", 0)), "1:myproc");
    // The second list is empty until it is set. After that, "MYPROC" gets its own kind, matched
    // without case, while "set" keeps the first list's kind.
    h.SetSecondKeyWords({"myProc", "set"});
    EXPECT_EQ(joinedTokens(scanLine(h, "MYPROC set", 0)), "4:MYPROC | 5:  | 3:set");
}

} // namespace
