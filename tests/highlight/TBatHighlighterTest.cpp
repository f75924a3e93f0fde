// Tests of the MS-DOS batch highlighter: where rem and "::" comment out a line, variables and labels.
#include "HighlightTestSupport.h"

#include "highlight/languages/TBatHighlighter.h"

#include <gtest/gtest.h>

namespace {

using B = TBatHighlighter;

// Builds a new TBatHighlighter for each call, so no state carries over between tests.
void checkCases(const std::vector<StatelessLineCase>& cases)
{
    TBatHighlighter h;
    expectStatelessLines(h, cases);
}

TEST(TBatHighlighter, RemCommentsOutTheLineOnlyAsAWordFollowedByABlank)
{
    // rem starts a comment when it is a whole word followed by a blank, a tab, a control byte or
    // the end of the line. This holds in any case and anywhere on the line. "::" comments out the
    // rest of the line from wherever it stands.
    checkCases({
        {"rem and a blank", "rem copy files", {{B::Comment, "rem copy files"}}},
        {"in any case, after a tab", "REM\tnote", {{B::Comment, "REM\tnote"}}},
        {"rem alone on its line", "Rem", {{B::Comment, "Rem"}}},
        {"rem before a control character", "rem\x01x", {{B::Comment, "rem\x01x"}}},
        {"later on the line", "echo rem x", {{B::Key, "echo"}, {B::Space, " "}, {B::Comment, "rem x"}}},
        {"remark is an ordinary word", "remark x", {{B::Identifier, "remark"}, {B::Space, " "}, {B::Identifier, "x"}}},
        {"rem. is no comment", "rem.", {{B::Identifier, "rem"}, {B::Identifier, "."}}},
        {"a double colon comments out the rest", "x ::y", {{B::Identifier, "x"}, {B::Space, " "}, {B::Comment, "::y"}}},
    });
}

TEST(TBatHighlighter, VariablesAndLabels)
{
    // Each variable ends where its form ends. "%%" with optional "~" modifiers stops after the
    // loop letter, "%~dp0" stops after the digit, and "%NAME...%" runs to its closing percent. A
    // leading colon after blanks, or after goto, starts a label, while a colon inside a word is an
    // identifier of its own.
    checkCases({
        {"a loop variable", "%%i", {{B::Variable, "%%i"}}},
        {"a modified loop variable", "%%~nxi", {{B::Variable, "%%~nxi"}}},
        {"parameters", "%1%*", {{B::Variable, "%1"}, {B::Variable, "%*"}}},
        {"a modified parameter", "%~dp0x", {{B::Variable, "%~dp0"}, {B::Identifier, "x"}}},
        {"an environment variable with a substitution", "%PATH:a=b%", {{B::Variable, "%PATH:a=b%"}}},
        {"a percent sign without a partner", "100%", {{B::Number, "100"}, {B::Identifier, "%"}}},
        {"a label definition", "  :end", {{B::Space, "  "}, {B::Variable, ":end"}}},
        {"a label named by goto", "goto :eof", {{B::Key, "goto"}, {B::Space, " "}, {B::Variable, ":eof"}}},
        {"a colon inside a word", "c:\\x",
         {{B::Identifier, "c"}, {B::Identifier, ":"}, {B::Identifier, "\\"}, {B::Identifier, "x"}}},
    });
}

} // namespace
