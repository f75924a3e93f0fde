// Tests of the YAML highlighter: keys and scalars, and what carries over: quoted and block scalars, flows.
#include "HighlightTestSupport.h"

#include "highlight/languages/TYAMLHighlighter.h"

#include <gtest/gtest.h>

namespace {

using Y = TYAMLHighlighter;

// Each case lists a line and the tokens it should split into, in order. The words "yes" and "Null"
// come out as Keyword, while "12ab" stays Text, so a number has to fill its whole word. "c:d" and
// "a#b" show that a colon without a following space, or a hash without a space before it, stays
// inside the scalar.
TEST(TYAMLHighlighter, KeysAndScalars)
{
    TYAMLHighlighter h;
    expectLineCases(h, {
        {"a key needs \": \"", 0, "a b: c:d #e",
         {{Y::Key, "a b"}, {Y::Symbol, ":"}, {Y::Space, " "}, {Y::Text, "c:d"}, {Y::Space, " "}, {Y::Comment, "#e"}}, 0},
        {"a hash inside a scalar", 0, "- a#b", {{Y::Symbol, "-"}, {Y::Space, " "}, {Y::Text, "a#b"}}, 0},
        {"numbers and words", 0, "[1, -2.5e3, .inf, yes, Null, 12ab]",
         {{Y::Symbol, "["}, {Y::Number, "1"}, {Y::Symbol, ","}, {Y::Space, " "}, {Y::Number, "-2.5e3"},
          {Y::Symbol, ","}, {Y::Space, " "}, {Y::Number, ".inf"}, {Y::Symbol, ","}, {Y::Space, " "},
          {Y::Keyword, "yes"}, {Y::Symbol, ","}, {Y::Space, " "}, {Y::Keyword, "Null"}, {Y::Symbol, ","},
          {Y::Space, " "}, {Y::Text, "12ab"}, {Y::Symbol, "]"}}, 0},
        {"anchors, aliases and tags", 0, "? &a !t *b",
         {{Y::Symbol, "?"}, {Y::Space, " "}, {Y::Anchor, "&a"}, {Y::Space, " "}, {Y::Tag, "!t"}, {Y::Space, " "},
          {Y::Anchor, "*b"}}, 0},
        {"documents", 0, "--- x", {{Y::Directive, "---"}, {Y::Space, " "}, {Y::Text, "x"}}, 0},
        {"dashes inside a scalar", 0, "a---b", {{Y::Text, "a---b"}}, 0},
    });
}

TEST(TYAMLHighlighter, BlockScalarsTakeTheLinesIndentedMoreThanTheirNode)
{
    TYAMLHighlighter h;
    // The expected state keeps BlockScalar together with 2, the column of "key". Every body line
    // is compared against that column. In the flow document the third value is 1 while one "[" is
    // open and returns to Normal once "]" closes it.
    const TScanState inBlock = Y::composeState(Y::BlockScalar, 2, 0);
    // Lines at column 3, the empty line and the whitespace-only line all keep the block state, and
    // their text is one String token. "  next: 1" starts at column 2, which is not deeper than the
    // key, so it ends the block and highlights as a normal mapping again.
    expectDocument(h, "a literal block under a key at column 2", {
        {"  key: |-", {{Y::Space, "  "}, {Y::Key, "key"}, {Y::Symbol, ":"}, {Y::Space, " "}, {Y::Symbol, "|-"}},
         inBlock},
        {"   a: # b", {{Y::String, "   a: # b"}}, inBlock},
        {"", {}, inBlock},
        {" \t", {{Y::String, " \t"}}, inBlock},
        {"  next: 1", {{Y::Space, "  "}, {Y::Key, "next"}, {Y::Symbol, ":"}, {Y::Space, " "}, {Y::Number, "1"}},
         Y::Normal},
    });
    // The unclosed quote carries DoubleQuoted past the line end along with the open flow. Closing
    // the quote on the next line drops back to Normal, but the flow count of 1 stays until the "]"
    // line.
    expectDocument(h, "a quoted scalar and a flow over lines", {
        {"a: [\"x", {{Y::Key, "a"}, {Y::Symbol, ":"}, {Y::Space, " "}, {Y::Symbol, "["}, {Y::String, "\"x"}},
         Y::composeState(Y::DoubleQuoted, 0, 1)},
        {"y\", b: c", {{Y::String, "y\""}, {Y::Symbol, ","}, {Y::Space, " "}, {Y::Key, "b"}, {Y::Symbol, ":"},
                       {Y::Space, " "}, {Y::Text, "c"}}, Y::composeState(Y::Normal, 0, 1)},
        {"]", {{Y::Symbol, "]"}}, Y::Normal},
    });
}

} // namespace
