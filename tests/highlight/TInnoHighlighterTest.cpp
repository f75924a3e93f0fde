// Tests of the Inno Setup highlighter: the [Code] section scanned as Pascal Script.
#include "HighlightTestSupport.h"

#include "highlight/languages/TInnoHighlighter.h"

#include <gtest/gtest.h>

namespace {

using I = TInnoHighlighter;

TEST(TInnoHighlighter, TheCodeSectionIsPascal)
{
    TInnoHighlighter h;
    // A section header in any case, such as "[code]", switches to the Code state. There braces are
    // comments rather than directives, "(*" leaves ParenComment open and "#65" is a String. Inside
    // an open brace comment "[Setup]" is no header, and the closing "}" returns to Code. Only a
    // real "[Setup]" line returns to Normal, where "{ x }" is again a Directive.
    expectDocument(h, "a [Code] section between two others", {
        {"[Files]", {{I::Section, "[Files]"}}, I::Normal},
        {"Source: {app}", {{I::Keyword, "Source"}, {I::Symbol, ":"}, {I::Space, " "}, {I::Directive, "{app}"}},
         I::Normal},
        {"[code]", {{I::Section, "[code]"}}, I::Code},
        {"{ x } s := 'x';",
         {{I::Comment, "{ x }"}, {I::Space, " "}, {I::Identifier, "s"}, {I::Space, " "}, {I::Symbol, ":"},
          {I::Symbol, "="}, {I::Space, " "}, {I::String, "'x'"}, {I::Symbol, ";"}}, I::Code},
        {"begin (* open", {{I::Keyword, "begin"}, {I::Space, " "}, {I::Comment, "(* open"}}, I::ParenComment},
        {"", {}, I::ParenComment},
        {"*) END; { open", {{I::Comment, "*)"}, {I::Space, " "}, {I::Keyword, "END"}, {I::Symbol, ";"},
                            {I::Space, " "}, {I::Comment, "{ open"}}, I::BraceComment},
        {"[Setup] }", {{I::Comment, "[Setup] }"}}, I::Code},
        {"a[i] := #65;", {{I::Identifier, "a"}, {I::Symbol, "["}, {I::Identifier, "i"}, {I::Symbol, "]"},
                          {I::Space, " "}, {I::Symbol, ":"}, {I::Symbol, "="}, {I::Space, " "}, {I::String, "#65"},
                          {I::Symbol, ";"}}, I::Code},
        {"[Setup]", {{I::Section, "[Setup]"}}, I::Normal},
        {"AppName={ x }", {{I::Keyword, "AppName"}, {I::Symbol, "="}, {I::Directive, "{ x }"}}, I::Normal},
    });
}

} // namespace
