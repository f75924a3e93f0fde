// Tests of the Perl highlighter: quotes after runs of backslashes, and variables.
#include "HighlightTestSupport.h"

#include "highlight/languages/TPerlHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TPerlHighlighter;

// A fresh highlighter checks the cases. Each case gives only a description, a line and its tokens,
// with no states.
void checkCases(const std::vector<StatelessLineCase>& cases)
{
    TPerlHighlighter h;
    expectStatelessLines(h, cases);
}

// A quote behind an odd run of backslashes is escaped; behind an even run the
// backslashes escape each other and the quote closes the string.
TEST(TPerlHighlighter, OnlyAnOddRunOfBackslashesEscapesAQuote)
{
    // In the "two backslashes" line, "a\\"b, the pair escapes itself, so the quote closes the
    // string and "b" is an Identifier. A string left open is one String token to the end of the
    // line.
    checkCases({
        {"no backslash", "\"a\"b", {{P::String, "\"a\""}, {P::Identifier, "b"}}},
        {"one backslash", "\"a\\\"b\"", {{P::String, "\"a\\\"b\""}}},
        {"two backslashes", "\"a\\\\\"b", {{P::String, "\"a\\\\\""}, {P::Identifier, "b"}}},
        {"three backslashes", "\"a\\\\\\\"b\"", {{P::String, "\"a\\\\\\\"b\""}}},
        {"four backslashes", "\"a\\\\\\\\\"b", {{P::String, "\"a\\\\\\\\\""}, {P::Identifier, "b"}}},
        {"an apostrophe string likewise", "'it\\'s'y", {{P::String, "'it\\'s'"}, {P::Identifier, "y"}}},
        {"the other quote does not close", "\"it's\"", {{P::String, "\"it's\""}}},
        {"an escaped quote at the end leaves the string open", "\"a\\\"", {{P::String, "\"a\\\""}}},
        {"a backslash ending the line", "\"a\\", {{P::String, "\"a\\"}}},
    });
}

TEST(TPerlHighlighter, Variables)
{
    // "::" stays inside a name. "$#" before a name is a variable, while "#" after a blank starts a
    // comment. "$$" is a Keyword alone but part of "$$ref". "%" before a name makes a hash and
    // between blanks an Operator. "@$r" splits into "@" and "$r", a lone "@" is Invalid, and "x"
    // between operands is an Operator.
    checkCases({
        {"a scalar in a package", "$Foo::bar", {{P::Variable, "$Foo::bar"}}},
        {"the last index of an array", "$#list", {{P::Variable, "$#list"}}},
        {"a dereference", "$$ref", {{P::Variable, "$$ref"}}},
        {"special variables are keywords", "$_ @_ $$ $0 %ENV $^W $/",
         {{P::Keyword, "$_"}, {P::Space, " "}, {P::Keyword, "@_"}, {P::Space, " "}, {P::Keyword, "$$"},
          {P::Space, " "}, {P::Keyword, "$0"}, {P::Space, " "}, {P::Keyword, "%ENV"}, {P::Space, " "},
          {P::Keyword, "$^W"}, {P::Space, " "}, {P::Keyword, "$/"}}},
        {"a hash", "%h", {{P::Variable, "%h"}}},
        {"the remainder operator", "5 % 3",
         {{P::Number, "5"}, {P::Space, " "}, {P::Operator, "%"}, {P::Space, " "}, {P::Number, "3"}}},
        {"an array dereference", "@$r", {{P::Variable, "@"}, {P::Variable, "$r"}}},
        {"a lone at sign", "@ y", {{P::Invalid, "@"}, {P::Space, " "}, {P::Identifier, "y"}}},
        {"a comment, not $#", "y # $z", {{P::Identifier, "y"}, {P::Space, " "}, {P::Comment, "# $z"}}},
        {"the repetition operator", "$s x 3", {{P::Variable, "$s"}, {P::Space, " "}, {P::Operator, "x"}, {P::Space, " "},
                                               {P::Number, "3"}}},
    });
}

} // namespace
