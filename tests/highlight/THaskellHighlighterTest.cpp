// Tests of the Haskell highlighter: nested block comments across lines and the reserved words.
#include "HighlightTestSupport.h"

#include "highlight/languages/THaskellHighlighter.h"

#include <gtest/gtest.h>

namespace {

using H = THaskellHighlighter;

TEST(THaskellHighlighter, BlockCommentsNestAndCarryTheirDepth)
{
    THaskellHighlighter h;
    // The state is the comment nesting depth: each "{-" adds one and each "-}" removes one. The
    // dash in "{-}" cannot both open and close, so that line ends one level deep. "--" hides any
    // "{-" behind it. At MaxCommentDepth a further "{-" adds nothing, while its "-}" still closes
    // one level, leaving MaxCommentDepth - 1.
    expectLineCases(h, {
        {"closed on its line", 0, "a {- b -} c",
         {{H::Identifier, "a"}, {H::Space, " "}, {H::Comment, "{- b -}"}, {H::Space, " "}, {H::Identifier, "c"}}, 0},
        {"nested, closed by the outer end", 0, "{- a {- b -} c -}x",
         {{H::Comment, "{- a {- b -} c -}"}, {H::Identifier, "x"}}, 0},
        {"left open two deep", 0, "x {- a {- b", {{H::Identifier, "x"}, {H::Space, " "}, {H::Comment, "{- a {- b"}}, 2},
        {"one level closed on the next line", 2, "c -} d", {{H::Comment, "c -} d"}}, 1},
        {"the last level closed", 1, "-} y", {{H::Comment, "-}"}, {H::Space, " "}, {H::Identifier, "y"}}, 0},
        {"an empty line keeps the depth", 3, "", {}, 3},
        {"{-} opens without closing", 0, "{-}", {{H::Comment, "{-}"}}, 1},
        {"a pragma", 0, "{-# LANGUAGE GADTs #-}", {{H::Comment, "{-# LANGUAGE GADTs #-}"}}, 0},
        {"a line comment does not open one", 0, "-- {- x", {{H::Comment, "-- {- x"}}, 0},
        {"a brace alone is a symbol", 0, "{x}", {{H::Symbol, "{"}, {H::Identifier, "x"}, {H::Symbol, "}"}}, 0},
        {"the depth stops growing at its limit", H::MaxCommentDepth, "{- -}", {{H::Comment, "{- -}"}},
         H::MaxCommentDepth - 1},
    });
}

// Keyword lookup is case-sensitive and matches whole words only, so "Do" and "done" fail. "Int"
// counts as a keyword in this highlighter.
TEST(THaskellHighlighter, ReservedWordsOfTheLanguage)
{
    THaskellHighlighter h;
    for (const char* word : {"do", "case", "of", "newtype", "infix", "infixl", "infixr", "default", "foreign",
                             "where", "let", "Int"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
    for (const char* word : {"Do", "CASE", "done", "ofs"})
        EXPECT_FALSE(h.isKeyword(word)) << word;
}

} // namespace
