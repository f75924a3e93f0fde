// Tests of the Java highlighter: today's numbers, words and text blocks.
#include "HighlightTestSupport.h"

#include "highlight/languages/TJavaHighlighter.h"

#include <gtest/gtest.h>

namespace {

using J = TJavaHighlighter;

TEST(TJavaHighlighter, NumbersWithUnderscoresAndBinaryDigits)
{
    TJavaHighlighter h;
    // Underscores are accepted only after a digit, so "_1" stays a name. Suffixes and prefixes
    // such as L and 0b belong to the number token.
    expectLineCases(h, {
        {"underscores between digits", 0, "1_000_000 0xFF_FFL 3.141_592 0b1010_0101",
         {{J::Number, "1_000_000"}, {J::Space, " "}, {J::Number, "0xFF_FFL"}, {J::Space, " "},
          {J::Number, "3.141_592"}, {J::Space, " "}, {J::Number, "0b1010_0101"}}, 0},
        {"a name is no number", 0, "_1", {{J::Identifier, "_1"}}, 0},
    });
}

TEST(TJavaHighlighter, TodaysWords)
{
    TJavaHighlighter h;
    // These words count as keywords for this highlighter, and matching is case-sensitive, so "Var"
    // is not one.
    for (const char* word : {"var", "record", "yield", "sealed", "permits", "enum"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
    EXPECT_FALSE(h.isKeyword("Var"));
}

TEST(TJavaHighlighter, TextBlocksRunOverLines)
{
    TJavaHighlighter h;
    // A text block opened by """ at the end of a line carries TextBlock, an empty line included.
    // Inside it, quotes, "//" and the escaped "\"""" leave only two unescaped quotes and do not
    // close it. The first unescaped """ closes the block, and the rest of that line is scanned
    // normally. A """...""" pair on one line is a single String and ends in Normal.
    expectDocument(h, "a text block", {
        {"String s = \"\"\"", {{J::Identifier, "String"}, {J::Space, " "}, {J::Identifier, "s"}, {J::Space, " "},
                               {J::Symbol, "="}, {J::Space, " "}, {J::String, "\"\"\""}}, J::TextBlock},
        {"", {}, J::TextBlock},
        {"  a \"quoted\" // word \\\"\"\"", {{J::String, "  a \"quoted\" // word \\\"\"\""}}, J::TextBlock},
        {"  \"\"\"; int x;", {{J::String, "  \"\"\""}, {J::Symbol, ";"}, {J::Space, " "}, {J::Keyword, "int"},
                              {J::Space, " "}, {J::Identifier, "x"}, {J::Symbol, ";"}}, J::Normal},
        {"t = \"\"\"one line\"\"\" + \"\";", {{J::Identifier, "t"}, {J::Space, " "}, {J::Symbol, "="},
                                             {J::Space, " "}, {J::String, "\"\"\"one line\"\"\""}, {J::Space, " "},
                                             {J::Symbol, "+"}, {J::Space, " "}, {J::String, "\"\""},
                                             {J::Symbol, ";"}}, J::Normal},
    });
}

} // namespace
