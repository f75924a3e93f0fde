// Tests of the JSON highlighter: keys and values, comments and what JSON does not know.
#include "HighlightTestSupport.h"

#include "highlight/languages/TJSONHighlighter.h"

#include <gtest/gtest.h>

namespace {

using J = TJSONHighlighter;

TEST(TJSONHighlighter, KeysValuesAndMistakes)
{
    TJSONHighlighter h;
    // A closed string followed by a colon, after blanks, is a Key; any other string, an unclosed
    // one included, is a String. Only the exact words true, false and null are keywords, so "True"
    // is Illegal. Apostrophes and a number with trailing letters, such as "1x", are Illegal too.
    // Comments are accepted, and a block comment carries over as BlockComment.
    expectLineCases(h, {
        {"a member", 0, "\"a\\\"b\" : -1.5e3,", {{J::Key, "\"a\\\"b\""}, {J::Space, " "}, {J::Symbol, ":"},
                                                   {J::Space, " "}, {J::Number, "-1.5e3"}, {J::Symbol, ","}}, 0},
        {"a string value is no key", 0, "[\"x\", true]", {{J::Symbol, "["}, {J::String, "\"x\""}, {J::Symbol, ","},
                                                         {J::Space, " "}, {J::Keyword, "true"}, {J::Symbol, "]"}}, 0},
        {"an unclosed string is no key", 0, "\"a: 1", {{J::String, "\"a: 1"}}, 0},
        {"bare words and stray characters", 0, "True 'a' 1x",
         {{J::Illegal, "True"}, {J::Space, " "}, {J::Illegal, "'"}, {J::Illegal, "a"}, {J::Illegal, "'"},
          {J::Space, " "}, {J::Illegal, "1x"}}, 0},
        {"comments", 0, "1 // c", {{J::Number, "1"}, {J::Space, " "}, {J::Comment, "// c"}}, 0},
        {"a block comment left open", 0, "/* c", {{J::Comment, "/* c"}}, J::BlockComment},
        {"and closed", J::BlockComment, "c */null", {{J::Comment, "c */"}, {J::Keyword, "null"}}, 0},
    });
}

} // namespace
