// Tests of the Unreal highlighter: directive lines with comments inside, and the two keyword kinds.
#include "HighlightTestSupport.h"

#include "highlight/languages/TUnrealHighlighter.h"

#include <gtest/gtest.h>

namespace {

using U = TUnrealHighlighter;

TEST(TUnrealHighlighter, CommentsInsideDirectiveLines)
{
    struct Row {
        const char* what;
        qint32 startState;
        QByteArray line;
        std::string tokens;
        qint32 endState;
    } rows[] = {
        {"a comment opened on a directive line", U::Normal, "#exec a /* x", "1:#exec a  | 0:/* x", U::DirectiveComment},
        {"the directive goes on after it", U::DirectiveComment, "y */ b", "0:y */ | 1: b", U::Normal},
        {"a comment ending the line ends the directive", U::DirectiveComment, "y */", "0:y */", U::Normal},
        {"an empty line inside it", U::DirectiveComment, "", "", U::DirectiveComment},
        {"two comments in a row", U::Normal, "#x /* a *//* b */ c", "1:#x  | 0:/* a */ | 0:/* b */ | 1: c", U::Normal},
        {"a second comment left open stays a directive comment", U::Normal, "#x /* a *//* b",
         "1:#x  | 0:/* a */ | 0:/* b", U::DirectiveComment},
        {"a line comment after a closed one", U::Normal, "#x /* a */// c", "1:#x  | 0:/* a */ | 0:// c", U::Normal},
        {"/*/ does not close itself", U::Normal, "#x /*/ y", "1:#x  | 0:/*/ y", U::DirectiveComment},
        {"an ordinary block comment", U::Normal, "a /* b", "2:a | 8:  | 0:/* b", U::BlockComment},
        {"its end", U::BlockComment, "c */ d", "0:c */ | 8:  | 2:d", U::Normal},
        {"# inside a line is illegal", U::Normal, "a # b", "2:a | 8:  | 3:# | 8:  | 2:b", U::Normal},
        {"indented directive", U::Normal, "  #include x", "8:   | 1:#include x", U::Normal},
    };
    TUnrealHighlighter h;
    for (const Row& r : rows) {
        // Each row's start state is restored directly, so the continuation rows are checked
        // without scanning the line before them.
        h.RestoreScanState(r.startState);
        const ScannedLine scanned = scanLine(h, r.line, 0);
        ASSERT_TRUE(scanned.contractFault.isEmpty()) << r.what;
        EXPECT_EQ(joinedTokens(scanned), r.tokens) << r.what;
        EXPECT_EQ(scanned.endState, r.endState) << r.what;
    }
}

TEST(TUnrealHighlighter, WordsAndLiterals)
{
    TUnrealHighlighter h;
    h.ClearScanState();
    // Keywords match without case ("CLASS"). "ACTOR" and "Sound" take a second kind, and the
    // quoted "'Hit'" after "Sound" is a token of its own. ">>>" and "~=" are single symbols.
    EXPECT_EQ(joinedTokens(scanLine(h, "CLASS x extends ACTOR; Sound'Hit' \"a\\\"b\" 0x1F 2.5e3 >>> ~= $", 0)),
              "5:CLASS | 8:  | 2:x | 8:  | 5:extends | 8:  | 6:ACTOR | 10:; | 8:  | 6:Sound | 7:'Hit' | 8:  | "
              "9:\"a\\\"b\" | 8:  | 4:0x1F | 8:  | 4:2.5e3 | 8:  | 10:>>> | 8:  | 10:~= | 8:  | 10:$");
    // A long lowercase keyword is still found.
    EXPECT_TRUE(h.isKeyword("dontcollapsecategories"));
    EXPECT_FALSE(h.isKeyword("PlayerReplicationInfo"));   // its letters sum past the table
}

} // namespace
