// Tests of the Go highlighter: numbers, names and what carries over.
#include "HighlightTestSupport.h"

#include "highlight/languages/TGoHighlighter.h"

#include <gtest/gtest.h>

namespace {

using G = TGoHighlighter;

// Go numbers allow underscores, hex floats with a p exponent, binary literals, the imaginary
// suffix i and a leading dot. Predeclared names such as len, any and nil get their own kind.
// Operators take the longest match, so "a:=<-b" gives ":=" and then "<-".
TEST(TGoHighlighter, NumbersNamesAndOperators)
{
    TGoHighlighter h;
    expectLineCases(h, {
        {"numbers", 0, "1_000 0x1p-2 0b1010 2.5e3i .5",
         {{G::Number, "1_000"}, {G::Space, " "}, {G::Number, "0x1p-2"}, {G::Space, " "}, {G::Number, "0b1010"},
          {G::Space, " "}, {G::Number, "2.5e3i"}, {G::Space, " "}, {G::Number, ".5"}}, 0},
        {"keywords and predeclared names", 0, "func len(x any) nil",
         {{G::Keyword, "func"}, {G::Space, " "}, {G::Predeclared, "len"}, {G::Symbol, "("}, {G::Identifier, "x"},
          {G::Space, " "}, {G::Predeclared, "any"}, {G::Symbol, ")"}, {G::Space, " "}, {G::Predeclared, "nil"}}, 0},
        {"operators", 0, "a:=<-b&^=c...", {{G::Identifier, "a"}, {G::Symbol, ":="}, {G::Symbol, "<-"},
                                          {G::Identifier, "b"}, {G::Symbol, "&^="}, {G::Identifier, "c"},
                                          {G::Symbol, "..."}}, 0},
        {"runes and strings", 0, "'\\'' \"a\\\"\"", {{G::Character, "'\\''"}, {G::Space, " "},
                                                    {G::String, "\"a\\\"\""}}, 0},
    });
    // Only reserved words are keywords; len is predeclared, not reserved.
    EXPECT_TRUE(h.isKeyword("range"));
    EXPECT_FALSE(h.isKeyword("len"));
}

TEST(TGoHighlighter, RawStringsAndBlockCommentsCarryOver)
{
    TGoHighlighter h;
    expectDocument(h, "a raw string and a block comment", {
        {"s := `a \\", {{G::Identifier, "s"}, {G::Space, " "}, {G::Symbol, ":="}, {G::Space, " "},
                        {G::String, "`a \\"}}, G::RawString},
        {"", {}, G::RawString},
        {"b` /* c", {{G::String, "b`"}, {G::Space, " "}, {G::Comment, "/* c"}}, G::BlockComment},
        {"*/x", {{G::Comment, "*/"}, {G::Identifier, "x"}}, G::Normal},
    });
}

} // namespace
