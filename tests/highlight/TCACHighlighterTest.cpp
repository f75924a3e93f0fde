// Tests of the CA-Clipper highlighter: what "*" and "#" mean by their position, and the dotted logicals.
#include "HighlightTestSupport.h"

#include "highlight/languages/TCACHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCACHighlighter;

// Each LineCase gives a name, the state before the line, the line, its tokens and the state
// expected after it. A new highlighter serves each call.
void checkCases(const std::vector<LineCase>& cases)
{
    TCACHighlighter h;
    expectLineCases(h, cases);
}

TEST(TCACHighlighter, StarAndHashByPosition)
{
    checkCases({
        {"a star in the first column starts a comment line", 0, "* x := 1", {{C::Comment, "* x := 1"}}, 0},
        {"after a blank it is an operator", 0, " *x",
         {{C::Space, " "}, {C::Operator, "*"}, {C::Identifier, "x"}}, 0},
        {"later on the line it multiplies", 0, "a*b", {{C::Identifier, "a"}, {C::Operator, "*"}, {C::Identifier, "b"}},
         0},
        {"a star in the first column inside a block comment", C::BlockComment, "* still */ x",
         {{C::Comment, "* still */"}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"a directive, stopping at a comment", 0, "  #define X 1 // c",
         {{C::Space, "  "}, {C::Preprocessor, "#define X 1 "}, {C::Comment, "// c"}}, 0},
        {"a hash after code is not-equal", 0, "a # b",
         {{C::Identifier, "a"}, {C::Space, " "}, {C::Operator, "#"}, {C::Space, " "}, {C::Identifier, "b"}}, 0},
        {"a directive opening a block comment", 0, "#if 0 /* x",
         {{C::Preprocessor, "#if 0 "}, {C::Comment, "/* x"}}, C::BlockComment},
    });
}

TEST(TCACHighlighter, WordsLogicalsAndStrings)
{
    // Dotted logicals match as whole ".x." words in any case, while an unknown one falls apart
    // into dots and a name. A dot followed by a digit starts a number, and inside either kind of
    // quote the other kind is plain text.
    checkCases({
        {"keywords ignore case", 0, "Return RETURN return",
         {{C::Keyword, "Return"}, {C::Space, " "}, {C::Keyword, "RETURN"}, {C::Space, " "}, {C::Keyword, "return"}}, 0},
        {"dotted logicals", 0, ".t..AND..not.",
         {{C::Keyword, ".t."}, {C::Keyword, ".AND."}, {C::Keyword, ".not."}}, 0},
        {"an unknown dotted word is dots and a name", 0, ".x.",
         {{C::Operator, "."}, {C::Identifier, "x"}, {C::Operator, "."}}, 0},
        {"a dot before a digit starts a number", 0, ".5+1.25", {{C::Number, ".5"}, {C::Operator, "+"},
                                                              {C::Number, "1.25"}}, 0},
        {"each quote closes only itself", 0, "\"it's\" 'say \"hi\"'",
         {{C::String, "\"it's\""}, {C::Space, " "}, {C::String, "'say \"hi\"'"}}, 0},
    });
}

} // namespace
