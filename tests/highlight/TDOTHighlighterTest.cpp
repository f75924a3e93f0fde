// Tests of the DOT highlighter: apostrophe strings across lines, the lone double quote, edges and word kinds.
#include "HighlightTestSupport.h"

#include "highlight/languages/TDOTHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TDOTHighlighter;

// A new highlighter is built for each list, so a case sees only the state written in it.
void checkCases(const std::vector<LineCase>& cases)
{
    TDOTHighlighter h;
    expectLineCases(h, cases);
}

TEST(TDOTHighlighter, ApostropheStringsContinueOnTheNextLine)
{
    // An apostrophe string left open sets ContinuedString, and an empty line keeps it set. A
    // backslash escapes the next character, so "\'" does not close the string, and a backslash at
    // the very end leaves the string continued. Double quotes inside the string are plain text.
    checkCases({
        {"opened and left open", 0, "label='two", {{C::Attribute, "label"}, {C::Symbol, "="}, {C::String, "'two"}},
         C::ContinuedString},
        {"an empty line keeps it open", C::ContinuedString, "", {}, C::ContinuedString},
        {"closed on a later line", C::ContinuedString, "lines' x",
         {{C::String, "lines'"}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"an escaped apostrophe does not close", 0, "'it\\'s' x",
         {{C::String, "'it\\'s'"}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"a backslash at the end of the line", 0, "'a\\", {{C::String, "'a\\"}}, C::ContinuedString},
        {"a double quote inside stays inside", 0, "'say \"hi\"'", {{C::String, "'say \"hi\"'"}}, 0},
    });
}

TEST(TDOTHighlighter, DoubleQuotesEdgesAndWords)
{
    checkCases({
        {"a double quote is a one-character name", 0, "\"a b\"",
         {{C::Identifier, "\""}, {C::Identifier, "a"}, {C::Space, " "}, {C::Identifier, "b"},
          {C::Identifier, "\""}}, 0},
        {"both kinds of edge", 0, "a->b--c",
         {{C::Identifier, "a"}, {C::Directions, "->"}, {C::Identifier, "b"}, {C::Directions, "--"},
          {C::Identifier, "c"}}, 0},
        {"a minus signs numerals and stands alone elsewhere", 0, "-1 -.5 a-b",
         {{C::Identifier, "-1"}, {C::Space, " "}, {C::Identifier, "-.5"}, {C::Space, " "}, {C::Identifier, "a"},
          {C::Symbol, "-"}, {C::Identifier, "b"}}, 0},
        {"words of every kind, in any case", 0, "DiGraph fontname BOX Crow Filled",
         {{C::Keyword, "DiGraph"}, {C::Space, " "}, {C::Attribute, "fontname"}, {C::Space, " "}, {C::Shape, "BOX"},
          {C::Space, " "}, {C::ArrowHead, "Crow"}, {C::Space, " "}, {C::Value, "Filled"}}, 0},
        {"comments", 0, "a // b /* c", {{C::Identifier, "a"}, {C::Space, " "}, {C::Comment, "// b /* c"}}, 0},
        {"a block comment left open", 0, "/*/ x", {{C::Comment, "/*/ x"}}, C::BlockComment},
        {"and closed", C::BlockComment, "*/->", {{C::Comment, "*/"}, {C::Directions, "->"}}, 0},
    });
}

} // namespace
